#pragma once

#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/widgets/ProjectionText.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class forProjection;
class ScreenSettings;

// The cover: a copy of the last picture laid over the projection window. A fade shows it in front of the
// new picture and lowers its opacity step by step; it is painted by the window itself, so no compositing
// window manager is needed. Hidden between fades.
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
    // The pause between fade steps; tests replace it to record the steps without waiting.
    void setWaiter(std::function<void(int milliseconds)> waiter) { m_wait = std::move(waiter); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void renderSnapshot();

    forProjection& m_projection;
    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionPicture m_picture;
    ScaledPicture m_image;
    QImage m_snapshot;
    QImage m_slide; // the slide on the screen when it was saved
    int m_opacity = 255;
    bool m_fading = false;
    std::function<void(int)> m_wait;
};
