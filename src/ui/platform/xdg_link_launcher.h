#pragma once

#include "ui/platform/link_launcher.h"

#include <QProcess>
#include <QString>

namespace glyfana {

// Results in the shell's terms that the desktop opener's outcomes are reported as.
namespace shell_result {
constexpr int kSuccess = 42;
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kAssociationIncomplete = 27;
constexpr int kNoAssociation = 31;
} // namespace shell_result

// Whether a target may be handed to the desktop: only web (http, https) and mailto: links, so a
// stored string can never choose a program to run.
bool isOpenableLink(const QString &target);

// The shell result for how the opener ended (an exit code is only meaningful on a normal exit).
int xdgOpenResult(QProcess::ExitStatus status, int exitCode);

// Opens links with xdg-open. It waits for the opener's verdict in a local event loop, so the
// windows keep painting; an opener still busy after the wait (some wait for the browser to close)
// is counted a success and left to finish on its own.
class XdgLinkLauncher : public LinkLauncher
{
public:
    explicit XdgLinkLauncher(QString program = QStringLiteral("xdg-open"), int waitMilliseconds = 3000);
    int open(const QString &target) override;

private:
    QString program;
    int waitMilliseconds;
};

} // namespace glyfana
