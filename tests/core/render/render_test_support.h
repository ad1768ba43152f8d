#pragma once

#include "core/render/print_font.h"

#include <QImage>

#include <vector>

namespace glyfana::testing {

// Five colours far apart, so that every pixel can be told to its layer.
inline ColourSet distinctColours()
{
    return {rgbColour(0, 0, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255),
            rgbColour(255, 255, 0)};
}

inline ImageDesign designOf(const QString &text, float size, int bordering = 5, int solid = 5)
{
    ImageDesign design;
    design.ImageSpec.FaceName = QStringLiteral("IPAPGothic");
    design.ImageSpec.Size = size;
    design.ImageSpec.Aspect = 100;
    design.ImageText = text;
    design.Bordering = bordering;
    design.Solid = solid;
    design.colours = distinctColours();
    return design;
}

// The slot (0 … 4) whose colour the pixel shows exactly, or -1 for a blend of edges.
inline int exactSlot(const QImage &picture, int x, int y, const ColourSet &colours)
{
    const QRgb pixel = picture.pixel(x, y);
    for (size_t slot = 0; slot < colours.size(); ++slot) {
        const QColor colour = toQColor(colours[slot]);
        if (qRed(pixel) == colour.red() && qGreen(pixel) == colour.green() && qBlue(pixel) == colour.blue())
            return static_cast<int>(slot);
    }
    return -1;
}

// Runs of exact slots along one row, blends dropped: {slot, length} from left to right.
inline std::vector<std::pair<int, int>> slotRuns(const QImage &picture, int y, const ColourSet &colours)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width(); ++x) {
        const int slot = exactSlot(picture, x, y, colours);
        if (slot < 0)
            continue;
        if (!runs.empty() && runs.back().first == slot)
            ++runs.back().second;
        else
            runs.push_back({slot, 1});
    }
    return runs;
}

// Bounding box of the pixels that are not the ground colour.
inline QRect inkBounds(const QImage &picture, QRgb ground)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace glyfana::testing
