#pragma once

#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/widgets/ProjectionText.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class forProjection;
class ScreenSettings;

// The cover: a copy of the last picture laid over the projection window. A fade shows it in front of the
// new picture and lowers its opacity step by step; it is painted by the window itself, so no compositing
// window manager is needed. Hidden between fades.
// The steps run on a timer, so the window thread stays free during a fade (a motion background keeps its
// frame rate, the operator's next command is taken at once). Over a playing video only the text fades: the
// projection draws the new words rising under the old ones, both from layers drawn once, and the video stays
// live beneath. A change during a fade starts the next one from what the audience sees at that moment.
class forCover : public QWidget, public CoverOutput {
    Q_OBJECT
public:
    forCover(forProjection& projection, ScreenSettings& settings, ProjectionState& state);
    ~forCover() override;

    void Form_Load();
    void SetFormSize();
    void SaveCurrentScreen() override;
    void FadeScreens(int how) override;
    void SetBlank() override;
    void ClearScreen();
    void repaintProjection() override;
    bool loadPicture(const QString& file);

    int opacity() const { return m_opacity; }
    const ProjectionPicture& picture() const { return m_picture; }
    bool fading() const { return m_fading; }
    // Ends a running fade at once: the new picture stands, the cover waits hidden with it.
    void finishFade();
    // During a fade over a playing video: the old words (a layer of the projection's size) and how opaque
    // they are now; null when the fade is not of that kind.
    const QImage* fadingTextLayer() const { return m_fading && m_layered ? &m_oldText : nullptr; }
    // Tests run a fade in one call: the waiter is told each pause instead of the timer waiting it.
    void setWaiter(std::function<void(int milliseconds)> waiter) { m_wait = std::move(waiter); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void renderSnapshot();
    void startFade(int pause);
    void step();
    void endFade();
    // The picture as it is on the screen now, mid-fade: the cover at its opacity over what lies below.
    QImage blendedNow() const;

    forProjection& m_projection;
    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionPicture m_picture;
    ScaledPicture m_image;
    QImage m_snapshot;
    QImage m_slide; // the slide on the screen when it was saved
    int m_opacity = 255;
    bool m_fading = false;
    bool m_layered = false; // the running fade is of the text alone, over the live video
    bool m_blankAfter = false; // SetBlank came during the fade: done when it ends
    QImage m_oldText; // the words fading out over the video
    ProjectionPicture m_incoming; // what the running fade brings in
    QImage m_incomingSlide;
    std::vector<int> m_steps;
    size_t m_nextStep = 0;
    static constexpr qint64 MaxLayerWaitMs = 2000;
    QElapsedTimer m_layerWait; // since the fade began waiting for the new words' layer
    QTimer m_timer;
    std::function<void(int)> m_wait;
};
