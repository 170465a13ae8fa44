#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

// Takes one frame of each video in turn, for a miniature: one player, fed from a queue, decoding on the media
// backend's own threads; the window thread only takes each frame when it comes. Made when the first video
// asks for it, so a picker without videos loads no media backend. A file that gives no frame within a few
// seconds, or that cannot be played, is answered with a null image.
class VideoStills : public QObject {
    Q_OBJECT
public:
    explicit VideoStills(const QSize& size, QObject* parent = nullptr);
    ~VideoStills() override;

    void add(const QString& file);
    bool idle() const { return m_current.isEmpty() && m_queue.isEmpty(); }

    std::function<void(const QString& file, const QImage& still)> ready;

private:
    void next();
    void finish(const QImage& still);

    QSize m_size;
    QStringList m_queue;
    QString m_current;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QTimer m_patience;
};
