#pragma once

#include "core/design/design_fields.h"
#include "core/render/effects.h"

#include <QString>

#include <optional>

namespace glyfana {

// The effects' fields, all in [Effects], each written only while its effect is on: Gradient2 …
// Gradient5 ("#RRGGBB,ANGLE", the slot's second colour and angle), Glow ("RADIUS,#RRGGBB"),
// SoftShadow ("RADIUS"), and, when the user keeps the ground picture in the file, Ground (its
// path, the bare name when it lies beside the settings file) and GroundFit (cover, fit or tile).

// "#RRGGBB" exactly, six hexadecimal digits in either case.
std::optional<Colour> hexColour(const QString &text);
QString hexColourText(Colour colour);
// cover, fit or tile.
std::optional<GroundFit> groundFitNamed(const QString &name);
QString groundFitName(GroundFit fit);

// Whether the field is one of the effects'.
bool isEffectField(const DesignField &field);

// The text an effect field writes: empty while its effect is off, which reads as off.
QString effectText(const DesignField &field, const LetteringEffects &effects, const QString &settingsPath);

// Takes an effect field's text into the effects. A value that does not read, or is out of its
// range, is no effect. A ground's relative path is taken from the settings file's folder, and its
// fit follows it in the table; its picture is not read here.
void takeEffectText(const DesignField &field, const QString &text, LetteringEffects &effects,
                    const QString &settingsPath);

} // namespace glyfana
