#pragma once

#include <QIcon>

namespace glyfana {

// Image toolbar: a red outlined letter on the grey and white checks that stand for transparency.
QIcon pngExportIcon();

} // namespace glyfana
