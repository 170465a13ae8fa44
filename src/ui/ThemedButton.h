#pragma once

#include "ui/WidgetHelpers.h"

#include <QColor>
#include <QPushButton>

// The owner-drawn push button of the console and the dialogs: its own back and text colours, hover
// colours, a style code (border and relief) and a shape code 0..8 (corners), and a value that acts
// as a click when set.
class ThemedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ThemedButton(const QString& caption = {}, QWidget* parent = nullptr);

    QColor backColor() const { return m_backColor; }
    QColor foreColor() const { return m_foreColor; }
    QColor hoverBackColor() const { return m_hoverBackColor; }
    QColor hoverForeColor() const { return m_hoverForeColor; }
    int buttonStyle() const { return m_style; }
    int buttonShape() const { return m_shape; }
    bool hovered() const { return m_hovered; }

    // Setting the back colour also sets the hover colour a little lighter; the text colour is also
    // the hover text colour.
    void setBackColor(const QColor& color);
    void setForeColor(const QColor& color);
    void setColors(int vbBack, int vbFore);
    void setHoverBackColor(const QColor& color);
    void setHoverForeColor(const QColor& color);
    void setButtonStyle(int style);
    void setButtonShape(int shape); // out-of-range codes fall back to 0

    // Setting the value true clicks the button (when it is enabled); the value reads false again.
    void setValue(bool value);
    bool value() const { return false; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_backColor;
    QColor m_foreColor;
    QColor m_hoverBackColor;
    QColor m_hoverForeColor;
    int m_style = 4;
    int m_shape = 0;
    bool m_hovered = false;
};
