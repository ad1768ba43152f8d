#pragma once

#include "core/ini/settings_design.h"

namespace glyfana {

// The design as the settings window's controls hold it, everything but the text: one step of the
// window's undo history is a pair of these.
struct WindowDesign
{
    SettingsDesign settings;

    friend bool operator==(const WindowDesign &, const WindowDesign &) = default;
};

} // namespace glyfana
