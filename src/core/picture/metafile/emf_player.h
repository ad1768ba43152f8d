/*
 * Plays an enhanced metafile by turning its records into calls on a GdiCanvas, which draws them
 * or, without a painter, only measures their bounds. Records depend on those before them: the
 * canvas carries position, pen, brush and any open path forward, while the player keeps the object
 * table.
 */
#pragma once

#include "core/picture/metafile/playback.h"

#include <QHash>

namespace glyfana::metafile {

// Plays the records of an enhanced metafile through a canvas; the object table is the file's.
class EmfPlayer
{
public:
    // Both arguments are held by reference and must outlive the player; a temporary reader would
    // compile here but dangle before play() runs.
    EmfPlayer(const ByteReader &file, GdiCanvas &canvas) : file_(file), canvas_(canvas) {}
    void play();

private:
    void playRecord(std::uint32_t type, const ByteReader &record);
    bool playStateRecord(std::uint32_t type, const ByteReader &record);
    bool playDrawingRecord(std::uint32_t type, const ByteReader &record);
    bool playObjectRecord(std::uint32_t type, const ByteReader &record);
    bool playBitmapRecord(std::uint32_t type, const ByteReader &record);

    void polyPoly(const ByteReader &record, bool small, bool closed);
    void selectObject(std::uint32_t index);
    void createPen(const ByteReader &record);
    void extCreatePen(const ByteReader &record);
    void createBrush(const ByteReader &record);
    void createPatternBrush(const ByteReader &record, bool monochrome);
    void createFont(const ByteReader &record);
    void createPalette(const ByteReader &record);
    void text(const ByteReader &record, std::int64_t at, bool wide);
    void smallText(const ByteReader &record);
    void bitBlt(const ByteReader &record, bool stretch);
    void maskBlt(const ByteReader &record);
    void parallelogramBlt(const ByteReader &record);
    void gradientFill(const ByteReader &record);
    void stretchDibits(const ByteReader &record);
    void setDibitsToDevice(const ByteReader &record);
    // The 64-bit offset leaves room for sums of 32-bit fields: 4294967295 + 8 stays 4294967303
    // instead of wrapping to 7.
    QImage dibAt(const ByteReader &record, std::int64_t fieldsAt, std::uint32_t usage, bool ownAlpha = false);

    const ByteReader &file_;
    GdiCanvas &canvas_;
    // Being a hash, it spends one entry on a huge index, not an array that long.
    QHash<std::uint32_t, GdiObject> objects_;
};

// Shared readers of record fields.
QPointF pointAt32(const ByteReader &record, std::int64_t at);
QPointF pointAt16(const ByteReader &record, std::int64_t at);
QRectF rectAt32(const ByteReader &record, std::int64_t at);
QRegion regionData(const ByteReader &data);

} // namespace glyfana::metafile
