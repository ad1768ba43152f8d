#include "cli/english_messages.h"

#include <QCoreApplication>
#include <QTranslator>

#include <clocale>

namespace glyfana {

void useEnglishMessages(QCoreApplication &app)
{
    // The application set every category from the environment; the characters of arguments and
    // file names still follow it, only the wording of the C library's messages does not.
    std::setlocale(LC_MESSAGES, "C");
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/glyfana_en.qm")) ||
        !QCoreApplication::installTranslator(translator))
        delete translator;
}

} // namespace glyfana
