#pragma once

#include "core/render/colour.h"

#include <QString>

#include <variant>

namespace glyfana {

// A colour given on the command line: #RRGGBB, RRGGBB, #RGB or an SVG colour name, in any
// case; or why it is refused. The colour slots are opaque, so transparent and forms with an alpha
// part are refused rather than losing their alpha unseen.
std::variant<Colour, QString> colourArgument(const QString &text);

} // namespace glyfana
