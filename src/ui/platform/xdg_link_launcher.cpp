/*
 * Checks a link, passes it to the opener process and turns the way that process ends into a
 * shell-style number. open() blocks its caller but runs a local event loop, which ends on the
 * process finishing, on a failed start or on the timer. Other events are handled meanwhile, so
 * callers must expect their windows to change or close during the call.
 */
#include "ui/platform/xdg_link_launcher.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace glyfana {

bool isOpenableLink(const QString &target)
{
    // Strict mode rejects a malformed link, where the default mode would try to repair it.
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme();
    // QUrl gives the scheme in lower case, so HTTPS passes too. A web link needs a host, and a
    // bare "mailto:" fails for want of a path.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    return scheme == QLatin1String("mailto") && !url.path().isEmpty();
}

int xdgOpenResult(QProcess::ExitStatus status, int exitCode)
{
    if (status != QProcess::NormalExit) {
        return shell_result::kAssociationIncomplete;
    }
    switch (exitCode) {
    case 0:
        return shell_result::kSuccess;
    case 1: // the opener did not understand the link
    case 2: // what the link names does not exist
        return shell_result::kFileNotFound;
    case 3: // no program handles links of this kind
        return shell_result::kNoAssociation;
    default: // the handler was found but failed
        return shell_result::kAssociationIncomplete;
    }
}

XdgLinkLauncher::XdgLinkLauncher(QString givenProgram, int givenWaitMilliseconds)
    : program(std::move(givenProgram)), waitMilliseconds(givenWaitMilliseconds)
{
}

int XdgLinkLauncher::open(const QString &target)
{
    if (!isOpenableLink(target)) {
        return shell_result::kAccessDenied;
    }
    // Not parented: an opener still running when we stop waiting must outlive this call.
    auto *process = new QProcess;
    process->setProgram(program);
    // The link travels as a single argument with no shell between, and in encoded form: é becomes
    // %C3%A9.
    process->setArguments({QUrl(target, QUrl::StrictMode).toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    int result = shell_result::kSuccess;
    bool ended = false;
    // With loop as the context, both connections end when this call returns. A late finish
    // therefore can't write to result or ended, which are gone by then.
    QObject::connect(process, &QProcess::finished, &loop, [&](int exitCode, QProcess::ExitStatus status) {
        result = xdgOpenResult(status, exitCode);
        ended = true;
        loop.quit();
    });
    // Only a failed start needs handling here, as no finished signal follows it. After a crash
    // finished still comes and sets the result.
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            result = shell_result::kNoAssociation;
            ended = true;
            loop.quit();
        }
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    process->start();
    timer.start(waitMilliseconds);
    // A failed start may be reported inside start(). The quit() made then has no effect on a loop
    // not yet running, and exec() would sit out the full wait.
    if (!ended) {
        loop.exec();
    }
    // After a timeout the process is still running and result is still kSuccess. Destroying a
    // running QProcess kills it, so its deletion is tied to its own end instead.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
    } else {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    return result;
}

} // namespace glyfana
