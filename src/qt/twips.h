// Twips (the models' unit, 1/1440 inch) and pixels, at the screen's logical resolution.
#pragma once

#include <QRect>
#include <cstdint>

#include "platform/controls.h"

namespace bextu {

// Twips per pixel: 15 at 96 dpi.
double TwipsPerPixel();
// A length in twips as pixels, rounded.
int ToPixels(int32_t twips);
// A length in pixels as twips, rounded.
int32_t ToTwips(int pixels);
// A control's place and size as a pixel rectangle in its window.
QRect PixelRect(const Control& control);

}  // namespace bextu
