#include "ui/app/interface_language.h"

#include "ui/app/qt_translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace glyfana {

InterfaceLanguage interfaceLanguageFor(const QStringList &uiLanguages)
{
    // Qt names the C and POSIX locales "C"; with no language at all the locale is C as well.
    if (uiLanguages.isEmpty())
        return InterfaceLanguage::Japanese;
    const QString first = uiLanguages.first();
    if (first == QStringLiteral("C") || QLocale(first).language() == QLocale::Japanese)
        return InterfaceLanguage::Japanese;
    return InterfaceLanguage::English;
}

InterfaceLanguage systemInterfaceLanguage()
{
    return interfaceLanguageFor(QLocale::system().uiLanguages());
}

QString interfaceTranslationFile(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral(":/translations/glyfana_en.qm")
                                                  : QString();
}

bool installInterfaceTranslations(QCoreApplication &app, InterfaceLanguage language)
{
    // Qt's own texts are written in English, so only Japanese needs Qt's translation.
    if (language == InterfaceLanguage::Japanese)
        return installQtTranslations(app);
    auto *translator = new QTranslator(&app);
    if (!translator->load(interfaceTranslationFile(language)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace glyfana
