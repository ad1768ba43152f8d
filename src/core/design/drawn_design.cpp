/*
 * Copies a design field by field into the structures the drawing takes, leaving the design
 * unchanged and checking no ranges. The image conversion builds on the font conversion, while the
 * preview conversion reads the design directly. A new design field reaches these structures only
 * once it is copied here.
 */
#include "core/design/drawn_design.h"

#include <cstdint>

namespace glyfana {

FontSpec fontSpecOf(const Design &design)
{
    FontSpec font;
    font.FaceName = design.FaceName;
    font.Size = static_cast<float>(design.Size);
    // The cast keeps 16 bits, so Aspect must already lie within -32768 to 32767; 40000 would
    // become -25536.
    font.Aspect = static_cast<std::int16_t>(design.Aspect);
    font.Escape = static_cast<float>(design.Escape);
    font.Bold = design.Bold;
    font.Italic = design.Italic;
    font.Underline = design.Underline;
    font.StrikeOut = design.StrikeOut;
    font.UpToDown = design.UpToDown;
    return font;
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
    // The design's own Size, Aspect and Escape are not read here; the texts pass on unparsed, even
    // when empty or half typed.
    inputs.sizeText = sizeText;
    inputs.widthText = widthText;
    inputs.angleText = angleText;
    inputs.bold = design.Bold;
    inputs.italic = design.Italic;
    inputs.underline = design.Underline;
    inputs.strikeOut = design.StrikeOut;
    inputs.vertical = design.UpToDown;
    // Of the three results only this one carries Type; imageDesignOf hands over the colours
    // without it.
    inputs.decorationType = design.Type;
    inputs.bordering = design.Bordering;
    inputs.solid = design.Solid;
    inputs.colours = design.colours;
    inputs.rounded = design.Rounded;
    inputs.effects = design.effects;
    return inputs;
}

} // namespace glyfana
