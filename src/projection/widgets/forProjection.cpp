/*
 * The borderless projector window, drawing the background picture or a video frame, the words and
 * any slide on top. Sizes and texts come from the ProjectionLayout in twips and are turned into
 * pixels here. The words are drawn straight onto the window, except during a cover fade or over a
 * playing video. In those cases they come from a cached layer, and m_textLayerFor records which
 * labels that layer shows. Over a video the layer is rendered on a worker thread through
 * m_layerJob, and its finished handler puts the new layer in place. The MotionBackground is only
 * made when the first video is loaded.
 */
#include "projection/widgets/forProjection.h"

#include "base/ErrorReport.h"
#include "base/Twips.h"
#include "projection/ScreenSettings.h"
#include "projection/media/MediaSlides.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forCover.h"

#include <QCursor>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

forProjection::forProjection(ScreenSettings& settings, ProjectionState& state, UserMessages& messages)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
    , m_settings(settings)
    , m_state(state)
    , m_layout(settings, state, &ProjectionText::measure, messages)
    , m_messages(messages)
{
    setObjectName(u"forProjection"_s);
    setWindowTitle(u"Versalum Projection"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The cover is made before Form_Load sizes the window, so that its own Form_Load can follow at
    // once.
    m_cover = new forCover(*this, settings, state);
    // A cancelled render leaves the shown layer as it is. Otherwise the image and the labels it
    // was drawn for (m_layerJobFor) become the shown layer together, and the window repaints with
    // it.
    connect(&m_layerJob, &QFutureWatcher<QImage>::finished, this, [this] {
        if (m_layerJob.isCanceled())
            return;
        m_textLayer = m_layerJob.result();
        m_textLayerFor = m_layerJobFor;
        update();
    });
    Form_Load();
    m_cover->Form_Load();
}

forProjection::~forProjection()
{
    // A render still running on the worker thread is waited for, so the watcher is not destroyed
    // under it, and only then is the layout unloaded.
    m_layerJob.waitForFinished();
    m_layout.Form_Unload();
}

void forProjection::Form_Load()
{
    m_layout.Form_Load();
    SetFormSize();
}

void forProjection::SetFormSize()
{
    m_layout.SetFormSize();
    setCursor(m_layout.normalPointer ? Qt::ArrowCursor : Qt::BlankCursor);
    // The layout's rectangle is kept in twips and is converted to pixels only here.
    setGeometry(Twips::toPixels(m_layout.formLeft), Twips::toPixels(m_layout.formTop),
        Twips::toPixels(m_layout.formWidth), Twips::toPixels(m_layout.formHeight));
}

void forProjection::FitToProjector()
{
    m_layout.Refit();
    SetFormSize();
    // The cover saves the screen only once the layout is refitted and the window has its new size.
    m_cover->SaveCurrentScreen();
    update();
}

void forProjection::resizeEvent(QResizeEvent*)
{
    // The cover follows the window's size; the null check covers a resize before the cover exists.
    if (m_cover)
        m_cover->SetFormSize();
}

void forProjection::UpdateText(QString& title, QString& text, int Alignment, const std::array<QString, 3>& songNumbers,
    const std::array<QString, 2>& columns)
{
    m_layout.UpdateText(title, text, Alignment, songNumbers, columns);
    update();
}

void forProjection::ClearScreen()
{
    m_layout.ClearScreen();
    // Unlike UpdateText's queued update, repaint draws the cleared screen at once.
    repaint();
}

bool forProjection::loadPicture(const QString& file)
{
    // The name is set first and is cleared again on every failure, so the layout never keeps the
    // name of a background that did not load.
    m_layout.picture.imageFile = file;
    if (MediaSlides::isVideo(file)) {
        // Loading an empty name drops the still picture, so backgroundFrame has nothing old to
        // fall back on.
        m_image.load({});
        if (!QFileInfo::exists(file)) {
            m_layout.picture.imageFile.clear();
            return false;
        }
        if (!m_motion) {
            m_motion = new MotionBackground(this);
            m_motion->frameReady = [this] { update(); };
            // A failure reported later by the video clears the name, repaints without the video
            // and tells the operator why.
            m_motion->failed = [this](const QString& video, const QString& reason) {
                m_layout.picture.imageFile.clear();
                update();
                m_messages.show(UserMessages::Icon::Exclamation,
                    u"The background video \"%1\" cannot be played: %2. The background is shown without it."_s.arg(
                        QFileInfo(video).fileName(), reason));
            };
        }
        m_motion->load(file);
        return true;
    }
    // A still picture stops the video but keeps the MotionBackground for the next video.
    if (m_motion)
        m_motion->stop();
    if (!m_image.load(file)) {
        m_layout.picture.imageFile.clear();
        return false;
    }
    return true;
}

void forProjection::MoveMouse()
{
    MoveMouse(m_settings);
}

void forProjection::MoveMouse(const ScreenSettings& settings)
{
    if (settings.SingleMonitorMode)
        return;
    // The pointer goes 8 pixels inside the computer screen's width and keeps its height; with W
    // 1920 it lands at x 1912.
    QCursor::setPos(settings.ComputerScreen.W - 8, QCursor::pos().y());
}

QImage forProjection::renderPicture() const
{
    // The labels are drawn in full and the background is taken at ratio 1. Slides go on top, and
    // the cover is not drawn.
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    ProjectionText::paintPicture(painter, m_layout.picture, backgroundFrame(size()), size());
    m_slides.paint(painter, size());
    return image;
}

const QPixmap& forProjection::backgroundFrame(const QSize& size, double devicePixelRatio) const
{
    if (m_motion && m_motion->isLoaded())
        return m_motion->frame(size);
    return m_image.scaledTo(size, m_layout.picture.imageFit, devicePixelRatio);
}

void forProjection::hideEvent(QHideEvent*)
{
    // The projector unplugged, or the projection put away: the video waits where it is.
    if (m_motion)
        m_motion->setActive(false);
}

void forProjection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_motion && m_motion->isLoaded())
        // Decoding only while the frames reach the audience: not behind black, a slide or a hidden window.
        m_motion->setActive(isVisible() && m_layout.picture.imageVisible && !m_slides.visible());
    if (m_motion && m_motion->isLoaded() && m_layout.picture.imageVisible && !m_slides.visible()) {
        // Over a video the words come from their layer; during a fade the new ones rise under the old.
        ProjectionText::paintPicture(painter, ProjectionText::withoutLabels(m_layout.picture),
            backgroundFrame(size(), devicePixelRatioF()), size());
        prepareTextLayer();
        const QImage* fading = m_cover ? m_cover->fadingTextLayer() : nullptr;
        // Crossfade: the old words get the cover's opacity over 255 and the new ones the rest.
        // With an opacity of 51 the old layer is drawn at 0.2 and the new at 0.8.
        const double old = fading ? m_cover->opacity() / 255.0 : 0.0;
        painter.setOpacity(1.0 - old);
        // While the job is still running, m_textLayer still holds the previous words.
        painter.drawImage(0, 0, m_textLayer);
        if (fading) {
            painter.setOpacity(old);
            painter.drawImage(0, 0, *fading);
        }
        return;
    }
    if (m_cover && m_cover->fading()) {
        // Every step of a fade paints the window again: its words are drawn once, then copied.
        ProjectionText::paintPicture(painter, ProjectionText::withoutLabels(m_layout.picture),
            backgroundFrame(size(), devicePixelRatioF()), size());
        painter.drawImage(0, 0, textLayer());
    } else {
        // Without a fade or a video the labels are drawn straight onto the window each time.
        ProjectionText::paintPicture(painter, m_layout.picture, backgroundFrame(size(), devicePixelRatioF()), size());
    }
    m_slides.paint(painter, size());
}

const QImage& forProjection::textLayer() const
{
    // The layer is rendered on the window thread, filling the mutable cache from a const method.
    if (!textLayerReady()) {
        m_textLayer = ProjectionText::renderLabels(m_layout.picture, size(), devicePixelRatioF());
        m_textLayerFor = m_layout.picture;
    }
    return m_textLayer;
}

bool forProjection::shownTextLayerIs(const ProjectionPicture& picture) const
{
    // A resize makes the layer stale just as changed labels do.
    return m_textLayer.deviceIndependentSize() == QSizeF(size()) && ProjectionText::sameLabels(m_textLayerFor, picture);
}

bool forProjection::textLayerReady() const
{
    return shownTextLayerIs(m_layout.picture);
}

void forProjection::prepareTextLayer()
{
    if (textLayerReady())
        return;
    // A render of these same labels is already under way; its finished handler will show it.
    if (m_layerJob.isRunning() && ProjectionText::sameLabels(m_layerJobFor, m_layout.picture))
        return;
    if (m_layerJob.isRunning()) {
        // Words changed again while the last were drawn: those come and are at once replaced.
        m_layerJob.waitForFinished();
    }
    m_layerJobFor = m_layout.picture;
    // The labels are copied into m_layerJobFor and passed to the task by value, so the layout may
    // change while the task draws.
    m_layerJob.setFuture(QtConcurrent::run(&ProjectionText::renderLabels, m_layerJobFor, size(), devicePixelRatioF()));
}

void forProjection::mouseMoveEvent(QMouseEvent* event)
{
    MoveMouse();
    QWidget::mouseMoveEvent(event);
}
