#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace glyfana {

// Looks up an environment variable; an unset one and an empty one both give an empty string.
using EnvironmentLookup = std::function<QString(const char *name)>;

// Why the windows cannot start on this machine, or an empty string when they can as far as the
// environment tells: Qt's desktop platforms (X11 and Wayland) need a display, and Qt aborts
// without one. A platform chosen by QT_QPA_PLATFORM or "-platform" that needs no display
// (offscreen, a frame buffer, VNC) is left to Qt.
QString missingDisplayReason(const QStringList &arguments, const EnvironmentLookup &environment);

// The process's own environment.
QString processEnvironment(const char *name);

} // namespace glyfana
