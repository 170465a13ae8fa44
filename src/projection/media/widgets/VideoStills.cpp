#include "projection/media/widgets/VideoStills.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <utility>

VideoStills::VideoStills(const QSize& size, QObject* parent)
    : QObject(parent)
    , m_size(size)
{
    m_patience.setSingleShot(true);
    m_patience.setInterval(8000);
    connect(&m_patience, &QTimer::timeout, this, [this] { finish({}); });
}

VideoStills::~VideoStills()
{
    if (m_player)
        m_player->stop();
}

void VideoStills::add(const QString& file)
{
    m_queue << file;
    if (m_current.isEmpty())
        QTimer::singleShot(0, this, &VideoStills::next);
}

void VideoStills::next()
{
    if (!m_current.isEmpty() || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    // A player of its own for each file: a late word from the last file's backend cannot reach this one.
    m_player = new QMediaPlayer(this); // no audio output: silent
    m_sink = new QVideoSink(m_player);
    m_player->setVideoSink(m_sink);
    QMediaPlayer* player = m_player;
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this, player](const QVideoFrame& frame) {
        if (player != m_player || m_current.isEmpty() || !frame.isValid())
            return;
        const QImage image = frame.toImage();
        if (!image.isNull())
            finish(image.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this, player] {
        if (player == m_player && !m_current.isEmpty())
            finish({});
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
        if (player == m_player && status == QMediaPlayer::InvalidMedia && !m_current.isEmpty())
            finish({});
    });
    m_patience.start();
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(m_current).absoluteFilePath()));
    m_player->pause(); // the first frame, decoded once
}

void VideoStills::finish(const QImage& still)
{
    m_patience.stop();
    const QString file = m_current;
    m_current.clear();
    // Put away on the next turn: the backend is in the middle of handing over the frame.
    if (QMediaPlayer* player = std::exchange(m_player, nullptr)) {
        m_sink = nullptr;
        disconnect(player, nullptr, this, nullptr);
        QTimer::singleShot(0, player, [player] {
            player->stop();
            player->deleteLater();
        });
    }
    QTimer::singleShot(0, this, &VideoStills::next);
    if (ready)
        ready(file, still);
}
