#pragma once

#include "core/text/logfont.h"
#include "core/text/text_style.h"

#include <QFont>

#include <functional>

namespace glyfana {

// A font built from a finished LOGFONT: what text drawing needs beyond QFont itself.
struct TextFont
{
    QFont font;
    double widthScale = 1.0; // horizontal stretch of the glyphs, from lfWidth
    double angle = 0.0;      // degrees counter-clockwise about the reference point
    bool vertical = false;   // a column running top to bottom
};

// Whether two fonts draw the same: every field, the QFont's fallback families included.
bool sameTextFont(const TextFont &a, const TextFont &b);

// Measures the average character width in pixels of a font at its natural width.
using AverageWidthMeasure = std::function<int(const QFont &font)>;

// Fills the zeroed record from the FontSpec and returns a font made from it. A pixelsPerPoint of 0
// is replaced by the logical screen's value, which the caller's variable keeps. The average width
// is measured at the logical dpi only when its Aspect is above 0.
TextFont MakeFont(const FontSpec &fontSpec, LOGFONT &logFont, float &pixelsPerPoint,
                  const AverageWidthMeasure &measure = {});

// The average character width of a font on the logical screen.
int averageCharWidth(const QFont &font);

} // namespace glyfana
