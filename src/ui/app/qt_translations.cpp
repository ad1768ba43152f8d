/*
 * Loads the Japanese catalogue and hands it to the application, which, as the translator's parent,
 * keeps it alive.
 */
#include "ui/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace glyfana {

QString qtTranslationsFile()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
}

bool installQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(qtTranslationsFile()) || !QCoreApplication::installTranslator(translator)) {
        // Left alone, a failed translator would linger until app is destroyed.
        delete translator;
        return false;
    }
    return true;
}

} // namespace glyfana
