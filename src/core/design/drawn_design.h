#pragma once

#include "core/design/design.h"
#include "core/render/preview.h"
#include "core/render/print_font.h"
#include "core/text/text_style.h"

#include <QString>

namespace glyfana {

// The shapes the drawing takes the design in, each made from the record here and nowhere else.

// The font the lettering is made with: the size, width and angle as the font takes them.
FontSpec fontSpecOf(const Design &design);

// An image window's design: the record's font and widths, colours and effects with the text.
ImageDesign imageDesignOf(const Design &design, const QString &text);

// What the preview draws: the design with its size, width and angle as the number boxes hold them
// while the user types.
PreviewInputs previewInputsOf(const Design &design, const QString &sizeText, const QString &widthText,
                              const QString &angleText);

} // namespace glyfana
