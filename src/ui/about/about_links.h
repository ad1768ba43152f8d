#pragma once

#include <QString>

namespace glyfana {

// What the About box shows and opens, fixed when the program is built.
QString aboutHomepage();
QString aboutMailAddress();
QString aboutNotice();

} // namespace glyfana
