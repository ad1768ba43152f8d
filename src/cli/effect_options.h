#pragma once

#include "cli/render_options.h"
#include "core/render/effects.h"

#include <QString>

#include <optional>

namespace glyfana {

// --gradient, --glow, --soft-shadow and --ground.
bool isEffectOption(const QString &option);

// Takes one effect option's value into the effects; a ground's picture is read later, once.
std::optional<OptionError> parseEffectOption(const QString &option, const QString &value,
                                             LetteringEffects &effects);

// Reads the ground picture the effects name, unless it is read already; a picture that cannot be
// read is an error of status 1 for the option that named it (--ground or --settings).
std::optional<OptionError> readGroundPicture(LetteringEffects &effects, const QString &option);

} // namespace glyfana
