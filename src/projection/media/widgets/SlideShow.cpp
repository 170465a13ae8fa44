/*
 * Connects slide drawing to the projection window and the dispatcher. show draws through the
 * projector renderer at the window's current size, puts the frame on the window's slide layer,
 * records the slide in the source registered for this object's lifetime, and reports the change.
 * The window is fetched through the supplied function on every call, so it may be missing or
 * rebuilt between calls. Miniatures use a second renderer, so their small frames never push
 * projector frames out of its six kept.
 */
#include "projection/media/widgets/SlideShow.h"

#include "base/ErrorReport.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/widgets/forProjection.h"

#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

SlideShow::SlideShow(ProjectionDispatcher& dispatcher, UserMessages& messages,
    std::function<forProjection*()> projection, QObject* parent)
    : QObject(parent)
    , m_dispatcher(dispatcher)
    , m_messages(messages)
    , m_projection(std::move(projection))
{
    m_dispatcher.addSource(&m_source);
}

SlideShow::~SlideShow()
{
    m_dispatcher.removeSource(&m_source);
}

// The size is empty while there is no projection window; callers take that to mean there is
// nothing to draw.
QSize SlideShow::projectorSize() const
{
    const forProjection* projection = m_projection ? m_projection() : nullptr;
    return projection ? projection->size() : QSize();
}

bool SlideShow::show(const SlideRef& slide)
{
    forProjection* projection = m_projection ? m_projection() : nullptr;
    if (!projection)
        return false;
    const SlideRenderer::Frame frame = m_renderer.render(slide, projection->size());
    if (frame.image.isNull()) {
        m_messages.show(UserMessages::Icon::Exclamation,
            u"\"%1\" cannot be shown: %2."_s.arg(QFileInfo(slide.file).fileName(), frame.problem));
        return false;
    }
    projection->slides().setFrame(frame.image);
    m_source.setSlide(slide);
    // The dispatcher is given the page counted from 1.
    m_dispatcher.ProjectionChange(slide.page + 1, ContentKind::MediaSlide);
    return true;
}

void SlideShow::prepareSoon(const SlideRef& slide)
{
    // Only the latest request is remembered. Several calls before the timer fires all prepare the
    // last slide, and the repeats do nothing because isReady is true by then.
    m_ahead = slide;
    // After the step has reached the screen: the drawing never delays the slide being shown.
    QTimer::singleShot(0, this, [this] {
        const QSize size = projectorSize();
        if (!m_ahead.file.isEmpty() && !size.isEmpty())
            m_renderer.prepare(m_ahead, size);
    });
}

QImage SlideShow::image(const SlideRef& slide, const QSize& size)
{
    // The projector's frame when it is drawn ahead already (scaling it is cheaper than drawing again).
    const QSize full = projectorSize();
    // This takes the cached frame only when it already exists; otherwise the small renderer draws
    // at the miniature size.
    if (!full.isEmpty() && m_renderer.isReady(slide, full))
        return m_renderer.render(slide, full).image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return m_small.render(slide, size).image;
}

QImage SlideShow::shown() const
{
    const forProjection* projection = m_projection ? m_projection() : nullptr;
    return projection && m_dispatcher.shown().kind == ContentKind::MediaSlide ? projection->slides().shown() : QImage();
}
