#pragma once

#include "core/render/colour.h"
#include "core/text/user_message.h"

#include <array>
#include <optional>

namespace glyfana {

constexpr int kDecorationTypeCount = 6;

// A type's colour preset: the slots it sets; an empty slot keeps its colour.
using ColourPreset = std::array<std::optional<Colour>, 5>;
const ColourPreset &colourPreset(int type);

// The preset applied over the colours a design already has.
ColourSet applyPreset(int type, ColourSet colours);

// Which colour slots and width sliders a type shows, and the caption it gives the second slider.
struct TypeControls
{
    bool slot3 = false;
    bool slot4 = false;
    bool slot5 = false;
    bool bordering = false;
    bool solid = false;
    UserMessage solidCaption; // empty: the caption is left as it is
};
TypeControls typeControls(int type);

} // namespace glyfana
