/*
 * Builds the version text from three numbers; programVersionText feeds it the build's own.
 */
#include "ui/about/version_text.h"

namespace glyfana {

QString versionText(int major, int minor, int revision)
{
    // Minor is padded with a zero: 1, 0, 1 gives "Version 1.00.1".
    QString text = QStringLiteral("Version %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
    if (revision != 0) {
        text += QLatin1Char('.') + QString::number(revision);
    }
    return text;
}

QString programVersionText()
{
    return versionText(GLYFANA_VERSION_MAJOR, GLYFANA_VERSION_MINOR, GLYFANA_VERSION_PATCH);
}

} // namespace glyfana
