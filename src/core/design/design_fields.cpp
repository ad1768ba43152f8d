#include "core/design/design_fields.h"

#include "core/render/presets.h"

#include <array>

namespace glyfana {

namespace {

using enum FieldValue;

constexpr ControlRange kCheckStates{0, 1};
constexpr ControlRange kColours{0, 0xFFFFFF};

constexpr DesignField check(std::string_view key, bool Design::*member, std::string_view option,
                            std::string_view summary, std::string_view help = {})
{
    return {"Font",
            key,
            Check,
            kCheckStates,
            WriteRule::Always,
            AbsentRule::Keeps,
            PresetRule::None,
            nullptr,
            member,
            0,
            option,
            "",
            summary,
            help};
}

constexpr DesignField colour(int slot, std::string_view key, std::string_view option,
                             std::string_view summary, std::string_view help = {})
{
    return {"Color",
            key,
            ColourNumber,
            kColours,
            WriteRule::Always,
            AbsentRule::Keeps,
            PresetRule::FromPreset,
            nullptr,
            nullptr,
            slot,
            option,
            "COLOUR",
            summary,
            help};
}

constexpr DesignField gradient(int slot, std::string_view key, std::string_view option = {},
                               std::string_view valueName = {}, std::string_view summary = {},
                               std::string_view help = {})
{
    return {"Effects",
            key,
            ColourAngle,
            {0, kGradientAngleLimit},
            WriteRule::WhenUsed,
            AbsentRule::Clears,
            PresetRule::None,
            nullptr,
            nullptr,
            slot,
            option,
            valueName,
            summary,
            help};
}

constexpr std::array kFields{
    DesignField{"Font",
                "FontName",
                Face,
                {},
                WriteRule::Always,
                AbsentRule::Keeps,
                PresetRule::None,
                nullptr,
                nullptr,
                0,
                "--font",
                "FACE",
                "face name",
                "face name (default \"%3\", resolved to an installed stand-in;\nsee --list-fonts)"},
    DesignField{"Font",
                "FontSize",
                WholeNumber,
                {10, 100},
                WriteRule::Always,
                AbsentRule::Keeps,
                PresetRule::None,
                &Design::Size,
                nullptr,
                0,
                "--size",
                "PT",
                "character size in points",
                "character size in points, %1-%2 (default %3)"},
    DesignField{"Font",
                "FontAspect",
                WholeNumber,
                {10, 300},
                WriteRule::Always,
                AbsentRule::Keeps,
                PresetRule::None,
                &Design::Aspect,
                nullptr,
                0,
                "--width",
                "PCT",
                "character width in percent",
                "character width in percent, %1-%2 (default %3)"},
    DesignField{"Font",
                "FontEscape",
                WholeNumber,
                {0, 360},
                WriteRule::Always,
                AbsentRule::Keeps,
                PresetRule::None,
                &Design::Escape,
                nullptr,
                0,
                "--angle",
                "DEG",
                "angle of the line in degrees",
                "angle of the line in degrees, %1-%2 (default %3)"},
    check("FontBold", &Design::Bold, "--bold", "bold"),
    check("FontItalic", &Design::Italic, "--italic", "italic"),
    check("FontUnderline", &Design::Underline, "--underline", "underline"),
    check("FontStrikeOut", &Design::StrikeOut, "--strikeout", "strike-out"),
    check("FontUpToDown", &Design::UpToDown, "--vertical", "vertical writing",
          "the five styles (default off)"),
    DesignField{"Width",
                "Bordering",
                WholeNumber,
                {1, 10},
                WriteRule::Always,
                AbsentRule::Keeps,
                PresetRule::None,
                &Design::Bordering,
                nullptr,
                0,
                "--bordering",
                "PX",
                "outline width unit",
                "outline width unit, %1-%2 (default %3)"},
    DesignField{"Width",
                "Solid",
                WholeNumber,
                {0, 20},
                WriteRule::Always,
                AbsentRule::Keeps,
                PresetRule::None,
                &Design::Solid,
                nullptr,
                0,
                "--solid",
                "PX",
                "extrusion depth or shadow offset",
                "extrusion depth per 100 points or shadow offset, %1-%2 (default %3)"},
    DesignField{"Width", "Rounded", Check, kCheckStates, WriteRule::WhenUsed, AbsentRule::ReadsAsZero,
                PresetRule::None, nullptr, &Design::Rounded, 0, "--round", "", "round outlines",
                "round outlines instead of square ones"},
    DesignField{"View",
                "Type",
                Type,
                {0, kDecorationTypeCount - 1},
                WriteRule::Always,
                AbsentRule::ReadsAsZero,
                PresetRule::AppliesPreset,
                &Design::Type,
                nullptr,
                0,
                "--type",
                "N",
                "decoration type",
                "decoration type %1-%2 (default %3): 0 solid with three outlines,\n"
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
    gradient(1, "Gradient2", "--gradient", "SLOT:#RRGGBB:ANGLE", "a colour slot as a gradient",
             "colour SLOT (2-5) runs to #RRGGBB across its layer, at ANGLE\n"
             "degrees, %1-%2, clockwise from left to right (90: top to bottom);\n"
             "repeatable, once per slot"),
    gradient(2, "Gradient3"),
    gradient(3, "Gradient4"),
    gradient(4, "Gradient5"),
    DesignField{"Effects",
                "Glow",
                RadiusColour,
                {0, kBlurRadiusLimit},
                WriteRule::WhenUsed,
                AbsentRule::Clears,
                PresetRule::None,
                nullptr,
                nullptr,
                0,
                "--glow",
                "R:#RRGGBB",
                "a soft glow behind the lettering",
                "a soft glow of radius R, %1-%2 pixels, behind the outermost layer"},
    DesignField{"Effects",
                "SoftShadow",
                Radius,
                {0, kBlurRadiusLimit},
                WriteRule::WhenUsed,
                AbsentRule::Clears,
                PresetRule::None,
                nullptr,
                nullptr,
                0,
                "--soft-shadow",
                "R",
                "a blurred shadow",
                "type 4's shadow blurred by radius R, %1-%2 pixels"},
    DesignField{"Effects",
                "Ground",
                GroundPath,
                {},
                WriteRule::WhenUsed,
                AbsentRule::Clears,
                PresetRule::None,
                nullptr,
                nullptr,
                0,
                "--ground",
                "FILE[:cover|fit|tile]",
                "a picture as the ground",
                "a picture (bmp, rle, ico, cur, wmf, emf, png, jpg, gif, webp,\n"
                "tiff) as the ground instead of colour ①: scaled to cover the\n"
                "picture (default), to fit inside it, or tiled at its own size"},
    DesignField{"Effects",
                "GroundFit",
                GroundFitName,
                {},
                WriteRule::WhenUsed,
                AbsentRule::Clears,
                PresetRule::None,
                nullptr,
                nullptr,
                0,
                "",
                "",
                "",
                ""},
};

} // namespace

std::span<const DesignField> designFields()
{
    return kFields;
}

const DesignField *designField(std::string_view key)
{
    for (const DesignField &field : kFields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

int defaultValue(const DesignField &field)
{
    const Design defaults;
    if (field.number)
        return defaults.*field.number;
    if (field.check)
        return defaults.*field.check ? 1 : 0;
    return 0;
}

} // namespace glyfana
