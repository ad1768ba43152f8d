#pragma once

#include <QByteArray>
#include <QString>

namespace glyfana {

// The text as bytes of code page 932; a character that the code page cannot hold becomes "?".
QByteArray toCodePage932(const QString &text);
// The same, cut before the first character whose bytes would pass mostBytes.
QByteArray toCodePage932(const QString &text, qsizetype mostBytes);
QString fromCodePage932(const QByteArray &bytes);

// Whether a character (one code point) is written with two bytes in code page 932.
bool isDoubleByte(char32_t codePoint);

// The number of bytes of the text in code page 932.
int LenMbcs(const QString &text);

} // namespace glyfana
