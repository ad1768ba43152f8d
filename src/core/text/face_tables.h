#pragma once

#include <QtGlobal>

class QRawFont;

namespace glyfana {

// Where a face puts its strike-out (OS/2 table) and underline (post table), in pixels of the raw
// font's size: the top of each stroke above the baseline (negative below it) and its thickness.
struct FaceLines
{
    qreal underlineTop = 0.0;
    qreal underlineThickness = 0.0;
    qreal strikeOutTop = 0.0;
    qreal strikeOutThickness = 0.0;
};

// The face's own lines; a face without the tables gets Qt's metrics for the raw font's size.
FaceLines faceLines(const QRawFont &font);

// Whether the face's outlines are drawn bold (its OS/2 weight class or style bits say so), so
// that Qt needs to embolden nothing.
bool faceIsBold(const QRawFont &font);

} // namespace glyfana
