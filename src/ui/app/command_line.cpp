/*
 * Sorts the arguments into an action and two file lists, and carries out the actions that only
 * print. main parses twice: the early pass acts only on help and version, because Qt has not yet
 * taken its own options and they would be refused here. The second pass acts on a refusal too, and
 * runPrintingActions then gives an exit status, or -1 to carry on.
 */
#include "ui/app/command_line.h"

#include "ui/common/file_drop.h"

#include <QFileInfo>

#include <cstdio>

namespace glyfana {

namespace {

void print(FILE *stream, const QString &text)
{
    // The length is taken after conversion, since a character outside ASCII may need several
    // bytes.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine commandLine;
    bool options = true;
    for (const QString &argument : arguments) {
        // Only the first "--" is dropped; a second one is taken as a file name.
        if (options && argument == QStringLiteral("--")) {
            options = false;
            continue;
        }
        // The first deciding option wins and files gathered so far are dropped: "--help --foo"
        // prints the help, "--foo --help" is refused.
        if (options && argument == QStringLiteral("--help"))
            return {CommandLine::Action::Help, {}, {}, {}};
        if (options && argument == QStringLiteral("--version"))
            return {CommandLine::Action::Version, {}, {}, {}};
        // A lone "-" passes as a file name, and so does "-a.png" once "--" has been seen.
        if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return {CommandLine::Action::Refuse,
                    {},
                    {},
                    QStringLiteral("glyfana: unknown option %1 (try --help)").arg(argument)};
        }
        const QString path = QFileInfo(argument).absoluteFilePath();
        (isSettingsFileName(path) ? commandLine.settingsFiles : commandLine.pictures) << path;
    }
    return commandLine;
}

QString helpText()
{
    return QStringLiteral("Usage: glyfana [FILE...]\n"
                          "Designs decorated lettering in a window.\n"
                          "\n"
                          "Settings files (.ini) given are read in their order, the last one winning;\n"
                          "the first picture opens in the shared image window, each further one in\n"
                          "an image window of its own.\n"
                          "\n"
                          "  --help     print this text and exit\n"
                          "  --version  print the version and exit\n");
}

QString versionLine()
{
    // Minor is not padded here, unlike in versionText: 1, 0, 1 gives "glyfana 1.0.1".
    return QStringLiteral("glyfana %1.%2.%3\n")
        .arg(GLYFANA_VERSION_MAJOR)
        .arg(GLYFANA_VERSION_MINOR)
        .arg(GLYFANA_VERSION_PATCH);
}

int runPrintingActions(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        print(stdout, helpText());
        return 0;
    case CommandLine::Action::Version:
        print(stdout, versionLine());
        return 0;
    case CommandLine::Action::Refuse:
        print(stderr, commandLine.error + QLatin1Char('\n'));
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    // Negative, so that main's test for a status of 0 or more lets the program start.
    return -1;
}

} // namespace glyfana
