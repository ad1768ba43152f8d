/*
 * Gives the metafile tests names for the record numbers they write, and turns colours and floats
 * into the 32-bit words those records store. The enumerations are unscoped, so a name passes
 * straight to code that takes an integer. The helpers return plain integers for the same reason:
 * their results stand in one list of words beside coordinates and sizes.
 */
#pragma once

#include <QColor>

#include <cstdint>
#include <cstring>

namespace glyfana::testing {

// Record numbers of the enhanced metafiles the tests build.
enum EmfRecord : std::uint32_t
{
    EMR_POLYLINETO = 6,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_GDICOMMENT = 70,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

// Function numbers of the Windows metafile records the tests build.
enum WmfRecord : std::uint16_t
{
    META_SAVEDC = 0x001E,
    META_SETMAPMODE = 0x0103,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_INTERSECTCLIPRECT = 0x0416,
    META_RECTANGLE = 0x041B,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

// The high bit marks a stock object, which exists without a create record and takes no index in
// the object table.
inline constexpr std::uint32_t kNullPen = 0x80000008;
inline constexpr std::uint32_t kNullBrush = 0x80000005;

// Red goes into the lowest byte and blue into the third, the reverse of QRgb, and alpha is
// dropped: 0xFFFF0000 becomes 0x000000FF.
inline std::uint32_t colorRef(QRgb colour)
{
    return static_cast<std::uint32_t>(qRed(colour) | qGreen(colour) << 8 | qBlue(colour) << 16);
}

// Copies the bytes instead of converting the value, so 1.0f gives 0x3F800000 and not 1. The wider
// return type keeps a set sign bit from making the result negative.
inline std::int64_t floatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace glyfana::testing
