#pragma once

#include <string>
#include <vector>

namespace glyfana {

// The completion scripts of glyfana-render for bash, zsh and fish, written from its option table.
// Colour options offer colourNames; --font offers what the completed program's --list-fonts prints.
std::string bashCompletion(const std::vector<std::string> &colourNames);
std::string zshCompletion(const std::vector<std::string> &colourNames);
std::string fishCompletion(const std::vector<std::string> &colourNames);

} // namespace glyfana
