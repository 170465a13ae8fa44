#pragma once

#include <cmath>

// Window sizes and places are kept in twips (1440 per inch, 15 per pixel at 96 dots per inch).
namespace Twips {
constexpr int PerPixel = 15;
inline int toPixels(double twips)
{
    return int(std::lround(twips / PerPixel));
}
constexpr double fromPixels(int pixels)
{
    return double(pixels) * PerPixel;
}
} // namespace Twips
