#include "projection/widgets/forCover.h"

#include "projection/FadeSequence.h"
#include "projection/ScreenSettings.h"
#include "projection/media/MediaSlides.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forProjection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

using namespace Qt::StringLiterals;

forCover::forCover(forProjection& projection, ScreenSettings& settings, ProjectionState& state)
    : QWidget(&projection)
    , m_projection(projection)
    , m_settings(settings)
    , m_state(state)
{
    setObjectName(u"forCover"_s);
    setMouseTracking(true);
    // The fade blocks the window thread on purpose: nothing else may change the projection meanwhile. Only a
    // motion background goes on: its frames (and timers) are taken between the steps, never the
    // operator's input or the network's, so the video behind does not stop for the fade.
    m_wait = [this](int milliseconds) {
        if (milliseconds <= 0)
            return;
        const MotionBackground* motion = m_projection.motion();
        if (!motion || !motion->isLoaded()) {
            QThread::msleep(static_cast<unsigned long>(milliseconds));
            return;
        }
        const QDeadlineTimer until(milliseconds);
        while (!until.hasExpired()) {
            QCoreApplication::processEvents(
                QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, int(until.remainingTime()));
            QThread::msleep(1);
        }
    };
    hide();
}

forCover::~forCover()
{
    m_state.CoverLoaded = false;
}

void forCover::Form_Load()
{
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
    setCursor(m_projection.layout().normalPointer ? Qt::ArrowCursor : Qt::BlankCursor);
    setGeometry(0, 0, m_projection.width(), m_projection.height());
}

bool forCover::loadPicture(const QString& file)
{
    m_picture.imageFile = file;
    if (MediaSlides::isVideo(file)) {
        m_image.load({}); // the video's frame is taken from the projection at each snapshot
        return true;
    }
    if (!m_image.load(file)) {
        m_picture.imageFile.clear();
        return false;
    }
    return true;
}

void forCover::SaveCurrentScreen()
{
    const ProjectionLayout& layout = m_projection.layout();
    const ProjectionPicture& shown = layout.picture;
    const ProjectionFontSettings& font = m_settings.ProjectionFont;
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
    m_slide = m_projection.slides().shown();
    renderSnapshot();
}

void forCover::renderSnapshot()
{
    // At the screen's real pixels: on a scaled screen a snapshot at the window's size would blur the fade.
    const QSize size = m_projection.size();
    const double ratio = m_projection.devicePixelRatioF();
    m_snapshot = QImage(size * ratio, QImage::Format_RGB32);
    m_snapshot.setDevicePixelRatio(ratio);
    QPainter painter(&m_snapshot);
    const bool motion = MediaSlides::isVideo(m_picture.imageFile);
    ProjectionText::paintPicture(painter, m_picture,
        motion ? m_projection.backgroundFrame(size) : m_image.scaledTo(size, m_picture.imageFit, ratio), size);
    if (!m_slide.isNull())
        painter.drawImage(QRect(QPoint(0, 0), size), m_slide);
    if (isVisible())
        update();
}

void forCover::FadeScreens(int how)
{
    if (m_fading)
        return;
    m_projection.update();
    if (FadeSequence::FadeWanted(how, m_settings.UseTransition, m_settings.UseTransitionToBlank)) {
        m_fading = true;
        const int pause = FadeSequence::FadePause(m_settings.FadeInterval);
        // In front at full opacity first: the new picture behind must not reach the screen before.
        m_opacity = 255;
        setGeometry(0, 0, m_projection.width(), m_projection.height());
        show();
        raise();
        for (const int opacity : FadeSequence::FadeOpacities(m_settings.FadeSteps)) {
            m_opacity = opacity;
            m_projection.repaint();
            m_wait(pause);
        }
        hide();
        m_opacity = 255;
        m_fading = false;
    }
    SaveCurrentScreen();
}

void forCover::SetBlank()
{
    for (int i = 0; i < 2; ++i) {
        m_picture.lblSong[i].caption.clear();
        m_picture.lblTitle[i].caption.clear();
        m_picture.lblText[i].caption.clear();
        m_picture.lblColumn[i].caption.clear();
    }
    m_picture.imageVisible = false;
    m_picture.backColor = m_projection.layout().picture.backColor;
    m_slide = QImage();
    renderSnapshot();
}

void forCover::ClearScreen()
{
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
    m_projection.repaint();
}

void forCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity / 255.0);
    painter.drawImage(0, 0, m_snapshot);
}

void forCover::mouseMoveEvent(QMouseEvent* event)
{
    m_projection.MoveMouse();
    QWidget::mouseMoveEvent(event);
}
