/*
 * Holds the table that describes the design field by field: its place in the settings file, its
 * kind of value and range, what happens when it is unused or absent, and its command-line option
 * with help. Small constexpr helpers build the rows that share a shape, and the others are written
 * out. Rows for whole numbers and checks point at the Design member they stand for, colour and
 * gradient rows carry a slot index, and the remaining rows are told apart by their kind of value.
 * Lookups and defaults are answered from the same table.
 */
#include "core/design/design_fields.h"

#include "core/render/presets.h"

#include <array>

namespace glyfana {

namespace {

using enum FieldValue;

// The two values a check can take as a number, matching the 1 or 0 that defaultValue() returns for
// one.
constexpr ControlRange kCheckStates{0, 1};

// Builds the row for one of the lettering styles. The summary describes the single option; help
// stays empty except on the last style, whose text speaks for all five together. Rounded is also a
// check but is written out in the table, because it belongs to another section and has its own
// write and absent rules.
constexpr DesignField style(std::string_view key, bool Design::*member, std::string_view option,
                            std::string_view summary, std::string_view help = {})
{
    return {.section = "Font",
            .key = key,
            .value = Check,
            .range = kCheckStates,
            .check = member,
            .option = option,
            .summary = summary,
            .help = help};
}

// Builds the row for one colour. The slot counts from 0 while the option counts from 1: slot 1 has
// the key Color1 but the option --color2. As with the styles, only the last row carries the help
// text for the whole group.
constexpr DesignField colour(int slot, std::string_view key, std::string_view option,
                             std::string_view summary, std::string_view help = {})
{
    // The upper end, 0xFFFFFF, is the largest number that three colour bytes can hold. FromPreset
    // is what makes defaultDesign() copy this slot from the type's preset, so slot must be a valid
    // index into ColourSet.
    return {.section = "Color",
            .key = key,
            .value = ColourNumber,
            .range = {0, 0xFFFFFF},
            .preset = PresetRule::FromPreset,
            .slot = slot,
            .option = option,
            .valueName = "COLOUR",
            .summary = summary,
            .help = help};
}

// Gradients 3 to 5 have no option of their own: --gradient names the slot.
constexpr DesignField gradient(int slot, std::string_view key)
{
    // The range is that of the angle alone; the colour that goes with it has no range here. The
    // slot is the same index as in the colour rows, while the key counts from 1: slot 2 is
    // Gradient3, the gradient of the colour set by --color3.
    return {.section = "Effects",
            .key = key,
            .value = ColourAngle,
            .range = {0, kGradientAngleLimit},
            .write = WriteRule::WhenUsed,
            .absent = AbsentRule::Clears,
            .slot = slot};
}

constexpr DesignField firstGradient()
{
    // Starting from the common row keeps the section, range and rules equal to those of the other
    // gradients; only the option and its texts are added.
    DesignField field = gradient(1, "Gradient2");
    // One option serves all four gradient slots. The SLOT a user types counts from 1, so 2 means
    // slot 1 and 5 means slot 4.
    field.option = "--gradient";
    field.valueName = "SLOT:#RRGGBB:ANGLE";
    field.summary = "a colour slot as a gradient";
    field.help = "colour SLOT (2-5) runs to #RRGGBB across its layer, at ANGLE\n"
                 "degrees, %1-%2, clockwise from left to right (90: top to bottom);\n"
                 "repeatable, once per slot";
    return field;
}

// The array's size is deduced, so a new row needs no count changed. Designated initialisers must
// follow the order in which DesignField declares its members, and a member left out keeps its
// default; defaultValue() relies on this when it tests number and check. In the help texts %1 and
// %2 stand for the ends of the range and %3 for the default, so a changed range needs no new
// wording.
constexpr std::array kFields{
    DesignField{.section = "Font",
                .key = "FontName",
                .value = Face,
                .option = "--font",
                .valueName = "FACE",
                .summary = "face name",
                .help = "face name (default \"%3\", resolved to an installed stand-in;\nsee --list-fonts)"},
    DesignField{.section = "Font",
                .key = "FontSize",
                .value = WholeNumber,
                .range = kFontSizeRange,
                .number = &Design::Size,
                .option = "--size",
                .valueName = "PT",
                .summary = "character size in points",
                .help = "character size in points, %1-%2 (default %3)"},
    DesignField{.section = "Font",
                .key = "FontAspect",
                .value = WholeNumber,
                .range = kFontWidthRange,
                .number = &Design::Aspect,
                .option = "--width",
                .valueName = "PCT",
                .summary = "character width in percent",
                .help = "character width in percent, %1-%2 (default %3)"},
    DesignField{.section = "Font",
                .key = "FontEscape",
                .value = WholeNumber,
                .range = kFontAngleRange,
                .number = &Design::Escape,
                .option = "--angle",
                .valueName = "DEG",
                .summary = "angle of the line in degrees",
                .help = "angle of the line in degrees, %1-%2 (default %3)"},
    style("FontBold", &Design::Bold, "--bold", "bold"),
    style("FontItalic", &Design::Italic, "--italic", "italic"),
    style("FontUnderline", &Design::Underline, "--underline", "underline"),
    style("FontStrikeOut", &Design::StrikeOut, "--strikeout", "strike-out"),
    style("FontUpToDown", &Design::UpToDown, "--vertical", "vertical writing",
          "the five styles (default off)"),
    DesignField{.section = "Width",
                .key = "Bordering",
                .value = WholeNumber,
                .range = {1, 10},
                .number = &Design::Bordering,
                .option = "--bordering",
                .valueName = "PX",
                .summary = "outline width unit",
                .help = "outline width unit, %1-%2 (default %3)"},
    DesignField{.section = "Width",
                .key = "Solid",
                .value = WholeNumber,
                .range = {0, 20},
                .number = &Design::Solid,
                .option = "--solid",
                .valueName = "PX",
                .summary = "extrusion depth or shadow offset",
                .help = "extrusion depth per 100 points or shadow offset, %1-%2 (default %3)"},
    DesignField{.section = "Width",
                .key = "Rounded",
                .value = Check,
                .range = kCheckStates,
                .write = WriteRule::WhenUsed,
                .absent = AbsentRule::ReadsAsZero,
                .check = &Design::Rounded,
                .option = "--round",
                .summary = "round outlines",
                .help = "round outlines instead of square ones"},
    DesignField{.section = "View",
                .key = "Type",
                .value = Type,
                .range = {0, kDecorationTypeCount - 1},
                .absent = AbsentRule::ReadsAsZero,
                .preset = PresetRule::AppliesPreset,
                .number = &Design::Type,
                .option = "--type",
                .valueName = "N",
                .summary = "decoration type",
                .help = "decoration type %1-%2 (default %3): 0 solid with three outlines,\n"
                        "1 three outlines, 2 two outlines, 3 one outline, 4 shadow, 5 plain"},
    colour(0, "Color0", "--color1", "colour ①, the ground"),
    colour(1, "Color1", "--color2", "colour ②"),
    colour(2, "Color2", "--color3", "colour ③"),
    colour(3, "Color3", "--color4", "colour ④"),
    colour(4, "Color4", "--color5", "colour ⑤",
           "colours ① (the ground) to ⑤ (default: the type's preset), each as\n"
           "#RRGGBB, RRGGBB, #RGB or an SVG colour name (white, navy, ...); the\n"
           "colours are opaque: transparent and forms with alpha are refused.\n"
           "Quote a colour with # (\"#FFFFFF\"): unquoted, the shell takes it for\n"
           "a comment. Which slot paints what is listed below"),
    firstGradient(),
    gradient(2, "Gradient3"),
    gradient(3, "Gradient4"),
    gradient(4, "Gradient5"),
    DesignField{.section = "Effects",
                .key = "Glow",
                .value = RadiusColour,
                .range = {0, kBlurRadiusLimit},
                .write = WriteRule::WhenUsed,
                .absent = AbsentRule::Clears,
                .option = "--glow",
                .valueName = "R:#RRGGBB",
                .summary = "a soft glow behind the lettering",
                .help = "a soft glow of radius R, %1-%2 pixels, behind the outermost layer"},
    DesignField{.section = "Effects",
                .key = "SoftShadow",
                .value = Radius,
                .range = {0, kBlurRadiusLimit},
                .write = WriteRule::WhenUsed,
                .absent = AbsentRule::Clears,
                .option = "--soft-shadow",
                .valueName = "R",
                .summary = "a blurred shadow",
                .help = "type 4's shadow blurred by radius R, %1-%2 pixels"},
    DesignField{.section = "Effects",
                .key = "Ground",
                .value = GroundPath,
                .write = WriteRule::WhenUsed,
                .absent = AbsentRule::Clears,
                .option = "--ground",
                .valueName = "FILE[:cover|fit|tile]",
                .summary = "a picture as the ground",
                .help = "a picture (bmp, rle, ico, cur, wmf, emf, png, jpg, gif, webp,\n"
                        "tiff) as the ground instead of colour ①: scaled to cover the\n"
                        "picture (default), to fit inside it, or tiled at its own size"},
    // --ground takes the fit after the path.
    DesignField{.section = "Effects",
                .key = "GroundFit",
                .value = GroundFitName,
                .write = WriteRule::WhenUsed,
                .absent = AbsentRule::Clears},
};

} // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it or pointers to its rows.
std::span<const DesignField> designFields()
{
    return kFields;
}

// Compares the key exactly, case included, and ignores the section, so a key has to be unique
// across the whole table. The result points into the table and is null for an unknown key.
const DesignField *designField(std::string_view key)
{
    for (const DesignField &field : kFields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

// Reads the default through the row's member pointer from a freshly made Design, so the initial
// values in the struct are the only place where these defaults are written. FontSize gives 50, for
// instance, and Rounded gives 0.
int defaultValue(const DesignField &field)
{
    const Design defaults;
    if (field.number)
        return defaults.*field.number;
    if (field.check)
        return defaults.*field.check ? 1 : 0;
    // Rows without a number or check member, such as the face, the colours and the effects, have
    // no single integer to read and give 0. For a colour this is not the starting value, which
    // defaultDesign() takes from the preset.
    return 0;
}

} // namespace glyfana
