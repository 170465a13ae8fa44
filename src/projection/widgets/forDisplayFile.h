#pragma once

#include "projection/DisplayFile.h"

#include <QTextLayout>
#include <QWidget>

class ScreenSettings;

// The rolling text: laid out once with the projection's own text layout, drawn line by line where it is
// visible, so a long file moves as cheaply as a short one.
class RollingText : public QWidget {
    Q_OBJECT
public:
    explicit RollingText(QWidget* parent);
    // The text wrapped at widthPixels; returns its height in pixels.
    double setText(const QString& text, const FontSpec& font, double widthPixels);
    void setColors(int textColor, int backColor);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTextLayout m_layout;
    QString m_text;
    QColor m_textColor;
    QColor m_backColor;
};

// The output window of Display File: borderless over the projector, the picture area picDisplay filling it
// and the text box txtDisplay rolling inside it.
class forDisplayFile : public QWidget, public DisplayFileOutput {
    Q_OBJECT
public:
    explicit forDisplayFile(ScreenSettings& settings);

    // DisplayFileOutput
    void ShowText(const QString& text) override;
    void unload() override;
    bool IsLoaded() const override { return m_loaded; }
    double startTop() const override;
    void setTextTop(double twips) override;
    void clearText() override;

    // The projector's rectangle changed: the window takes it, the text is wrapped again to the new width and
    // rolls on from where it was.
    void fitToProjector();

    double textTop() const { return m_top; } // twips
    double DisplayFileTextHeight() const { return m_textHeight; } // twips

    QWidget* picDisplay;
    RollingText* txtDisplay;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Form_Load: the projector's rectangle, the projection's colours and font.
    void Form_Load();
    void layOutText(const QString& text);

    ScreenSettings& m_settings;
    bool m_loaded = false;
    double m_top = 0;
    double m_textHeight = 0;
};
