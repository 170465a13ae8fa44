#include "projection/media/widgets/MotionBackground.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

using namespace Qt::StringLiterals;

MotionBackground::MotionBackground(QObject* parent)
    : QObject(parent)
{
}

MotionBackground::~MotionBackground() = default;

void MotionBackground::ensurePlayer()
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this); // no audio output: the loop is silent
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    m_player->setLoops(QMediaPlayer::Infinite);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MotionBackground::takeFrame);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        if (m_failed || m_file.isEmpty())
            return;
        // A video that has played is decodable: a stop of its stream (the window thread held up past the
        // backend's patience, a long start-up step) starts it again, a few times a minute at most.
        if (m_frames > 0 && (!m_restarts.isValid() || m_restarts.elapsed() > 60000 || m_restartCount < 3)) {
            if (!m_restarts.isValid() || m_restarts.elapsed() > 60000) {
                m_restarts.start();
                m_restartCount = 0;
            }
            ++m_restartCount;
            const QString file = m_file;
            m_file.clear();
            QTimer::singleShot(0, this, [this, file] { load(file); });
            return;
        }
        m_failed = true;
        const QString file = m_file;
        stop();
        if (failed) {
            QString reason = text.trimmed();
            while (reason.endsWith(u'.'))
                reason.chop(1); // the message goes on after it
            failed(file, reason.isEmpty() ? u"this computer cannot decode it"_s : reason);
        }
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia && !m_failed && !m_file.isEmpty()) {
            m_failed = true;
            const QString file = m_file;
            stop();
            if (failed)
                failed(file, u"this computer cannot decode it"_s);
        }
    });
}

void MotionBackground::load(const QString& file)
{
    if (file == m_file && !m_failed)
        return;
    stop();
    if (file.isEmpty())
        return;
    ensurePlayer();
    m_file = file;
    m_failed = false;
    m_frames = 0;
    // Started on the next turn of the event loop: the backend waits for the window thread to take each frame,
    // and the step that chose the video (the start-up, the settings dialog) may hold the thread a while yet.
    QTimer::singleShot(0, this, [this, file] {
        if (file != m_file || !m_player)
            return;
        m_player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        if (m_active)
            m_player->play();
        else
            m_player->pause(); // the first frame, decoded once, for the still
    });
}

void MotionBackground::stop()
{
    m_file.clear();
    m_last = QImage();
    m_scaled = QPixmap();
    m_scaledStale = true;
    if (m_player) {
        m_player->stop();
        m_player->setSource({});
    }
}

void MotionBackground::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!m_player || m_file.isEmpty())
        return;
    if (active)
        m_player->play();
    else
        m_player->pause();
}

bool MotionBackground::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MotionBackground::takeFrame(const QVideoFrame& frame)
{
    if (m_file.isEmpty() || !frame.isValid())
        return;
    m_last = frame.toImage();
    m_scaledStale = true;
    ++m_frames;
    if (frameReady)
        frameReady();
}

const QPixmap& MotionBackground::frame(const QSize& size) const
{
    if (m_last.isNull() || size.isEmpty())
        return m_scaled = QPixmap();
    if (m_scaledStale || m_scaled.size() != size) {
        // Filled as the still background is: the video covers the whole screen.
        m_scaled = QPixmap::fromImage(
            m_last.size() == size ? m_last : m_last.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        m_scaledStale = false;
    }
    return m_scaled;
}
