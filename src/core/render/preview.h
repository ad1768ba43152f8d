#pragma once

#include "core/render/colour.h"
#include "core/render/effects.h"
#include "core/render/ring_engine.h"
#include "core/text/text_style.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace glyfana {

// The preview always shows this sample, never the user's text.
QString previewSample();

// What the settings window's preview reads from its controls. The number boxes are read as they
// stand, with the leading-number rule, so they may hold anything the user is typing.
struct PreviewInputs
{
    QString face;
    QString sizeText;
    QString widthText;
    QString angleText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool vertical = false;
    int decorationType = 1; // anything outside 0 to 5 draws plain colour ①
    int bordering = 5;
    int solid = 5;
    ColourSet colours{};
    bool rounded = false;     // round outlines, as the design's Rounded
    LetteringEffects effects; // in the same pixel widths as a full-size picture, like the outlines

    friend bool operator==(const PreviewInputs &, const PreviewInputs &) = default;
};

// A value a number box holds while the user types may lie beyond what its slider takes (a huge
// size, a width past 16 bits); for drawing it is held to the slider's range.
double previewSize(const QString &sizeText);
double previewWidthPercent(const QString &widthText);
double previewAngle(const QString &angleText);

// The preview font: three tenths of the size, rounded down, with the styles, width and angle.
FontSpec previewFontSpec(const PreviewInputs &inputs);

// The inner picture of the preview box: colour ① with the type's layers of the sample around
// the centre, outlines and extrusion in the same pixel widths as a full-size picture. A scale
// above 1 draws the same design that many times larger in every length (the inner size, the
// font, the ring widths, the extrusion and the shadow's offset), for a screen of that many device
// pixels to each logical one.
QImage previewPicture(const PreviewInputs &inputs, QSize inner, RingEngine engine = RingEngine::Fast,
                      int scale = 1);

// The same picture through the fast engine, the sample's raster taken from the window's cache:
// moving the Bordering or Solid slider, or a colour, draws the sample only once.
QImage previewPicture(const PreviewInputs &inputs, QSize inner, TextRasterCache &cache, int scale = 1);

} // namespace glyfana
