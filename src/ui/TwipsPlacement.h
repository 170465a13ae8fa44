#pragma once

#include "base/Twips.h"

#include <QString>
#include <QWidget>

// Windows are laid out in twips, as their sizes are given; these place and name their controls.
namespace TwipsPlacement {

template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

} // namespace TwipsPlacement
