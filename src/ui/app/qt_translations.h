#pragma once

#include <QString>

class QCoreApplication;

namespace glyfana {

// The file of Qt's own texts in Japanese, from Qt's translations folder.
QString qtTranslationsFile();

// Lets Qt's own dialogs and buttons speak Japanese. Returns false, leaving Qt's English, when
// Qt's translations are not installed.
bool installQtTranslations(QCoreApplication &app);

} // namespace glyfana
