#pragma once

#include "projection/ProjectionLayout.h"
#include "projection/media/widgets/SlideLayer.h"
#include "projection/widgets/ProjectionText.h"

#include <QFutureWatcher>
#include <QPixmap>
#include <QWidget>

class MotionBackground;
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
    // A PDF page or a picture in place of the text (kind 10).
    SlideLayer& slides() { return m_slides; }
    const SlideLayer& slides() const { return m_slides; }

    void Form_Load();
    void SetFormSize();
    // The projector's rectangle changed while the window was up (another monitor size): moves and sizes
    // the window and fits what it shows again.
    void FitToProjector();
    void UpdateText(QString& title, QString& text, int Alignment, const std::array<QString, 3>& songNumbers = {},
        const std::array<QString, 2>& columns = {});
    void ClearScreen();
    // Loads the background picture; false when the file cannot be read (an empty name loads none).
    bool loadPicture(const QString& file);
    // Moves a pointer that wandered onto the projector back to the computer screen's right edge.
    void MoveMouse();
    // The same for every window that covers the projector; the arrow stays free in single-monitor mode.
    static void MoveMouse(const ScreenSettings& settings);
    // The picture as the audience sees it without the cover.
    QImage renderPicture() const;
    // The background as it stands now at that size: the picture, or the motion background's last frame.
    const QPixmap& backgroundFrame(const QSize& size, double devicePixelRatio = 1.0) const;
    // The words as they stand, on a transparent layer of the window's size: drawn again only when they change,
    // so a video frame costs one copy of it.
    const QImage& textLayer() const;
    // Over a video the layer of new words is drawn off the window thread (large glyphs are slow to draw) while
    // the old ones stay on the screen; true once the layer of the words now in the layout is ready.
    bool textLayerReady() const;
    // The layer last drawn on the screen: the words the audience sees.
    const QImage& shownTextLayer() const { return m_textLayer; }
    bool shownTextLayerIs(const ProjectionPicture& picture) const;
    // The motion background; null until a video is first chosen.
    MotionBackground* motion() const { return m_motion; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionLayout m_layout;
    ScaledPicture m_image;
    SlideLayer m_slides {*this};
    forCover* m_cover = nullptr;
    UserMessages& m_messages;
    MotionBackground* m_motion = nullptr; // made on the first video: a start without one loads no media backend
    void prepareTextLayer();
    mutable QImage m_textLayer;
    mutable ProjectionPicture m_textLayerFor;
    QFutureWatcher<QImage> m_layerJob;
    ProjectionPicture m_layerJobFor;
};
