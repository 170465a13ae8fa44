#pragma once

#include "projection/ProjectionLayout.h"
#include "projection/widgets/ProjectionText.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class ScreenSettings;
struct ServicePreview;

// A small picture of the projection, drawn by the projection's own painting at the projector's size and
// scaled down, so every line breaks where it breaks on the screen.
class ServiceMiniature : public QWidget {
    Q_OBJECT
public:
    explicit ServiceMiniature(QWidget* parent = nullptr);

    // The picture and the size of the window it belongs to (pixels). Nothing is repainted when it is unchanged.
    void setPicture(const ProjectionPicture& picture, const QSize& projectionSize);
    // The frame standing for a video background, which has no picture file to read.
    void setVideoFrame(const QPixmap& frame);
    // No picture, only a word in the middle ("End of the service").
    void setNote(const QString& note);
    // A PDF page or a picture as the projection shows it (bars and all), scaled into the box.
    void setSlide(const QImage& frame, const QSize& projectionSize);
    const QImage& slide() const { return m_slide; }
    const ProjectionPicture& picture() const { return m_picture; }
    QString note() const { return m_note; }
    // What the widget shows, for tests and the screenshot.
    QImage render() const;

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    void paintInto(QPainter& painter, const QSize& size) const;

    ProjectionPicture m_picture;
    QSize m_projectionSize {1920, 1080};
    QString m_note = QStringLiteral(" ");
    ScaledPicture m_image;
    QString m_imageFile;
    QPixmap m_videoFrame;
    QImage m_slide;
};

// Lays out what a step would show with the projection's layout, on a copy of the live state: the projection
// itself is not touched.
ProjectionPicture previewPicture(const ProjectionLayout& live, const ProjectionState& liveState,
    ScreenSettings& settings, const ServicePreview& preview);
