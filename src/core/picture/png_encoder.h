#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>

namespace glyfana {

// The deflate level of the program's own PNG encoder: on lettering it is both faster and smaller
// than zlib's default level behind an adaptive filter.
constexpr int kPngDeflateLevel = 6;

// The most filtered bytes (rows with their filter byte) the encoder holds at once; larger pictures
// need a writer that streams.
constexpr std::size_t kPngMaxFilteredBytes = std::size_t{64} << 20;

// Whether a row of 32-bit pixels is mostly runs of one colour: at least three pixels in four equal
// their left neighbour. Such rows compress best unfiltered.
bool rowIsFlat(const QRgb *row, int width);

// Whether most of the picture's rows are flat, judged on every eighth row: lettering on a plain
// ground is, a photograph is not.
bool pictureIsFlat(const QImage &image);

// The filtered bytes of an RGB32 or ARGB32 (straight alpha) picture, whether the encoder can hold.
bool fitsPngEncoder(const QImage &image);

// An RGB32 or ARGB32 (straight alpha) picture as a PNG file of 8-bit RGB, or RGBA when the picture
// has an alpha channel, compressed in one piece: a row that repeats the one above by Up, other
// flat rows unfiltered, each other row by the filter whose bytes sum smallest as signed values. The dots per
// metre are kept as Qt keeps them. Empty when the picture does not fit the encoder or memory runs short.
QByteArray encodeTrueColourPng(const QImage &image, int level = kPngDeflateLevel);

} // namespace glyfana
