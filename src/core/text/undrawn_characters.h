#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace glyfana {

// The characters of the text that neither the font nor any face it falls back to has, as
// outlines or as colour pictures (the font draws its box for a missing glyph instead), each
// once, in the order they first come. Blanks, controls and the invisible formatting characters
// are not looked at.
QList<char32_t> undrawnCharacters(const QFont &font, const QString &text);

// The characters for a message: "U+E000 \uE000, U+13000 𓀀".
QString undrawnCharacterList(const QList<char32_t> &characters);

} // namespace glyfana
