#pragma once

#include "projection/ProjectionContent.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// A page of a PDF or a picture shown whole on the projector, in place of the text.
struct SlideRef {
    QString file;
    bool pdf = false;
    int page = 0; // from 0
    int pages = 1; // of the PDF, or of the pictures of the item
    friend bool operator==(const SlideRef&, const SlideRef&) = default;
};

namespace MediaSlides {

// "Slide 3 of 12": what the stage view and the miniature say of a page (page counted from 1).
QString label(int page, int pages);
// A file the picture slides take: ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp" in any letter case.
bool isPicture(const QString& file);
bool isPdf(const QString& file);
// A video a motion background takes: ".mp4", ".m4v", ".mkv", ".webm", ".mov", ".avi", ".ogv".
bool isVideo(const QString& file);
// The pictures of a folder, in the order a person reads their names ("2.jpg" before "10.jpg").
QStringList picturesIn(const QString& folder);
// Where a picture of size `content` stands on a screen of size `screen`: as large as fits, its shape kept,
// centred; the rest of the screen is bars.
QRect letterBox(const QSize& content, const QSize& screen);

} // namespace MediaSlides

// The projection's layer that shows the slide; the window implements it, tests fake it.
class SlideOutput {
public:
    virtual ~SlideOutput() = default;
    virtual void setSlideVisible(bool visible) = 0;
};

// The content source of slides: the dispatcher's title of the page on the screen ("Slide 3 of 12") and the
// file's name as its text, for the stage view and the console. The projection draws no text over a slide.
class SlideSource : public ContentSource {
public:
    void setSlide(const SlideRef& slide) { m_slide = slide; }
    const SlideRef& slide() const { return m_slide; }
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;

private:
    SlideRef m_slide;
};
