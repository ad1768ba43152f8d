#pragma once

#include "core/render/print_font.h"
#include "core/render/ring_engine.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>

namespace glyfana {

// The lettering of an image window without its ground, for laying over other pictures: each layer
// goes over the ones before it in its colour with its coverage as alpha, so antialiased edges stay
// partly transparent and pixels no layer reaches are fully transparent. The result is
// Format_ARGB32_Premultiplied (QImage::save writes it to PNG with straight alpha). A type outside 0
// to 5 draws nothing.
QImage PrintFontTransparent(const ImageDesign &design, int decorationType, QSize picture,
                            QPoint pictureOffsetTwips = kImagePictureOffsetTwips,
                            RingEngine engine = RingEngine::Fast);

// The same picture through the fast engine, the text raster taken from the window's cache.
QImage PrintFontTransparent(const ImageDesign &design, int decorationType, QSize picture,
                            TextRasterCache &cache, QPoint pictureOffsetTwips = kImagePictureOffsetTwips);

// One of the coverages the lettering paints, alone, as PrintFontTransparent draws it: by its
// place in the painting order (the glow first when there is one, then the layers), premultiplied
// on transparency. For outlines that keep the softened parts as pixels.
QImage paintedCoverageAlone(const ImageDesign &design, int decorationType, QSize picture,
                            QPoint pictureOffsetTwips, std::size_t paintIndex);

// The smallest rectangle holding every pixel that some layer covers at all; empty when the
// lettering leaves the picture bare.
QRect letteringBounds(const ImageDesign &design, int decorationType, QSize picture,
                      QPoint pictureOffsetTwips = kImagePictureOffsetTwips,
                      RingEngine engine = RingEngine::Fast);

// The same rectangle read from a picture PrintFontTransparent made: its pixels with alpha above 0.
QRect letteringBounds(const QImage &transparentPicture);

// The bounds grown by margin pixels on every side, kept inside the picture; empty bounds stay empty.
QRect cropRectangle(const QRect &bounds, int margin, QSize picture);

} // namespace glyfana
