#pragma once

#include <QString>

namespace glyfana {

// "Version major.minor[.revision]": minor with at least two digits, the revision only when it is
// not 0.
QString versionText(int major, int minor, int revision);

// The text for this build's version.
QString programVersionText();

} // namespace glyfana
