#pragma once

#include <QGlyphRun>
#include <QList>
#include <QTransform>

namespace glyfana {

// Qt draws glyphs of 64 pixels and more, and glyphs under transforms its glyph cache cannot
// take, as outlines loaded through the FreeType face that every size of the font file shares.
// FreeType keeps the sub-pixel offset of the last glyph image loaded from that face, and the
// outline inherits it, so large lettering came out shifted by a fraction of a pixel that
// depended on whatever small text of the same file was drawn last (a preview, a caption). This
// has each face of the runs load one tiny glyph image under a transform new to it, after which Qt
// sets the face's transform, and with it a zero offset, before the next outline.
void clearLeftoverGlyphOffsets(const QList<QGlyphRun> &runs);

// Whether Qt draws glyphs of this pixel size under the painter's transform as outlines rather
// than from its glyph cache: 64 pixels and more on the device, or a transform beyond rotation.
bool drawnAsOutlines(const QTransform &deviceTransform, qreal pixelSize);

} // namespace glyfana
