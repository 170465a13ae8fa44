#pragma once

#include "projection/media/MediaSlides.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <deque>
#include <map>
#include <memory>

class QPdfDocument;

// Draws PDF pages and pictures as the projector shows them: fitted whole into the frame, their shape kept,
// black bars around. The last frames drawn are kept, so a page rendered ahead is shown without drawing.
class SlideRenderer {
public:
    SlideRenderer();
    ~SlideRenderer();

    struct Frame {
        QImage image; // null when the file cannot be shown
        QString problem; // why, in the operator's words
    };
    Frame render(const SlideRef& slide, const QSize& size);
    // Draws the slide now so that showing it later is instant (nothing when it is drawn already).
    void prepare(const SlideRef& slide, const QSize& size);
    bool isReady(const SlideRef& slide, const QSize& size) const;

    struct Pages {
        int count = 0;
        QString problem;
    };
    // The pages of a PDF, or 0 and why it cannot be shown.
    Pages pdfPages(const QString& file);

private:
    QPdfDocument* document(const QString& file, QString& problem);
    Frame draw(const SlideRef& slide, const QSize& size);

    struct Kept {
        SlideRef slide;
        QSize size;
        QImage image;
    };
    std::deque<Kept> m_kept;
    struct Document {
        std::unique_ptr<QPdfDocument> pdf;
        QString problem;
    };
    std::map<QString, Document> m_documents;
};
