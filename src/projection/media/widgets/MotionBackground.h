#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <functional>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

// A video looping silently behind the projection's text, in place of the background picture. The player and
// its backend are made when the first video is chosen, so a start without one loads no media backend. It plays
// only while it can be seen: hidden projection, black screen or picture switched off pause it, and a paused
// player decodes nothing.
class MotionBackground : public QObject {
    Q_OBJECT
public:
    explicit MotionBackground(QObject* parent = nullptr);
    ~MotionBackground() override;

    // Starts the video looping; a file the machine cannot play is told once through `failed` (its reason in
    // plain words) and leaves no frame.
    void load(const QString& file);
    void stop();
    bool isLoaded() const { return !m_file.isEmpty(); }
    QString file() const { return m_file; }
    // Plays while the frames can be seen, pauses otherwise.
    void setActive(bool active);
    bool isPlaying() const;
    // The last frame, at the size asked (scaled once per frame and size); null before the first frame.
    const QPixmap& frame(const QSize& size) const;
    int framesShown() const { return m_frames; }

    std::function<void()> frameReady; // a new frame to draw
    std::function<void(const QString& file, const QString& reason)> failed;

private:
    void ensurePlayer();
    void takeFrame(const QVideoFrame& frame);

    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QString m_file;
    bool m_active = false;
    bool m_failed = false;
    QImage m_last;
    mutable QPixmap m_scaled;
    mutable bool m_scaledStale = true;
    int m_frames = 0;
    QElapsedTimer m_restarts; // since the first restart of the last minute
    int m_restartCount = 0;
};
