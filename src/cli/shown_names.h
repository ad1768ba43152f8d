#pragma once

#include <QString>

namespace glyfana {

// A file name as a message shows it: control characters and line separators escaped (\n, \t,
// \r, \xHH, \u{HHHH}), so that every message stays on its one line whatever the name holds.
QString shownName(const QString &name);

} // namespace glyfana
