#pragma once

#include <QtGlobal>

class QRawFont;

namespace glyfana {

// The glyph a font draws for the character in vertical writing (its 'vert' substitution), or 0
// when the font draws the same glyph as in horizontal writing or lacks the character.
quint32 verticalFormGlyph(const QRawFont &font, char32_t codePoint);

// How far the centre of the font's ideographic em box lies above the baseline, in ems: the line
// a vertical column is centred on.
double emBoxCentre(const QRawFont &font);

} // namespace glyfana
