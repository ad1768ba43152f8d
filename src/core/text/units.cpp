/*
 * Keeps one process-wide dpi from which every conversion is computed at call time, so a change
 * affects only later calls; a zero or negative dpi restores the default.
 */
#include "core/text/units.h"

#include "core/text/rounding.h"

namespace glyfana {

namespace {
int currentDpi = kDefaultDpi;
}

void setLogicalDpi(int dotsPerInch)
{
    currentDpi = dotsPerInch > 0 ? dotsPerInch : kDefaultDpi;
}

int logicalDpi()
{
    return currentDpi;
}

double twipsPerPixel()
{
    return static_cast<double>(kTwipsPerInch) / currentDpi;
}

int twipsToPixels(int twips)
{
    return static_cast<int>(roundToWhole(twips / twipsPerPixel()));
}

float screenPixelsPerPoint()
{
    return 20.0f / static_cast<float>(twipsPerPixel());
}

} // namespace glyfana
