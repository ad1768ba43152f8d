#pragma once

#include <QByteArray>

namespace glyfana::test {

// Fixes what the tests depend on in the environment, before any Qt object exists: the offscreen
// platform, the C.UTF-8 locale (whose interface language is Japanese) and a home folder of this
// process's own, so that nothing a test saves reaches the user's configuration. A run started to
// check how the language follows the locale (GLYFANA_EXPECTED_LANGUAGE set) keeps its locale
// variables. The returned folder (empty in a test program started by a test, which shares its
// parent's) is removed by removeTestHome.
QByteArray prepareTestEnvironment();
void removeTestHome(const QByteArray &home);

} // namespace glyfana::test
