/*
 * The wider blur sets the reach, as both spread from the same coverage.
 */
#include "core/render/effects.h"

#include <algorithm>

namespace glyfana {

int LetteringEffects::reach() const
{
    return std::max(glow ? glow->radius : 0, softShadow);
}

} // namespace glyfana
