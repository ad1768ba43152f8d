#pragma once

#include "cli/render_options.h"

#include <optional>

namespace glyfana {

// Checks that the options say what to draw and where to write it, and that --transparent,
// --crop and --batch go with the rest of the command line.
std::optional<OptionError> checkOutputOptions(const RenderOptions &options);

} // namespace glyfana
