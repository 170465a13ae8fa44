#pragma once

#include "base/Twips.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <algorithm>

// Gives a new control its object name, which is also its handle in tests and in the colour rules.
template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Places a control by twips, the unit the windows' layouts are written in.
inline void placeTw(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

// A colour as the settings keep it (red + 256 × green + 65536 × blue).
inline QColor vbColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The text and background of an input box (a list, combo box or text box).
inline void setBoxColors(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, back);
    w->setPalette(pal);
}

// Text and background of any control: the box roles, and the label and button roles too.
inline void setTextColors(QWidget* w, int vbText, int vbBack)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, vbColor(vbText));
    pal.setColor(QPalette::Base, vbColor(vbBack));
    pal.setColor(QPalette::WindowText, vbColor(vbText));
    pal.setColor(QPalette::ButtonText, vbColor(vbText));
    pal.setColor(QPalette::Button, vbColor(vbBack));
    w->setPalette(pal);
}

// A filled background in one colour.
inline void setBackground(QWidget* w, int vb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, vbColor(vb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

inline void setLabelColor(QLabel* label, int vb)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, vbColor(vb));
    label->setPalette(pal);
}

// The side windows (Keystrokes, abbreviations) stand beside the console: to its right, past the other
// side window when that one is open (otherWidth > 0); with one monitor to its left instead.
inline int leftBesideConsole(const QRect& console, int otherWidth, int ownWidth, bool singleMonitorMode)
{
    if (singleMonitorMode)
        return console.left() - otherWidth - ownWidth;
    return console.left() + console.width() + otherWidth;
}

// Takes the console's top and height and the left edge above. Beside a maximised console (the window's parent)
// there is no room on its monitor, and past it may lie the projector: the window stands inside the console's
// monitor instead, at the edge it would have been beside.
inline void placeBesideConsole(QWidget* window, const QRect& console, int otherWidth, bool singleMonitorMode)
{
    const QWidget* owner = window->parentWidget();
    const QScreen* screen = owner && (owner->isMaximized() || owner->isFullScreen()) ? owner->screen() : nullptr;
    if (!screen) {
        window->setFixedHeight(console.height());
        window->move(leftBesideConsole(console, otherWidth, window->width(), singleMonitorMode), console.top());
        return;
    }
    const QRect room = screen->availableGeometry();
    const int frame = window->frameGeometry().height() - window->height();
    window->setFixedHeight(std::min(console.height(), room.height() - frame));
    const int width = window->frameGeometry().width();
    const int left = singleMonitorMode ? room.left() + otherWidth : room.right() + 1 - otherWidth - width;
    // On a monitor too narrow for both side windows they overlap rather than leave it.
    window->move(std::clamp(left, room.left(), std::max(room.left(), room.right() + 1 - width)),
        std::max(console.top(), room.top()));
}
