/*
 * Converts between twips and pixels using the primary screen's vertical logical resolution, or 96
 * dpi without a usable one.
 */
#include "qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace bextu {

double TwipsPerPixel() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int ToPixels(int32_t twips) {
  return static_cast<int>(std::lround(twips / TwipsPerPixel()));
}

int32_t ToTwips(int pixels) {
  return static_cast<int32_t>(std::lround(pixels * TwipsPerPixel()));
}

QRect PixelRect(const Control& control) {
  // Each value is rounded alone: at 15 twips per pixel, Left 7 and Width 7 both give 0, though
  // their sum 14 gives 1.
  return QRect(ToPixels(control.Left), ToPixels(control.Top), ToPixels(control.Width),
               ToPixels(control.Height));
}

}  // namespace bextu
