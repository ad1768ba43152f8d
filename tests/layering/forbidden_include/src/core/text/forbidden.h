#pragma once

#include "core/render/colour.h"
#include "core/text/units.h"
