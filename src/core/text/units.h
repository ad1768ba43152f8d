#pragma once

namespace glyfana {

// Window layouts are given in twips: 20 to a point, 1440 to an inch.
constexpr int kTwipsPerInch = 1440;
constexpr int kDefaultDpi = 96;

// The logical screen the program draws for; 96 dpi (15 twips per pixel) unless set otherwise.
void setLogicalDpi(int dotsPerInch);
int logicalDpi();
double twipsPerPixel();

// The one conversion of layout twips to pixels: halves go to the even neighbour.
int twipsToPixels(int twips);

// Pixels per point as a single-precision value: 20 / twips per pixel (1.3333334 at 96 dpi).
float screenPixelsPerPoint();

} // namespace glyfana
