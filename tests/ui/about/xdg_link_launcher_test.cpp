/*
 * Checks the launcher that hands links to an external opener program. Two tables cover the parts
 * that need no process: which targets are accepted, and how the opener's end turns into a result
 * code. The remaining tests start a real shell script in a temporary folder in place of the opener
 * and look at the returned code and at the file in which the script noted its arguments. That
 * file's absence is how a test knows that nothing was started.
 */
#include "support/named_rows.h"
#include "ui/platform/xdg_link_launcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

struct LinkCase
{
    const char *name;
    const char16_t *target;
    bool openable;
};

class OpenableLink : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(OpenableLink, target_isAcceptedOnlyWhenWebOrMail)
{
    EXPECT_EQ(isOpenableLink(QString::fromUtf16(GetParam().target)), GetParam().openable);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OpenableLink,
    ::testing::Values(
        LinkCase{"https", u"https://glyfana.example.org/", true},
        LinkCase{"http_upperCaseScheme", u"HTTP://glyfana.example.org/x", true},
        LinkCase{"mailto", u"mailto:glyfana@example.org", true}, LinkCase{"mailtoEmpty", u"mailto:", false},
        LinkCase{"httpWithoutHost", u"http:///etc/passwd", false},
        LinkCase{"file", u"file:///etc/passwd", false}, LinkCase{"plainPath", u"/usr/bin/xterm", false},
        LinkCase{"option", u"--help", false}, LinkCase{"javascript", u"javascript:alert(1)", false},
        LinkCase{"spaceInside", u"https://glyfana.example.org/a b", false}, LinkCase{"empty", u"", false}),
    RowName());

struct ExitCase
{
    const char *name;
    QProcess::ExitStatus status;
    int exitCode;
    int result;
};

class XdgOpenResult : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(XdgOpenResult, openerEnd_mapsToShellResult)
{
    EXPECT_EQ(xdgOpenResult(GetParam().status, GetParam().exitCode), GetParam().result);
}

// The crashed row carries exit code 0, so the status has to be looked at before the code; judged
// by the code alone it would be a success. Codes 1 and 2 share one result.
INSTANTIATE_TEST_SUITE_P(
    Ends, XdgOpenResult,
    ::testing::Values(ExitCase{"success", QProcess::NormalExit, 0, shell_result::kSuccess},
                      ExitCase{"syntax", QProcess::NormalExit, 1, shell_result::kFileNotFound},
                      ExitCase{"fileNotFound", QProcess::NormalExit, 2, shell_result::kFileNotFound},
                      ExitCase{"noHandler", QProcess::NormalExit, 3, shell_result::kNoAssociation},
                      ExitCase{"actionFailed", QProcess::NormalExit, 4, shell_result::kAssociationIncomplete},
                      ExitCase{"crashed", QProcess::CrashExit, 0, shell_result::kAssociationIncomplete}),
    RowName());

// A stand-in opener: a script that records its arguments and ends as told.
class FakeOpener : public ::testing::Test
{
protected:
    // Writes the script and returns its path. Each call overwrites the same file, so a test can
    // use several bodies in turn but just one at a time.
    QString script(const QString &body)
    {
        const QString path = dir.filePath(QStringLiteral("opener"));
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script first writes the number of its arguments and then the first argument, one per
        // line, and after that runs the body. The output path is in single quotes and so must not
        // contain one itself.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '");
        file.write(argumentsPath().toUtf8());
        file.write("'\n");
        file.write(body.toUtf8());
        // Closing flushes the text and ends the write access; Linux refuses to execute a file that
        // is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString argumentsPath() const { return dir.filePath(QStringLiteral("arguments")); }
    QByteArray recordedArguments() const
    {
        QFile file(argumentsPath());
        // An empty result stands for a record that could not be opened, as when the script never
        // ran.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(FakeOpener, exitCodes_areTold_apart)
{
    const std::pair<int, int> rows[] = {{0, shell_result::kSuccess},
                                        {2, shell_result::kFileNotFound},
                                        {3, shell_result::kNoAssociation},
                                        {4, shell_result::kAssociationIncomplete}};
    for (const auto &[exitCode, expected] : rows) {
        XdgLinkLauncher launcher(script(QStringLiteral("exit %1\n").arg(exitCode)));
        EXPECT_EQ(launcher.open(QStringLiteral("https://glyfana.example.org/")), expected)
            << "exit " << exitCode;
    }
}

TEST_F(FakeOpener, target_arrivesAsOneArgument)
{
    XdgLinkLauncher launcher(script(QStringLiteral("exit 0\n")));
    EXPECT_EQ(launcher.open(QStringLiteral("https://glyfana.example.org/?a=1&b=$(touch%20x);c")),
              shell_result::kSuccess);
    // The leading 1 is the argument count. The characters &, $( ) and ; would split or change the
    // target if a shell had parsed it, so it must come back exactly as passed.
    EXPECT_EQ(recordedArguments(), QByteArray("1\nhttps://glyfana.example.org/?a=1&b=$(touch%20x);c\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}

TEST_F(FakeOpener, refusedTarget_startsNothing)
{
    XdgLinkLauncher launcher(script(QStringLiteral("exit 0\n")));
    EXPECT_EQ(launcher.open(QStringLiteral("file:///etc/passwd")), shell_result::kAccessDenied);
    // The script would create this file in its first command, whatever its body, so its absence
    // shows that the refusal came before any start.
    EXPECT_FALSE(QFile::exists(argumentsPath()));
}

TEST_F(FakeOpener, missingOpener_reportsNoAssociation)
{
    XdgLinkLauncher launcher(dir.filePath(QStringLiteral("no-such-opener")));
    EXPECT_EQ(launcher.open(QStringLiteral("mailto:glyfana@example.org")), shell_result::kNoAssociation);
}

TEST_F(FakeOpener, openerStillRunning_countsAsSuccess_andEventsKeepFlowing)
{
    // exec replaces the shell with sleep, so there is one process and not a shell waiting for a
    // child.
    XdgLinkLauncher launcher(script(QStringLiteral("exec sleep 5\n")), 300);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(launcher.open(QStringLiteral("https://glyfana.example.org/")), shell_result::kSuccess);
    // The opener sleeps for 5000 ms, so returning within 3000 ms means that open() did not wait
    // for its end.
    EXPECT_LT(clock.elapsed(), 3000);
    // The ticker fires every 20 ms only while events are processed; at least four ticks must
    // arrive during open().
    EXPECT_GT(ticks, 3) << "the wait must not block the event loop";
}

} // namespace
} // namespace glyfana
