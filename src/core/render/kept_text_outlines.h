#pragma once

#include "core/render/text_outlines.h"

#include <memory>

namespace glyfana {

// The outlines of the texts that windows' raster caches drew last in this process, shared by
// every thread: laying out the text and loading its hinted glyphs is most of the work of drawing
// a small picture again, and a window that goes back to a font it drew a moment ago (a style
// switched off and on again, the size stepped back) or a second window of the same design finds
// them here. Kept by the whole font (every field of TextFont, which MakeFont makes from the
// whole FontSpec) and the text; the least recently used are let go past a count and a size.
std::shared_ptr<const TextOutlines> keptTextOutlines(const TextFont &font, const QString &text);

} // namespace glyfana
