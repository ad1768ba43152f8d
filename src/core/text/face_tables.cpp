/*
 * Reads stroke positions and boldness from a font's own tables, falling back on Qt's metrics for
 * the strokes and on the head table for boldness. The 16-bit readers check the table's length and
 * give no value when it is missing or too short, which is what leads to the fallback.
 */
#include "core/text/face_tables.h"

#include <QByteArray>
#include <QRawFont>

#include <optional>

namespace glyfana {

namespace {

// Joins two big-endian bytes, so FF 9C reads as -100. A missing table arrives empty and gives no
// value.
std::optional<qint16> signed16(const QByteArray &table, qsizetype at)
{
    if (at + 2 > table.size())
        return std::nullopt;
    return static_cast<qint16>((static_cast<quint8>(table[at]) << 8) | static_cast<quint8>(table[at + 1]));
}

std::optional<quint16> unsigned16(const QByteArray &table, qsizetype at)
{
    const auto value = signed16(table, at);
    if (!value)
        return std::nullopt;
    return static_cast<quint16>(*value);
}

// A line's place and thickness, scaled to pixels, from the table's signed values at those
// offsets; top and thickness keep what they hold when the table lacks them or has no thickness.
void readLine(const QByteArray &table, qsizetype positionAt, qsizetype thicknessAt, qreal scale, qreal &top,
              qreal &thickness)
{
    const auto position = signed16(table, positionAt);
    const auto size = signed16(table, thicknessAt);
    // Place and thickness are taken together or not at all, so one stroke never mixes table and
    // fallback figures.
    if (position && size && *size > 0) {
        top = *position * scale;
        thickness = *size * scale;
    }
}

} // namespace

FaceLines faceLines(const QRawFont &font)
{
    FaceLines lines;
    lines.underlineTop = -font.underlinePosition();
    lines.underlineThickness = font.lineThickness();
    // Centres the fallback stroke a third of the ascent up: ascent 12 and thickness 2 put its top
    // at 5 and its bottom at 3.
    lines.strikeOutTop = font.ascent() / 3.0 + font.lineThickness() / 2.0;
    lines.strikeOutThickness = font.lineThickness();
    const qreal unitsPerEm = font.unitsPerEm();
    if (!font.isValid() || unitsPerEm <= 0.0)
        return lines;
    const qreal scale = font.pixelSize() / unitsPerEm;

    // OS/2 stores the strike-out thickness before its position, while post stores the underline
    // position first, hence the opposite order of offsets.
    readLine(font.fontTable("OS/2"), 28, 26, scale, lines.strikeOutTop, lines.strikeOutThickness);
    readLine(font.fontTable("post"), 8, 10, scale, lines.underlineTop, lines.underlineThickness);
    return lines;
}

bool faceIsBold(const QRawFont &font)
{
    constexpr quint16 kSemiBoldClass = 600;
    constexpr quint16 kBoldSelection = 1u << 5;
    const QByteArray os2 = font.fontTable("OS/2");
    const auto weightClass = unsigned16(os2, 4);
    const auto selection = unsigned16(os2, 62);
    // Either sign is enough, and when both fields can be read the head table is not asked.
    if (weightClass && selection)
        return *weightClass >= kSemiBoldClass || (*selection & kBoldSelection) != 0;
    const auto macStyle = unsigned16(font.fontTable("head"), 44);
    return macStyle && (*macStyle & 1u) != 0;
}

} // namespace glyfana
