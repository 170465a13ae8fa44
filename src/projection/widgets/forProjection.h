#pragma once

#include "projection/ProjectionLayout.h"
#include "projection/widgets/ProjectionText.h"

#include <QPixmap>
#include <QWidget>

class forCover;
class ScreenSettings;
class UserMessages;

// The borderless window on the projector: background colour and picture, title, text, their shadow
// copies and the song-number boxes, fitted by its ProjectionLayout and drawn with the same text layout.
class forProjection : public QWidget {
    Q_OBJECT
public:
    forProjection(ScreenSettings& settings, ProjectionState& state, UserMessages& messages);
    ~forProjection() override;

    ProjectionLayout& layout() { return m_layout; }
    const ProjectionLayout& layout() const { return m_layout; }
    forCover* cover() const { return m_cover; }

    void Form_Load();
    void SetFormSize();
    // The projector's rectangle changed while the window was up (another monitor size): moves and sizes
    // the window and fits what it shows again.
    void FitToProjector();
    void UpdateText(QString& title, QString& text, int Alignment, const std::array<QString, 3>& songNumbers = {});
    void ClearScreen();
    // Loads the background picture; false when the file cannot be read (an empty name loads none).
    bool loadPicture(const QString& file);
    // Moves a pointer that wandered onto the projector back to the computer screen's right edge.
    void MoveMouse();
    // The same for every window that covers the projector; the arrow stays free in single-monitor mode.
    static void MoveMouse(const ScreenSettings& settings);
    // The picture as the audience sees it without the cover.
    QImage renderPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionLayout m_layout;
    ScaledPicture m_image;
    forCover* m_cover = nullptr;
};
