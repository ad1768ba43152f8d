/*
 * Keeps two lookups by decoration type: the colours its preset sets, and the sliders and colour
 * slots its settings show. A type outside 0 to 5 gets an empty preset and no controls, so applying
 * it leaves the colours unchanged.
 */
#include "core/render/presets.h"

#include <QtGlobal>

namespace glyfana {

namespace {

constexpr Colour kWhite = rgbColour(255, 255, 255);
constexpr Colour kBlack = rgbColour(0, 0, 0);
constexpr Colour kRed = rgbColour(255, 0, 0);
constexpr Colour kBlue = rgbColour(0, 0, 255);
constexpr Colour kLavender = rgbColour(130, 130, 255);
constexpr Colour kNavy = rgbColour(0, 0, 150);

// The row is the type and the column the colour slot, so the order matters. Type 5 fills only the
// first two slots, and applying it keeps the other three colours.
const std::array<ColourPreset, kDecorationTypeCount> kPresets{{
    {kBlue, kWhite, kRed, kWhite, kBlue},
    {kLavender, kWhite, kBlue, kWhite, kRed},
    {kNavy, kWhite, kRed, rgbColour(255, 255, 0), std::nullopt},
    {kLavender, kWhite, rgbColour(255, 0, 5), std::nullopt, std::nullopt},
    {kLavender, kBlack, kWhite, std::nullopt, std::nullopt},
    {kNavy, kWhite, std::nullopt, std::nullopt, std::nullopt},
}};

} // namespace

const ColourPreset &colourPreset(int type)
{
    // Static because a reference to it is returned and must outlive the call.
    static const ColourPreset none{};
    if (type < 0 || type >= kDecorationTypeCount)
        return none;
    return kPresets[static_cast<size_t>(type)];
}

ColourSet applyPreset(int type, ColourSet colours)
{
    const ColourPreset &preset = colourPreset(type);
    // The preset is indexed unchecked, so a ColourSet may not have more slots than the preset's
    // five.
    for (size_t slot = 0; slot < colours.size(); ++slot) {
        if (preset[slot])
            colours[slot] = *preset[slot];
    }
    return colours;
}

TypeControls typeControls(int type)
{
    switch (type) {
    case 0:
        // The flags follow the field order of TypeControls. QT_TRANSLATE_NOOP only marks the
        // caption for translation; the text stored is still the source string.
        return {true, true, true,
                true, true, {"TypeControls", QT_TRANSLATE_NOOP("TypeControls", "立体幅(&L)")}};
    case 1:
        return {true, true, true, true, false, {}};
    case 2:
        return {true, true, false, true, false, {}};
    case 3:
        return {true, false, false, true, false, {}};
    case 4:
        return {true,  false, false,
                false, true,  {"TypeControls", QT_TRANSLATE_NOOP("TypeControls", "影位置(&L)")}};
    case 5:
        return {false, false, false, false, false, {}};
    default:
        return {};
    }
}

} // namespace glyfana
