#include "core/design/drawn_design.h"

#include <cstdint>

namespace glyfana {

FontSpec fontSpecOf(const Design &design)
{
    FontSpec spec;
    spec.FaceName = design.FaceName;
    spec.Size = static_cast<float>(design.Size);
    spec.Aspect = static_cast<std::int16_t>(design.Aspect);
    spec.Escape = static_cast<float>(design.Escape);
    spec.Bold = design.Bold;
    spec.Italic = design.Italic;
    spec.Underline = design.Underline;
    spec.StrikeOut = design.StrikeOut;
    spec.UpToDown = design.UpToDown;
    return spec;
}

ImageDesign imageDesignOf(const Design &design, const QString &text)
{
    ImageDesign image;
    image.ImageSpec = fontSpecOf(design);
    image.ImageText = text;
    image.Bordering = design.Bordering;
    image.Solid = design.Solid;
    image.Rounded = design.Rounded;
    image.colours = design.colours;
    image.effects = design.effects;
    return image;
}

PreviewInputs previewInputsOf(const Design &design, const QString &sizeText, const QString &widthText,
                              const QString &angleText)
{
    PreviewInputs inputs;
    inputs.face = design.FaceName;
    inputs.sizeText = sizeText;
    inputs.widthText = widthText;
    inputs.angleText = angleText;
    inputs.bold = design.Bold;
    inputs.italic = design.Italic;
    inputs.underline = design.Underline;
    inputs.strikeOut = design.StrikeOut;
    inputs.vertical = design.UpToDown;
    inputs.decorationType = design.Type;
    inputs.bordering = design.Bordering;
    inputs.solid = design.Solid;
    inputs.colours = design.colours;
    inputs.rounded = design.Rounded;
    inputs.effects = design.effects;
    return inputs;
}

} // namespace glyfana
