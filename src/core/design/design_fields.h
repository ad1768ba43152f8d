#pragma once

#include "core/design/design.h"

#include <span>
#include <string_view>

namespace glyfana {

// What a field holds, which says how its settings-file text reads and is written and what the
// renderer's option takes.
enum class FieldValue
{
    Face,          // a face name, resolved against the installed faces when read
    WholeNumber,   // a whole number within the range
    Check,         // 1 or 0 (read as a short number)
    Type,          // the decoration type, written with a blank kept for the sign (" 1")
    ColourNumber,  // red, green and blue in the three low bytes, written as a decimal number
    ColourAngle,   // a slot's gradient: "#RRGGBB,ANGLE", the angle within the range
    RadiusColour,  // the glow: "RADIUS,#RRGGBB", the radius within the range
    Radius,        // the soft shadow's blur radius within the range; 0 is none
    GroundPath,    // the ground picture's path, its bare name beside the settings file
    GroundFitName, // cover, fit or tile
};

// When the save command writes a field's key into a file that does not hold it yet. A key that
// the file holds is always rewritten, so that it never keeps an older value.
enum class WriteRule
{
    Always,
    // Only while the field is in use, away from its default or off (round outlines, the effects):
    // a file from before the field keeps its bytes while the design draws as such files always
    // did.
    WhenUsed,
};

// What reading a file without the key (or with a value that does not read) does to the field.
enum class AbsentRule
{
    Keeps,       // the field keeps its value
    ReadsAsZero, // as if the file held 0, then the range applies (the type, round outlines)
    Clears,      // the effect is off
};

// How a field meets the decoration type's colour presets.
enum class PresetRule
{
    None,
    // Changing the type applies its preset to the colours, before any colour is taken.
    AppliesPreset,
    // The colour's default is the type's preset.
    FromPreset,
};

// One field of the design: a key of the settings file, the design's value behind it, and the
// renderer's option that sets it.
struct DesignField
{
    std::string_view section{}; // "Font"
    std::string_view key{};     // "FontSize"
    FieldValue value = FieldValue::WholeNumber;
    ControlRange range{};
    WriteRule write = WriteRule::Always;
    AbsentRule absent = AbsentRule::Keeps;
    PresetRule preset = PresetRule::None;
    // The design's value for WholeNumber and Type, for Check.
    int Design::*number = nullptr;
    bool Design::*check = nullptr;
    // The colour slot of a Colour or ColourAngle field.
    int slot = 0;
    // The renderer's option, or empty when another field's option sets this one too (--gradient
    // names its slot, --ground its fit).
    std::string_view option{};
    std::string_view valueName{}; // "PT"; empty for a switch
    std::string_view summary{};   // a few words, for the shell completions
    // The --help text; %1 and %2 stand for the range, %3 for the default. Empty: the option shares
    // the next field's text and is listed beside it (--bold --italic ...).
    std::string_view help{};
};

// Every field in the order the save command writes the keys: [Font] FontName … FontUpToDown,
// [Width] Bordering, Solid, Rounded, [View] Type, [Color] Color0 … Color4, [Effects] Gradient2 …
// Gradient5, Glow, SoftShadow, Ground, GroundFit.
std::span<const DesignField> designFields();

// The field whose key this is (the section and key as written), or nullptr.
const DesignField *designField(std::string_view key);

// The default of a WholeNumber, Type or Check field, 0 for the rest.
int defaultValue(const DesignField &field);

} // namespace glyfana
