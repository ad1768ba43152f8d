#pragma once

#include <QString>

namespace glyfana {

// A control's caption as a screen reader should say it: without its access key and colon
// ("文字列(&C):" gives "文字列").
QString accessibleCaption(const QString &caption);

} // namespace glyfana
