#pragma once

#include "core/picture/metafile/playback.h"

#include <QList>

#include <set>

namespace glyfana::metafile {

// Plays the records of a Windows metafile through a canvas. Objects take the lowest free slot of
// the table when they are created, as the records that select them expect.
class WmfPlayer
{
public:
    WmfPlayer(const ByteReader &file, GdiCanvas &canvas);
    void play();

private:
    bool playStateRecord(std::uint16_t function, const ByteReader &params);
    bool playDrawingRecord(std::uint16_t function, const ByteReader &params);
    bool playObjectRecord(std::uint16_t function, const ByteReader &params);
    bool playBitmapRecord(std::uint16_t function, const ByteReader &params, std::int64_t words);

    void addObject(const GdiObject &object);
    const GdiObject *objectAt(std::uint16_t index) const;
    void selectObject(std::uint16_t index);
    void deleteObject(std::uint16_t index);
    void createPen(const ByteReader &params);
    void createBrush(const ByteReader &params);
    void createFont(const ByteReader &params);
    void createPalette(const ByteReader &params);
    void textOut(const ByteReader &params);
    void extTextOut(const ByteReader &params);
    void escape(const ByteReader &params);

    const ByteReader &file_;
    GdiCanvas &canvas_;
    std::int64_t firstRecord_ = 0;
    QList<GdiObject> objects_;
    QList<bool> used_;
    std::set<std::uint16_t> freeSlots_;
};

// The start of the standard header, after the placeable one when there is one.
std::int64_t wmfHeaderOffset(const ByteReader &file);

} // namespace glyfana::metafile
