#pragma once

#include "projection/media/MediaSlides.h"
#include "projection/media/widgets/SlideRenderer.h"

#include <QObject>
#include <functional>

class ProjectionDispatcher;
class UserMessages;
class forProjection;

// Puts PDF pages and pictures on the projector: the frame drawn (or taken from those drawn ahead), laid on the
// projection window's slide layer, and the change made through the dispatcher as kind 10, so the cover's
// fade, Blank and Black, the stage view and the miniatures treat it as any other content.
class SlideShow : public QObject {
    Q_OBJECT
public:
    SlideShow(ProjectionDispatcher& dispatcher, UserMessages& messages, std::function<forProjection*()> projection,
        QObject* parent = nullptr);
    ~SlideShow() override;

    // Shows the slide; false (and a message naming the file and why) when it cannot be shown.
    bool show(const SlideRef& slide);
    // Draws the slide for the projector when the window thread is next free, so showing it is instant.
    void prepareSoon(const SlideRef& slide);
    // The slide at another size, for the miniatures.
    QImage image(const SlideRef& slide, const QSize& size);
    // The frame on the projector now; null while no slide is shown.
    QImage shown() const;
    SlideRenderer::Pages pdfPages(const QString& file) { return m_renderer.pdfPages(file); }
    const SlideSource& source() const { return m_source; }

private:
    QSize projectorSize() const;

    ProjectionDispatcher& m_dispatcher;
    UserMessages& m_messages;
    std::function<forProjection*()> m_projection;
    SlideSource m_source;
    SlideRenderer m_renderer;
    SlideRenderer m_small; // the miniatures' frames, kept apart from the projector's
    SlideRef m_ahead;
};
