#pragma once

#include <QString>
#include <QStringList>

namespace glyfana {

// What the program was asked to do by its arguments.
struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Refuse,
    };
    Action action = Action::Run;
    // Files given to open, in their order: settings files (".ini" in any case) and the pictures.
    QStringList settingsFiles;
    QStringList pictures;
    // For Refuse: the one line that says why.
    QString error;
};

// Reads the arguments after the program's name. "--" ends the options; everything else that is
// not an option is a file, made absolute against the working directory.
CommandLine parseCommandLine(const QStringList &arguments);

// The usage text "--help" prints.
QString helpText();

// "glyfana 1.0.1": the line "--version" prints.
QString versionLine();

// For the actions that only print: prints and returns the exit status; for Run, returns -1. Needs
// no display, so it runs before the application object exists.
int runPrintingActions(const CommandLine &commandLine);

} // namespace glyfana
