#include "core/render/effects.h"

#include <algorithm>

namespace glyfana {

bool LetteringEffects::drawsLettering() const
{
    return std::any_of(gradients.begin() + 1, gradients.end(), [](const auto &g) { return g.has_value(); }) ||
           (glow && glow->radius > 0) || softShadow > 0;
}

int LetteringEffects::reach() const
{
    return std::max(glow ? glow->radius : 0, softShadow);
}

} // namespace glyfana
