/*
 * Supplies the settings window's starting design and copies designs to and from an image design.
 * storeInImageDesign and settingsDesignOf mirror each other field by field, so a field added to
 * one belongs in the other too. The type is the exception: the image does not receive it, so the
 * way back takes it as an argument.
 */
#include "core/ini/settings_design.h"

#include "core/render/presets.h"
#include "core/text/face_names.h"

namespace glyfana {

SettingsDesign defaultSettingsDesign(const QStringList &fontList)
{
    SettingsDesign design;
    const QString windowsFace = QString::fromUtf16(u"ＭＳ Ｐゴシック");
    design.FaceName = resolveFaceName(windowsFace, fontList);
    // No match falls back to the first listed font, and an empty list leaves the Windows name
    // standing.
    if (design.FaceName.isEmpty())
        design.FaceName = fontList.isEmpty() ? windowsFace : fontList.first();
    design.colours = applyPreset(design.Type, ColourSet{});
    return design;
}

void storeInImageDesign(const SettingsDesign &design, ImageDesign &image)
{
    image.ImageSpec.FaceName = design.FaceName;
    image.ImageSpec.Size = static_cast<float>(design.Size);
    image.ImageSpec.Aspect = static_cast<std::int16_t>(design.Aspect);
    image.ImageSpec.Escape = static_cast<float>(design.Escape);
    image.ImageSpec.Bold = design.Bold;
    image.ImageSpec.Italic = design.Italic;
    image.ImageSpec.Underline = design.Underline;
    image.ImageSpec.StrikeOut = design.StrikeOut;
    image.ImageSpec.UpToDown = design.UpToDown;
    image.Bordering = design.Bordering;
    image.Solid = design.Solid;
    image.Rounded = design.Rounded;
    image.colours = design.colours;
    image.effects = design.effects;
}

SettingsDesign settingsDesignOf(const ImageDesign &image, int type)
{
    SettingsDesign design;
    design.FaceName = image.ImageSpec.FaceName;
    // The cast drops a fraction, so 50.7 comes back as 50; whole sizes survive the round trip.
    design.Size = static_cast<int>(image.ImageSpec.Size);
    design.Aspect = image.ImageSpec.Aspect;
    design.Escape = static_cast<int>(image.ImageSpec.Escape);
    design.Bold = image.ImageSpec.Bold;
    design.Italic = image.ImageSpec.Italic;
    design.Underline = image.ImageSpec.Underline;
    design.StrikeOut = image.ImageSpec.StrikeOut;
    design.UpToDown = image.ImageSpec.UpToDown;
    design.Bordering = image.Bordering;
    design.Solid = image.Solid;
    design.Rounded = image.Rounded;
    design.Type = type;
    design.colours = image.colours;
    design.effects = image.effects;
    return design;
}

} // namespace glyfana
