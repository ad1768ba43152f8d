#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace glyfana {

// Why a character of a text does not come out as lettering.
enum class UndrawnReason
{
    NoFace,     // no installed face has it: the font draws its box for a missing glyph
    ColourOnly, // only a colour face has it, as pictures without outlines
};

struct UndrawnCharacter
{
    char32_t codePoint = 0;
    UndrawnReason reason = UndrawnReason::NoFace;
};

// The characters of the text that neither the font nor any face it falls back to draws as
// outlines, each once, in the order they first come. Blanks, controls and the invisible
// formatting characters are not looked at.
QList<UndrawnCharacter> undrawnCharacters(const QFont &font, const QString &text);

// The characters for a message: "U+1F363 🍣, U+13000 𓀀".
QString undrawnCharacterList(const QList<UndrawnCharacter> &characters);

} // namespace glyfana
