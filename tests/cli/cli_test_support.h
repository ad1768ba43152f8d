#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace glyfana::testing {

struct RunResult
{
    int exitCode = -1;
    QByteArray standardError;
    QByteArray standardOutput;
};

// Runs the built glyfana-render with the arguments, standard input fed from input (closed when
// empty), and waits for it.
inline RunResult runRenderer(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(GLYFANA_RENDER_PATH), arguments);
    process.waitForStarted();
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError(), process.readAllStandardOutput()};
}

// Runs a shell command line with $R standing for the built glyfana-render.
inline RunResult runShell(const QString &commandLine, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("R"), QStringLiteral(GLYFANA_RENDER_PATH));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError(), process.readAllStandardOutput()};
}

} // namespace glyfana::testing
