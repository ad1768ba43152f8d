#pragma once

#include "core/render/colour.h"

#include <QRgb>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>

namespace glyfana {

// Where a coverage painted later over the same pixels is full, it replaces whatever lies under it
// exactly, so the blends below may leave those pixels as they are, in runs they wholly cover: the
// later coverage's values for columns begin … end − 1 of the row (values[0] is column begin).
struct PaintedOver
{
    const uchar *values = nullptr;
    int begin = 0;
    int end = 0;
};

// Paints one row of opaque pixels over with the colour, each pixel as far as its coverage says:
// (colour × a + under × (255 − a) + 127) / 255 per channel; the pixels stay opaque.
void compositeRow(QRgb *pixel, const uchar *alpha, int width, Colour colour, PaintedOver over = {});

// The same over premultiplied pixels: the colour's alpha is the coverage, so the pixel's alpha
// becomes (255 × a + under × (255 − a) + 127) / 255 and each channel blends as above.
void compositeOverRow(QRgb *pixel, const uchar *alpha, int width, Colour colour, PaintedOver over = {});

// One coverage along a row of pixels and its colour: values for columns begin … end − 1 of the
// row (values[0] is column begin), nothing elsewhere.
struct RowLayer
{
    const uchar *values = nullptr;
    int begin = 0;
    int end = 0;
    Colour colour = 0;
    // Memory around the values that may be read though it is not the layer's (the rest of the
    // coverage the row belongs to), so that runs the layer reaches in part are read whole and
    // masked; none when both are null.
    const uchar *readableBegin = nullptr;
    const uchar *readableEnd = nullptr;
};

// Paints the layers over one row, first to last, exactly as compositeRow (opaque pixels) or
// compositeOverRow (premultiplied ones) would paint them one after another, but reading and
// writing each pixel at most once: a pixel starts from the last layer that covers it fully, or
// from the picture where none does, and only the layers after that one are blended. With a flat
// ground, the row is taken to be that colour throughout first, and its pixels are never read.
void compositeLayersRow(QRgb *pixel, int width, const RowLayer *layers, int count,
                        std::optional<QRgb> flatGround = {});
void compositeLayersOverRow(QRgb *pixel, int width, const RowLayer *layers, int count,
                            std::optional<QRgb> flatGround = {});

// A ramp's 256 colours, one for each step, opaque.
using RampColours = std::array<QRgb, 256>;

// One row of a gradient: its two colours, and the weight (0 … 255) of the row's first pixel and
// its step per column, both in weights × 65536 and rounded already. A pixel takes the mix at its
// weight clamped to 0 … 255.
struct RampRow
{
    Colour from;
    Colour to;
    std::int64_t start;
    std::int64_t perColumn;
    // The mix at each step, opaque, when the ramp keeps them: the blends may look them up.
    const RampColours *colours = nullptr;
};

// The mix at each of a ramp's steps, as the blends mix it.
RampColours rampColours(Colour from, Colour to);

// The two blends with the gradient's colour at each pixel.
void compositeRampRow(QRgb *pixel, const uchar *alpha, int width, const RampRow &ramp, PaintedOver over = {});
void compositeRampOverRow(QRgb *pixel, const uchar *alpha, int width, const RampRow &ramp,
                          PaintedOver over = {});

} // namespace glyfana
