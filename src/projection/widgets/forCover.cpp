/*
 * Keeps a still image of what the projection last showed and, as a child laid over the projection,
 * fades that image out so the new picture shows through. SaveCurrentScreen copies the shown
 * picture into m_picture and renders m_snapshot. FadeScreens either runs every step at once
 * through the m_wait callback, or starts a timer whose step lowers m_opacity until endFade hides
 * the cover and takes the new snapshot. When only the words change over the same playing video,
 * the fade is layered: the cover stays hidden and each step repaints the projection instead. A
 * blank requested during a fade is applied when the fade ends.
 */
#include "projection/widgets/forCover.h"

#include "projection/FadeSequence.h"
#include "projection/ScreenSettings.h"
#include "projection/media/MediaSlides.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forProjection.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

forCover::forCover(forProjection& projection, ScreenSettings& settings, ProjectionState& state)
    : QWidget(&projection)
    , m_projection(projection)
    , m_settings(settings)
    , m_state(state)
{
    setObjectName(u"forCover"_s);
    setMouseTracking(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &forCover::step);
    hide();
}

forCover::~forCover()
{
    // Tells the shared state that the cover is gone; Form_Load sets the flag again.
    m_state.CoverLoaded = false;
}

void forCover::Form_Load()
{
    // The cover starts fully opaque, with no labels shown until the first SaveCurrentScreen copies
    // them from the projection.
    m_opacity = 255;
    for (int i = 0; i < 2; ++i) {
        m_picture.lblSong[i].visible = false;
        m_picture.lblTitle[i].visible = false;
        m_picture.lblText[i].visible = false;
        m_picture.lblColumn[i].visible = false;
    }
    SetFormSize();
    SetBlank();
    m_state.CoverLoaded = true;
}

void forCover::SetFormSize()
{
    // The cover spans the whole projection from its origin and uses the same pointer choice as the
    // projection's layout.
    setCursor(m_projection.layout().normalPointer ? Qt::ArrowCursor : Qt::BlankCursor);
    setGeometry(0, 0, m_projection.width(), m_projection.height());
}

bool forCover::loadPicture(const QString& file)
{
    m_picture.imageFile = file;
    // For a video, m_image is emptied but the file name is kept, so renderSnapshot takes the frame
    // from the projection instead.
    if (MediaSlides::isVideo(file)) {
        m_image.load({}); // the video's frame is taken from the projection at each snapshot
        return true;
    }
    // A picture that fails to load leaves no file name, so the snapshot shows only the plain
    // background colour.
    if (!m_image.load(file)) {
        m_picture.imageFile.clear();
        return false;
    }
    return true;
}

void forCover::SaveCurrentScreen()
{
    if (m_fading) {
        // Another window takes the screen mid-fade: the fade ends where it is and the new picture is kept.
        endFade();
        // endFade calls back here with m_fading cleared, so the new snapshot is still taken
        // exactly once.
        return;
    }
    const ProjectionLayout& layout = m_projection.layout();
    const ProjectionPicture& shown = layout.picture;
    const ProjectionFontSettings& font = m_settings.ProjectionFont;
    // Index 1 is painted behind index 0. The title's left moves by i shadow offsets: LeftOffset
    // 200 and ShadowOffset 30 give 200 and 230.
    for (int i = 0; i < 2; ++i) {
        m_picture.lblSong[i] = shown.lblSong[i];
        m_picture.lblSong[i].font.name = font.Name;

        m_picture.lblTitle[i] = shown.lblTitle[i];
        m_picture.lblTitle[i].font = {font.Name, shown.lblTitle[i].font.size, font.Bold, font.TitleItalic};
        m_picture.lblTitle[i].width = layout.TextWidth;
        m_picture.lblTitle[i].left = m_settings.LeftOffset + i * font.ShadowOffset;

        m_picture.lblText[i] = shown.lblText[i];
        m_picture.lblText[i].font = {font.Name, shown.lblText[i].font.size, font.Bold, font.Italic};
        m_picture.lblText[i].width = layout.TextWidth;
        // Two translations side by side: the columns keep their own widths.
        m_picture.lblColumn[i] = shown.lblColumn[i];
        m_picture.lblColumn[i].font = {font.Name, shown.lblColumn[i].font.size, font.Bold, font.Italic};
        if (shown.lblColumn[0].visible)
            m_picture.lblText[i].width = shown.lblText[i].width;
    }
    m_picture.imageVisible = shown.imageVisible;
    m_picture.imageFit = shown.imageFit;
    m_picture.backColor = shown.backColor;
    // A slide shown over the picture is kept as an image and later drawn over the whole snapshot.
    m_slide = m_projection.slides().shown();
    renderSnapshot();
}

void forCover::renderSnapshot()
{
    // At the screen's real pixels: on a scaled screen a snapshot at the window's size would blur the fade.
    const QSize size = m_projection.size();
    const double ratio = m_projection.devicePixelRatioF();
    // A 1920×1080 window at ratio 1.5 gives a 2880×1620 opaque image.
    m_snapshot = QImage(size * ratio, QImage::Format_RGB32);
    m_snapshot.setDevicePixelRatio(ratio);
    QPainter painter(&m_snapshot);
    const bool motion = MediaSlides::isVideo(m_picture.imageFile);
    const QPixmap& background
        = motion ? m_projection.backgroundFrame(size, ratio) : m_image.scaledTo(size, m_picture.imageFit, ratio);
    if (motion && m_projection.textLayerReady()) {
        // The words over a video are on the projection's layer already: large glyphs are not drawn twice.
        ProjectionText::paintPicture(painter, ProjectionText::withoutLabels(m_picture), background, size);
        painter.drawImage(0, 0, m_projection.shownTextLayer());
    } else {
        ProjectionText::paintPicture(painter, m_picture, background, size);
    }
    if (!m_slide.isNull())
        painter.drawImage(QRect(QPoint(0, 0), size), m_slide);
    // Only a shown cover needs repainting; a hidden one keeps the snapshot for the next fade.
    if (isVisible())
        update();
}

void forCover::FadeScreens(int how)
{
    m_projection.update();
    // When no fade is wanted, a running fade ends and the new picture is snapshotted at once.
    if (!FadeSequence::FadeWanted(how, m_settings.UseTransition, m_settings.UseTransitionToBlank)) {
        finishFade();
        SaveCurrentScreen();
        return;
    }
    const int pause = FadeSequence::FadePause(m_settings.FadeInterval);
    // When m_wait is set, the whole fade runs synchronously, with each pause handed to it; a
    // second call made during that fade returns at once because m_fading is already set.
    if (m_wait) {
        // All steps now, each pause handed to the waiter.
        if (m_fading)
            return;
        m_fading = true;
        m_opacity = 255;
        // The cover starts fully opaque over the whole projection, so the first repaint still
        // shows only the old picture.
        setGeometry(0, 0, m_projection.width(), m_projection.height());
        show();
        raise();
        for (const int opacity : FadeSequence::FadeOpacities(m_settings.FadeSteps)) {
            m_opacity = opacity;
            m_projection.repaint();
            m_wait(pause);
        }
        m_fading = false;
        hide();
        m_opacity = 255;
        SaveCurrentScreen();
        return;
    }
    startFade(pause);
}

// Whether the change is of the words alone over the same playing video.
static bool textOnlyChange(const ProjectionPicture& before, const QImage& slideBefore, const ProjectionPicture& after,
    const forProjection& projection)
{
    // True only when a loaded video has shown frames, no slide was or is shown, both pictures show
    // their image, the video is the incoming file, and the colour and fit are unchanged.
    const MotionBackground* motion = projection.motion();
    return motion && motion->isLoaded() && motion->framesShown() > 0 && slideBefore.isNull()
        && !projection.slides().visible() && before.imageVisible && after.imageVisible
        && motion->file() == after.imageFile && before.backColor == after.backColor
        && before.imageFit == after.imageFit;
}

void forCover::startFade(int pause)
{
    const ProjectionPicture& incoming = m_projection.layout().picture;
    const bool layered = textOnlyChange(m_picture, m_slide, incoming, m_projection);
    if (m_fading) {
        // What the audience sees now is what fades out: nothing jumps.
        if (m_layered && layered) {
            // Both fades are layered: the incoming words, at the part already faded in, and the
            // old words, at m_opacity, merge into the new old layer. At m_opacity 153, the
            // incoming words weigh 0.4 and the old ones 0.6.
            QImage text(m_projection.size(), QImage::Format_ARGB32_Premultiplied);
            text.fill(Qt::transparent);
            QPainter painter(&text);
            painter.setOpacity(1.0 - m_opacity / 255.0);
            painter.drawImage(0, 0, m_projection.shownTextLayer()); // the words that were coming in
            painter.setOpacity(m_opacity / 255.0);
            painter.drawImage(0, 0, m_oldText);
            painter.end();
            m_oldText = std::move(text);
        } else {
            // Otherwise the mix now on screen becomes the snapshot; blendedNow has already drawn
            // the incoming slide into it, so m_slide is cleared.
            m_snapshot = blendedNow();
            m_slide = QImage();
        }
        m_timer.stop();
    } else if (layered) {
        // The words shown now become the old layer; if its size differs from the window's, they
        // are drawn again from m_picture at the window's size.
        m_oldText = m_projection.shownTextLayer();
        if (m_oldText.deviceIndependentSize() != QSizeF(m_projection.size()))
            m_oldText = ProjectionText::renderLabels(m_picture, m_projection.size(), m_projection.devicePixelRatioF());
    }
    m_incoming = incoming;
    m_incomingSlide = m_projection.slides().shown();
    // The first step: the old picture whole, in front, so the new one does not reach the screen before.
    m_layered = layered;
    m_fading = true;
    m_steps = FadeSequence::FadeOpacities(m_settings.FadeSteps);
    m_nextStep = 0;
    // The wait for the projection's new word layer restarts at the first step that finds it not
    // ready.
    m_layerWait.invalidate();
    m_opacity = 255;
    m_blankAfter = false;
    if (m_layered) {
        // In a layered fade the cover stays hidden, and each step repaints the projection instead
        // of the cover.
        hide();
    } else {
        setGeometry(0, 0, m_projection.width(), m_projection.height());
        show();
        raise();
        update();
    }
    m_timer.setInterval(pause);
    // The first step runs at once and may already end the fade (a hidden projection, for
    // instance), so the timer starts only if the fade is still running.
    step();
    if (m_fading)
        m_timer.start();
}

void forCover::step()
{
    // An unplugged projector or a cover put away by the window's owner: the new picture simply stands.
    if (!m_projection.isVisible() || (!m_layered && !isVisible()) || m_nextStep >= m_steps.size()) {
        endFade();
        return;
    }
    if (m_layered && !m_projection.textLayerReady()) {
        // The new words are still being drawn: the old stay whole until they come. A window that never paints
        // never draws them: after a while the new picture simply stands.
        if (!m_layerWait.isValid())
            m_layerWait.start();
        if (m_layerWait.elapsed() > MaxLayerWaitMs) {
            endFade();
            return;
        }
        // The projection is asked to paint again so that its word layer gets drawn; the opacity
        // stays where it is until that layer is ready.
        m_projection.update();
        return;
    }
    // Once the last opacity is used, the next tick finds m_nextStep past the end and ends the
    // fade.
    m_opacity = m_steps[m_nextStep++];
    if (m_layered)
        m_projection.update();
    else
        update();
}

void forCover::endFade()
{
    m_timer.stop();
    // The flag is read before it is cleared, so a blank requested during the fade is applied after
    // the new picture is saved.
    const bool blank = m_blankAfter;
    m_fading = false;
    m_layered = false;
    m_blankAfter = false;
    m_oldText = QImage();
    m_incomingSlide = QImage();
    hide();
    m_opacity = 255;
    m_projection.update();
    // With m_fading now false, this takes the new snapshot.
    SaveCurrentScreen();
    if (blank)
        SetBlank();
}

void forCover::finishFade()
{
    if (m_fading)
        endFade();
}

// Rebuilds the screen as it looks mid-fade: the incoming picture (using the projection's word
// layer when that layer belongs to m_incoming), then its slide, then the old text or the snapshot
// at m_opacity.
QImage forCover::blendedNow() const
{
    QImage image(m_projection.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    if (m_projection.shownTextLayerIs(m_incoming)) {
        ProjectionText::paintPicture(painter, ProjectionText::withoutLabels(m_incoming),
            m_projection.backgroundFrame(image.size()), image.size());
        painter.drawImage(0, 0, m_projection.shownTextLayer());
    } else {
        ProjectionText::paintPicture(painter, m_incoming, m_projection.backgroundFrame(image.size()), image.size());
    }
    if (!m_incomingSlide.isNull())
        painter.drawImage(QRect(QPoint(0, 0), image.size()), m_incomingSlide);
    if (m_layered) {
        painter.setOpacity(m_opacity / 255.0);
        painter.drawImage(0, 0, m_oldText);
    } else {
        painter.setOpacity(m_opacity / 255.0);
        painter.drawImage(0, 0, m_snapshot);
    }
    return image;
}

void forCover::SetBlank()
{
    // A blank asked for during a fade waits for endFade, which applies it.
    if (m_fading) {
        m_blankAfter = true;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        m_picture.lblSong[i].caption.clear();
        m_picture.lblTitle[i].caption.clear();
        m_picture.lblText[i].caption.clear();
        m_picture.lblColumn[i].caption.clear();
    }
    m_picture.imageVisible = false;
    // The blank keeps the projection's background colour but shows no words and no image.
    m_picture.backColor = m_projection.layout().picture.backColor;
    m_slide = QImage();
    renderSnapshot();
}

void forCover::ClearScreen()
{
    // Unlike SetBlank, this removes the words but keeps the image and colour, and it does not wait
    // for a running fade.
    for (int i = 0; i < 2; ++i) {
        m_picture.lblSong[i].caption.clear();
        m_picture.lblTitle[i].caption.clear();
        m_picture.lblText[i].caption.clear();
        m_picture.lblColumn[i].caption.clear();
        m_picture.lblSong[i].visible = false;
    }
    renderSnapshot();
}

void forCover::repaintProjection()
{
    // repaint paints at once rather than scheduling a later update.
    m_projection.repaint();
}

void forCover::paintEvent(QPaintEvent*)
{
    // The snapshot is drawn at m_opacity: 255 hides the projection completely, and lower values
    // let it show through.
    QPainter painter(this);
    painter.setOpacity(m_opacity / 255.0);
    painter.drawImage(0, 0, m_snapshot);
}

void forCover::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse movement over the cover is passed on to the projection, as if the pointer were over
    // it.
    m_projection.MoveMouse();
    QWidget::mouseMoveEvent(event);
}
