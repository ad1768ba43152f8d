#pragma once

#include "core/render/colour.h"

#include <QRgb>
#include <QtGlobal>

namespace glyfana {

// Paints one row of opaque pixels over with the colour, each pixel as far as its coverage says:
// (colour × a + under × (255 − a) + 127) / 255 per channel; the pixels stay opaque.
void compositeRow(QRgb *pixel, const uchar *alpha, int width, Colour colour);

// The same over premultiplied pixels: the colour's alpha is the coverage, so the pixel's alpha
// becomes (255 × a + under × (255 − a) + 127) / 255 and each channel blends as above.
void compositeOverRow(QRgb *pixel, const uchar *alpha, int width, Colour colour);

// The two blends with a colour of its own for every pixel, as a gradient paints.
void compositeColoursRow(QRgb *pixel, const uchar *alpha, const Colour *colours, int width);
void compositeColoursOverRow(QRgb *pixel, const uchar *alpha, const Colour *colours, int width);

} // namespace glyfana
