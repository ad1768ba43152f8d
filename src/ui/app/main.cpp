#include "core/picture/safe_file.h"
#include "ui/app/application.h"
#include "ui/app/command_line.h"
#include "ui/app/display_check.h"
#include "ui/app/interface_language.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help and version are answered before the application object exists, so that they need no
    // display; the files are read from what Qt leaves after taking its own options.
    const glyfana::CommandLine early = glyfana::parseCommandLine(arguments);
    if (early.action == glyfana::CommandLine::Action::Help ||
        early.action == glyfana::CommandLine::Action::Version)
        return glyfana::runPrintingActions(early);

    // Qt aborts with a long explanation when there is no display; one line says what to do instead.
    if (const QString reason = glyfana::missingDisplayReason(arguments, glyfana::processEnvironment);
        !reason.isEmpty()) {
        std::fprintf(stderr, "glyfana: no display: %s; glyfana-render draws without one\n",
                     reason.toLocal8Bit().constData());
        return 1;
    }

    // A save cut short by the end of the program leaves no hidden temporary file behind.
    glyfana::removeTemporaryFilesOnSignals();
    QApplication app(argc, argv);
    const glyfana::CommandLine commandLine = glyfana::parseCommandLine(QCoreApplication::arguments().mid(1));
    if (const int status = glyfana::runPrintingActions(commandLine); status >= 0)
        return status;
    // Lets the desktop match the windows to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("glyfana"));
    glyfana::installInterfaceTranslations(app, glyfana::systemInterfaceLanguage());
    glyfana::Application glyfana;
    glyfana.Main();
    glyfana.openStartFiles(commandLine.settingsFiles, commandLine.pictures);
    return app.exec();
}
