#pragma once

#include "ui/platform/dialogs.h"
#include "ui/platform/link_launcher.h"
#include "ui/platform/message_boxes.h"

namespace glyfana {

// The outside effects the windows use, handed to them so tests can steer every one.
struct Platform
{
    Dialogs &dialogs;
    MessageBoxes &messages;
    LinkLauncher &links;
};

} // namespace glyfana
