#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace glyfana::metafile {

// Character sets of a font record that choose the code page of its ANSI text.
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
inline constexpr std::uint8_t HANGUL_CHARSET = 129;
inline constexpr std::uint8_t GB2312_CHARSET = 134;
inline constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;

// ANSI text decoded by the code page of a font's character set, with the byte advances carried
// over to the UTF-16 units: a character made of two bytes advances by the sum of both.
struct DecodedText
{
    QString text;
    QList<double> advances; // empty when no byte advances were given
};

DecodedText decodeAnsiText(const QByteArray &bytes, const QList<double> &byteAdvances, std::uint8_t charSet);

// A face name stored in ANSI bytes, up to its terminating zero.
QString decodeAnsiFaceName(const QByteArray &bytes, std::uint8_t charSet);

} // namespace glyfana::metafile
