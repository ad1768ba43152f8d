/*
 * Predicts from the arguments and the environment whether Qt would lack a display, before Qt
 * itself is started. chosenPlatforms works out the platform list, and missingDisplayReason holds
 * it against DISPLAY and WAYLAND_DISPLAY. The lookup is passed in, so a caller can supply an
 * environment of its own.
 */
#include "ui/app/display_check.h"

namespace glyfana {

namespace {

bool isWayland(const QString &platform)
{
    return platform.startsWith(QLatin1String("wayland"));
}

bool isX11(const QString &platform)
{
    return platform == QLatin1String("xcb");
}

// The platforms Qt will try, in its order: "-platform NAME" wins over QT_QPA_PLATFORM, which may
// list several separated by ";"; a platform's own options follow its name after ":".
QStringList chosenPlatforms(const QStringList &arguments, const EnvironmentLookup &environment)
{
    QString chosen;
    // The last option with a value wins, as later matches overwrite earlier ones; an option at the
    // very end has no value and is passed over.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            chosen = arguments[i + 1];
    }
    if (chosen.isEmpty())
        chosen = environment("QT_QPA_PLATFORM");
    QStringList platforms;
    for (const QString &entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << entry.section(QLatin1Char(':'), 0, 0).trimmed();
    return platforms;
}

} // namespace

QString missingDisplayReason(const QStringList &arguments, const EnvironmentLookup &environment)
{
    const QStringList platforms = chosenPlatforms(arguments, environment);
    const bool x11Display = !environment("DISPLAY").isEmpty();
    const bool waylandDisplay = !environment("WAYLAND_DISPLAY").isEmpty();
    if (platforms.isEmpty()) {
        if (x11Display || waylandDisplay)
            return {};
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // One usable entry is enough: with "wayland;xcb" and DISPLAY alone set, the first entry fails
    // both tests and the second returns an empty reason.
    for (const QString &platform : platforms) {
        if (!isX11(platform) && !isWayland(platform))
            return {};
        if ((isX11(platform) && x11Display) || (isWayland(platform) && waylandDisplay))
            return {};
    }
    return QStringLiteral("the platform %1 needs %2, which is not set")
        .arg(platforms.join(QLatin1Char(';')),
             isX11(platforms.constFirst()) ? QStringLiteral("DISPLAY") : QStringLiteral("WAYLAND_DISPLAY"));
}

QString processEnvironment(const char *name)
{
    return qEnvironmentVariable(name);
}

} // namespace glyfana
