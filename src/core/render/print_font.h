#pragma once

#include "core/render/colour.h"
#include "core/render/effect_painting.h"
#include "core/render/effects.h"
#include "core/render/layers.h"
#include "core/render/ring_engine.h"
#include "core/render/text_raster_cache.h"
#include "core/text/text_style.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

namespace glyfana {

// An image window's copy of the design, taken when the window is made.
struct ImageDesign
{
    FontSpec ImageSpec;
    QString ImageText;
    int Bordering = 5;
    int Solid = 5;
    // Outlines grown by a disc instead of the classic full square.
    bool Rounded = false;
    ColourSet colours{};
    // Gradients, glow, soft shadow and a ground picture; none by default.
    LetteringEffects effects;
};

// The design's font as the lettering is drawn with it: its weight left to Bold and its character
// set to the face.
TextFont letteringFont(const ImageDesign &design);

// Where an image window's picture box lies inside the window, in twips (just below its toolbar).
constexpr QPoint kImagePictureOffsetTwips{0, 360};

// The reference point of a picture box: its offset in the window (twips, in pixels by whole
// division) plus half its inner size.
QPoint imageReferencePoint(QSize picture, QPoint pictureOffsetTwips = kImagePictureOffsetTwips);

// The layers of the design's decoration type, around the reference point of this picture.
std::vector<Layer> designLayers(const ImageDesign &design, int decorationType, QSize picture,
                                QPoint pictureOffsetTwips = kImagePictureOffsetTwips);

// Paints the whole picture, whatever it holds: its ground colour (colour ① on an opaque picture,
// transparency on a premultiplied one), a ground picture, the layers in order, then the colour
// glyphs. With cut, also tells whether the
// lettering runs past the picture's edges, from the raster the layers are drawn from when the
// fast engine draws them without a cache.
void paintLettering(QImage &image, PictureKind kind, const ImageDesign &design, int decorationType,
                    QPoint pictureOffsetTwips, RingEngine engine, TextRasterCache *cache,
                    bool *cut = nullptr);

// The finished picture of an image window: colour ① with the layers of the decoration type
// (anything outside 0 to 5 leaves plain colour ①).
QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture,
                 QPoint pictureOffsetTwips = kImagePictureOffsetTwips, RingEngine engine = RingEngine::Fast);

// The same picture through the fast engine, the text raster taken from the window's cache: a
// repaint with nothing changed, or after a resize, costs only the outlines and their colours.
QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, TextRasterCache &cache,
                 QPoint pictureOffsetTwips = kImagePictureOffsetTwips);

// The picture PrintFont (or, transparent, PrintFontTransparent) draws, and whether its lettering
// runs past the picture's edges, as letteringCutByPicture tells, found while drawing it.
struct PrintedPicture
{
    QImage picture;
    bool cut = false;
};
PrintedPicture printFontTellingCut(const ImageDesign &design, int decorationType, QSize picture,
                                   QPoint pictureOffsetTwips, RingEngine engine, bool transparent);

} // namespace glyfana
