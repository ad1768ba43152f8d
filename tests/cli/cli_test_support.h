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

// Runs the built glyfana-render with the arguments and waits for it.
inline RunResult runRenderer(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(GLYFANA_RENDER_PATH), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError(), process.readAllStandardOutput()};
}

} // namespace glyfana::testing
