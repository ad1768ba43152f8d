/*
 * Builds the starting design: a face that the font list offers, and colours copied from the
 * default type's preset for the fields marked as coming from it.
 */
#include "core/design/design.h"

#include "core/design/design_fields.h"

#include "core/render/presets.h"
#include "core/text/face_names.h"

namespace glyfana {

Design defaultDesign(const QStringList &fontList)
{
    Design design;
    design.FaceName = resolveFaceName(defaultFaceName(), fontList);
    // With no match the first listed face is used; with an empty list the unresolved name stays,
    // so FaceName is not left blank.
    if (design.FaceName.isEmpty())
        design.FaceName = fontList.isEmpty() ? defaultFaceName() : fontList.first();
    const ColourSet preset = applyPreset(design.Type, ColourSet{});
    for (const DesignField &field : designFields()) {
        if (field.preset == PresetRule::FromPreset)
            design.colours[static_cast<std::size_t>(field.slot)] =
                preset[static_cast<std::size_t>(field.slot)];
    }
    return design;
}

} // namespace glyfana
