#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <variant>

namespace glyfana::metafile {

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Pen styles, end caps and joins.
inline constexpr std::uint32_t PS_STYLE_MASK = 0x0000000F;
inline constexpr std::uint32_t PS_SOLID = 0;
inline constexpr std::uint32_t PS_DASH = 1;
inline constexpr std::uint32_t PS_DOT = 2;
inline constexpr std::uint32_t PS_DASHDOT = 3;
inline constexpr std::uint32_t PS_DASHDOTDOT = 4;
inline constexpr std::uint32_t PS_NULL = 5;
inline constexpr std::uint32_t PS_USERSTYLE = 7;
inline constexpr std::uint32_t PS_ALTERNATE = 8;
inline constexpr std::uint32_t PS_ENDCAP_MASK = 0x00000F00;
inline constexpr std::uint32_t PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr std::uint32_t PS_ENDCAP_FLAT = 0x00000200;
inline constexpr std::uint32_t PS_JOIN_MASK = 0x0000F000;
inline constexpr std::uint32_t PS_JOIN_BEVEL = 0x00001000;
inline constexpr std::uint32_t PS_JOIN_MITER = 0x00002000;
inline constexpr std::uint32_t PS_GEOMETRIC = 0x00010000;

// Brush styles and hatches.
inline constexpr std::uint32_t BS_SOLID = 0;
inline constexpr std::uint32_t BS_NULL = 1;
inline constexpr std::uint32_t BS_HATCHED = 2;
inline constexpr std::uint32_t BS_PATTERN = 3;
inline constexpr std::uint32_t BS_DIBPATTERN = 5;
inline constexpr std::uint32_t BS_DIBPATTERNPT = 6;

// Background modes, fill modes, binary raster operations, arc directions, stretch modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;
inline constexpr int AD_COUNTERCLOCKWISE = 1;
inline constexpr int AD_CLOCKWISE = 2;
inline constexpr int HALFTONE = 4;

// Text alignment and text output options.
inline constexpr std::uint32_t TA_UPDATECP = 0x0001;
inline constexpr std::uint32_t TA_RIGHT = 0x0002;
// This value contains the TA_RIGHT bit, as TA_BASELINE contains TA_BOTTOM. Mask with the wider
// value and compare for equality; testing for a nonzero result would take right-aligned text
// (0x0002) for centred text (0x0006).
inline constexpr std::uint32_t TA_CENTER = 0x0006;
inline constexpr std::uint32_t TA_BOTTOM = 0x0008;
inline constexpr std::uint32_t TA_BASELINE = 0x0018;
inline constexpr std::uint32_t ETO_OPAQUE = 0x0002;
inline constexpr std::uint32_t ETO_CLIPPED = 0x0004;
inline constexpr std::uint32_t ETO_PDY = 0x2000;

// Region combination modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

struct Pen
{
    std::uint32_t style = PS_SOLID;
    double width = 0.0; // logical units; 0 draws one pixel wide
    QRgb colour = qRgb(0, 0, 0);
    QList<double> dashes; // PS_USERSTYLE lengths, logical units
};

struct Brush
{
    std::uint32_t style = BS_SOLID;
    QRgb colour = qRgb(255, 255, 255);
    // Has a meaning only with BS_HATCHED. It is copied from the record without a range check.
    std::uint32_t hatch = 0;
    // May be null even for a pattern style, since a pattern brush is stored whether or not its
    // bitmap could be decoded.
    QImage pattern;
};

struct Font
{
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Also steers text decoding: byte strings are turned into characters according to the selected
    // font's value.
    std::uint8_t charSet = 1;
    std::uint8_t pitchAndFamily = 0;
    QString face;
};

struct Palette
{
    QList<QRgb> colours;
};

// What an object table slot holds. A region is kept in device units.
using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Palette, QRegion>;

// Everything SaveDC keeps.
struct DcState
{
    int mapMode = MM_TEXT;
    QPointF windowOrg;
    // In GDI's mapping the window extent is a divisor, so it starts at 1 rather than 0. With a
    // window 200 wide and a viewport 100 wide, logical 50 lies 25 units from the viewport origin.
    QSizeF windowExt{1.0, 1.0};
    QPointF viewportOrg;
    QSizeF viewportExt{1.0, 1.0};
    QTransform world;

    Pen pen;
    Brush brush;
    Font font;
    Palette palette;

    QRgb textColour = qRgb(0, 0, 0);
    QRgb backgroundColour = qRgb(255, 255, 255);
    int backgroundMode = OPAQUE;
    std::uint32_t textAlign = 0;
    int fillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    int arcDirection = AD_COUNTERCLOCKWISE;
    double miterLimit = 10.0;
    int stretchMode = 1; // only HALFTONE smooths stretched bitmaps
    // Text spacing, in logical units: added to every character, and shared out over the break
    // characters (spaces) of each text, for texts drawn without advances of their own.
    double characterExtra = 0.0;
    double breakExtra = 0.0;
    int breakCount = 0;

    QPointF position;            // logical
    std::optional<QRegion> clip; // output pixels; none clips nothing
};

} // namespace glyfana::metafile
