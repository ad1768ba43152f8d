#pragma once

#include "core/render/colour.h"
#include "core/render/print_font.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace glyfana {

// The values a control of the settings window takes; anything else leaves the control as it is.
struct ControlRange
{
    int low = 0;
    int high = 0;
    constexpr bool contains(std::int64_t value) const { return value >= low && value <= high; }
};

constexpr ControlRange kFontSizeRange{10, 100};
constexpr ControlRange kFontAspectRange{10, 300};
constexpr ControlRange kFontEscapeRange{0, 360};
constexpr ControlRange kBorderingRange{1, 10};
constexpr ControlRange kSolidRange{0, 20};
// The style check boxes have two states, clear and set.
constexpr ControlRange kCheckStateRange{0, 1};
constexpr ControlRange kTypeRange{0, 5};
// Colours are red, green and blue in the three low bytes; nothing else names a colour here.
constexpr ControlRange kColourRange{0, 0xFFFFFF};

// A design as the settings window holds it: everything but the text.
struct SettingsDesign
{
    QString FaceName;
    int Size = 50;
    int Aspect = 100;
    int Escape = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool UpToDown = false;
    int Bordering = 5;
    int Solid = 5;
    // Outlines grown by a disc instead of the classic square.
    bool Rounded = false;
    int Type = 1;
    ColourSet colours{};
    LetteringEffects effects;

    friend bool operator==(const SettingsDesign &, const SettingsDesign &) = default;
};

// The five styles in the order of their check boxes (bold, italic, underline, strikeout,
// vertical writing).
constexpr std::array<bool SettingsDesign::*, 5> kStyleMembers{
    &SettingsDesign::Bold, &SettingsDesign::Italic, &SettingsDesign::Underline, &SettingsDesign::StrikeOut,
    &SettingsDesign::UpToDown};

// The design a new settings window shows: "ＭＳ Ｐゴシック" as the font list offers it (else the
// list's first entry), three outlines in their preset colours.
SettingsDesign defaultSettingsDesign(const QStringList &fontList);

// Sets what a settings design holds and leaves the rest of the image design (the text) alone.
void storeInImageDesign(const SettingsDesign &design, ImageDesign &image);
SettingsDesign settingsDesignOf(const ImageDesign &design, int type);

} // namespace glyfana
