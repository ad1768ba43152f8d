#include "core/design/design.h"

#include "core/render/presets.h"
#include "core/text/face_names.h"

namespace glyfana {

Design defaultDesign(const QStringList &fontList)
{
    Design design;
    design.FaceName = resolveFaceName(defaultFaceName(), fontList);
    if (design.FaceName.isEmpty())
        design.FaceName = fontList.isEmpty() ? defaultFaceName() : fontList.first();
    design.colours = applyPreset(design.Type, ColourSet{});
    return design;
}

} // namespace glyfana
