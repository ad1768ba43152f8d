#pragma once

#include "cli/render_options.h"
#include "core/design/design_fields.h"
#include "core/render/effects.h"

#include <QString>

#include <optional>

namespace glyfana {

// Takes the value of an effect's option (--gradient, --glow, --soft-shadow, --ground) into the
// effects; a ground's picture is read at once.
std::optional<OptionError> parseEffectOption(const DesignField &field, const QString &option,
                                             const QString &value, LetteringEffects &effects);

// Reads the ground picture the effects name, unless it is read already; a picture that cannot be
// read is an error of status 1 for the option that named it (--ground or --settings).
std::optional<OptionError> readGroundPicture(LetteringEffects &effects, const QString &option);

} // namespace glyfana
