#pragma once

#include "cli/render_options.h"

#include <optional>

namespace glyfana {

// Checks that the options say what to draw and where to write it, that --transparent, --crop,
// --canvas fit and --batch go with the rest of the command line, and settles the output format:
// the extension of -o, else --format, else PNG for a stream or device; a batch's --format, else
// PNG with --transparent and BMP without.
std::optional<OptionError> checkOutputOptions(RenderOptions &options);

// The window's rule for a text it refuses to draw: nothing but blanks (line ends aside).
bool isBlankText(const QString &text);

} // namespace glyfana
