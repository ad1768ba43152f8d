#pragma once

#include <QStringList>

class QCoreApplication;

namespace glyfana {

// The language the windows speak: Japanese, the language they are written in, or English.
enum class InterfaceLanguage
{
    Japanese,
    English,
};

// Japanese when the user's first language is Japanese or the plain C/POSIX locale; English for
// every other. uiLanguages is in the user's order of preference, as QLocale::uiLanguages() gives it.
InterfaceLanguage interfaceLanguageFor(const QStringList &uiLanguages);

// The language of the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads them).
InterfaceLanguage systemInterfaceLanguage();

// The compiled translation of the windows into a language, built into the program; empty for
// Japanese, which needs none.
QString interfaceTranslationFile(InterfaceLanguage language);

// Lets the windows and Qt's own dialogs and buttons speak the language. Returns false when a
// translation is missing; what is missing then stays in the windows' Japanese or Qt's English.
bool installInterfaceTranslations(QCoreApplication &app, InterfaceLanguage language);

} // namespace glyfana
