#include "cli_test_support.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a run with some of its streams on a pseudo-terminal left there and elsewhere.
struct TerminalRun
{
    int exitCode = -1;
    QByteArray terminal;      // what the program wrote to the terminal
    QByteArray standardError; // stderr, when it went to a pipe
};

enum class OnTerminal
{
    StandardOutput,
    StandardError,
};

QByteArray readUntilClosed(int descriptor)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, got);
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return bytes; // end of file, or EIO once the last writer of the terminal is gone
    }
}

TerminalRun runOnTerminal(const QStringList &arguments, OnTerminal which)
{
    std::vector<std::string> words{GLYFANA_RENDER_PATH};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return {};
    int errorPipe[2];
    if (::pipe(errorPipe) != 0)
        return {};
    const int devNull = ::open("/dev/null", O_RDWR);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(which == OnTerminal::StandardOutput ? slave : devNull, STDOUT_FILENO);
        ::dup2(which == OnTerminal::StandardError ? slave : errorPipe[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    ::close(devNull);
    ::close(errorPipe[1]);
    TerminalRun run;
    run.standardError = readUntilClosed(errorPipe[0]);
    run.terminal = readUntilClosed(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    ::close(errorPipe[0]);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class TerminalOutputNames : public ::testing::TestWithParam<const char *>
{
};

TEST_P(TerminalOutputNames, pictureForATerminal_isRefusedWithExitTwo)
{
    const TerminalRun run = runOnTerminal({QStringLiteral("--text"), QStringLiteral("A"),
                                           QStringLiteral("-o"), QString::fromLatin1(GetParam())},
                                          OnTerminal::StandardOutput);
    EXPECT_EQ(run.exitCode, 2) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.startsWith("glyfana-render: -o: ")) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("is a terminal")) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count('\n'), 1) << run.standardError.toStdString();
    EXPECT_EQ(run.terminal, QByteArray()) << "no picture bytes on the terminal";
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalOutputNames,
                         ::testing::Values("-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"),
                         [](const auto &instance) {
                             std::string name;
                             for (const char c : std::string(instance.param))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(TerminalOutput, pictureToAFileWhileStdoutIsATerminal_isWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.png"));
    const TerminalRun run =
        runOnTerminal({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("-o"), path},
                      OnTerminal::StandardOutput);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(glyfana::testing::readAll(path).startsWith("\x89PNG"));
}

class BatchOnTerminal : public ::testing::Test
{
protected:
    TerminalRun runBatch(const QByteArray &lines, const QStringList &more = {})
    {
        const QString list = folder.filePath(QStringLiteral("lines.txt"));
        glyfana::testing::writeFile(list, lines);
        return runOnTerminal(QStringList{QStringLiteral("--batch"), list, QStringLiteral("--out-dir"),
                                         folder.filePath(QStringLiteral("out")), QStringLiteral("--jobs"),
                                         QStringLiteral("2")} +
                                 more,
                             OnTerminal::StandardError);
    }

    QTemporaryDir folder;
};

TEST_F(BatchOnTerminal, progressIsOneLineRedrawnInPlace_thenASummary)
{
    const TerminalRun run = runBatch("A\nB\nC\nD\nE\n");
    ASSERT_EQ(run.exitCode, 0) << run.terminal.toStdString();
    const QString shown = QString::fromUtf8(run.terminal);
    // The terminal turns the one line end into CR LF; every other line start is a return.
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\r\x1b[K5/5 pictures"))) << shown.toStdString();
    const QString summary = shown.section(QStringLiteral("\r\x1b[K"), -1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^5 pictures in \\d+\\.\\d s\\r\\n$")).match(summary).hasMatch())
        << summary.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("A.bmp"))) << "no line per picture";
}

TEST_F(BatchOnTerminal, warningsInterruptTheLine_andAreCounted)
{
    const TerminalRun run = runBatch("Summer Trip\nA\nWinter Holidays\n");
    ASSERT_EQ(run.exitCode, 0) << run.terminal.toStdString();
    const QString shown = QString::fromUtf8(run.terminal);
    EXPECT_EQ(shown.count(QStringLiteral("glyfana-render: warning: ")), 2) << shown.toStdString();
    // Each warning starts a line: the first one of the run, or one the progress line was cleared from.
    const QString warning = QStringLiteral("glyfana-render: warning: ");
    EXPECT_EQ(shown.count(QStringLiteral("\x1b[K") + warning) + (shown.startsWith(warning) ? 1 : 0), 2)
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" s, 2 warnings\r\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("3 pictures in "))) << shown.toStdString();
}

TEST_F(BatchOnTerminal, quiet_leavesTheTerminalEmpty)
{
    const TerminalRun run = runBatch(
        "Summer Trip\nA\n", {QStringLiteral("--size"), QStringLiteral("72"), QStringLiteral("--quiet")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.terminal, QByteArray());
    EXPECT_EQ(glyfana::testing::entriesOf(folder.filePath(QStringLiteral("out"))).size(), 2);
}

} // namespace
