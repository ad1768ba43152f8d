/*
 * Runs the renderer as a process of its own on batches that meet trouble, and checks what is left
 * on the disk: targets that are not regular files, oversized input, failed writes, a full disk, a
 * signal, too little address space. A test writes a list into its temporary folder, starts the
 * program through batch, runRenderer or runShell, then judges the exit code, the lines on standard
 * error and the entries of the output folder. Several tests repeat a run with another number of
 * jobs, because the result must not depend on which worker finishes first.
 */
#include "cli_test_support.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// Each test has a temporary folder of its own, removed with the fixture, so no test sees another's
// pictures.
class BatchSafety : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    // Runs the file list into the folder out, which the caller need not have made. The caller
    // writes list first; input becomes the process's standard input.
    RunResult batch(const QStringList &more = {}, const QByteArray &input = {})
    {
        return runRenderer(
            QStringList{QStringLiteral("--batch"), path("list"), QStringLiteral("--out-dir"), path("out")} +
                more,
            input);
    }
    QTemporaryDir folder;
};

// What stands in the output folder under the name that the second line's picture needs.
enum class Entry
{
    LinkOutside,
    Fifo,
    Device,
    Folder
};

// The switch has no default, so a compiler that warns of unhandled enumerators points at a new
// one; Folder leaves it by break to reach the return that every path needs.
std::string entryName(Entry entry)
{
    switch (entry) {
    case Entry::LinkOutside:
        return "linkOutside";
    case Entry::Fifo:
        return "fifo";
    case Entry::Device:
        return "device";
    case Entry::Folder:
        break;
    }
    return "folder";
}

// BatchSafety is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class BatchEntries : public BatchSafety, public ::testing::WithParamInterface<Entry>
{
};

TEST_P(BatchEntries, anEntryThatIsNotARegularFile_stopsTheBatchBeforeItWrites)
{
    // ABC stands in the middle: a run that looked at each target only on reaching it would have
    // left First.bmp behind.
    writeFile(path("list"), "First\nABC\nLast\n");
    ASSERT_TRUE(QDir().mkpath(path("out")));
    writeFile(path("outside.bmp"), "outside");
    const QString entry = path("out/ABC.bmp");
    switch (GetParam()) {
    case Entry::LinkOutside:
        // A relative link is resolved from the folder it lies in, so this one leads out of the
        // output folder to outside.bmp.
        ASSERT_EQ(::symlink("../outside.bmp", local(entry).constData()), 0);
        break;
    case Entry::Fifo:
        ASSERT_EQ(::mkfifo(local(entry).constData(), 0644), 0);
        break;
    case Entry::Device:
        if (!makeNullDevice(entry))
            GTEST_SKIP() << "mknod is not allowed here: " << strerror(errno);
        break;
    case Entry::Folder:
        ASSERT_TRUE(QDir().mkpath(entry));
        break;
    }
    const RunResult run = batch();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(local(entry))) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count('\n'), 1);
    EXPECT_EQ(entriesOf(path("out")), QStringList{QStringLiteral("ABC.bmp")})
        << "nothing of the batch written";
    // A picture written through the link would have replaced these bytes.
    EXPECT_EQ(readAll(path("outside.bmp")), QByteArray("outside"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchEntries,
                         ::testing::Values(Entry::LinkOutside, Entry::Fifo, Entry::Device, Entry::Folder),
                         [](const auto &instance) { return entryName(instance.param); });

TEST_F(BatchSafety, batchFileThatIsNoRegularFile_exitOneAtOnceNoFolderMade)
{
    // No process writes to this fifo, so an ordinary blocking open for reading would wait for
    // ever.
    ASSERT_EQ(::mkfifo(local(path("fifo")).constData(), 0644), 0);
    QFile large(path("large"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte more than 16 MB, the smallest size over the limit; resize sets the length without
    // the test having to supply the bytes.
    ASSERT_TRUE(large.resize(16 * 1024 * 1024 + 1));
    large.close();
    // /dev/zero has no end, so a reader waiting for one would not return; the last source is a
    // folder.
    for (const QString &source : {QStringLiteral("/dev/zero"), path("fifo"), path("large"), folder.path()}) {
        const RunResult run =
            runRenderer({QStringLiteral("--batch"), source, QStringLiteral("--out-dir"), path("out")});
        EXPECT_EQ(run.exitCode, 1) << source.toStdString();
        EXPECT_TRUE(run.standardError.startsWith("glyfana-render: --batch: "))
            << run.standardError.toStdString();
        // The batch file is judged before the output folder is made, so a refusal leaves no empty
        // folder.
        EXPECT_FALSE(QFileInfo::exists(path("out"))) << source.toStdString();
    }
}

TEST_F(BatchSafety, standardInput_isCutOffAtTheBatchFilesLimit)
{
    // A pipe has no size to ask for beforehand, so the limit has to be kept while reading; this
    // input is one byte over it.
    const RunResult tooMuch = runRenderer(
        {QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--out-dir"), path("out")},
        QByteArray(16 * 1024 * 1024 + 1, 'a'));
    EXPECT_EQ(tooMuch.exitCode, 1);
    EXPECT_TRUE(tooMuch.standardError.contains("16 MB")) << tooMuch.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out")));

    // The same command with a short input succeeds, which shows that the size caused the refusal
    // above and not the reading from standard input.
    const RunResult read = runRenderer(
        {QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--out-dir"), path("out")}, "A\nB\n");
    ASSERT_EQ(read.exitCode, 0) << read.standardError.toStdString();
    EXPECT_EQ(entriesOf(path("out")), (QStringList{QStringLiteral("A.bmp"), QStringLiteral("B.bmp")}));
}

TEST_F(BatchSafety, escapes_lineBreakAndBackslash_namesFromTheDecodedText)
{
    // After C++ has read its own escapes, the file holds a single backslash before n, t and x and
    // two between back and slash. The program turns the first into a line break and the pair into
    // one backslash, and keeps the \t and \x it does not know as they are written.
    writeFile(path("list"), "two\\nlines\nback\\\\slash\nkept\\t\\x\n");
    const RunResult run =
        batch({QStringLiteral("--canvas"), QStringLiteral("fit"), QStringLiteral("--transparent")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // In a name the decoded line break becomes a space and a backslash an underscore, so kept\t\x
    // gives kept_t_x. The list stands in the sorted order of entriesOf, not in that of the lines.
    EXPECT_EQ(entriesOf(path("out")),
              (QStringList{QStringLiteral("back_slash.png"), QStringLiteral("kept_t_x.png"),
                           QStringLiteral("two lines.png")}));
    const std::pair<const char *, QString> alone[] = {{"two lines.png", QStringLiteral("two\nlines")},
                                                      {"back_slash.png", QStringLiteral("back\\slash")},
                                                      {"kept_t_x.png", QStringLiteral("kept\\t\\x")}};
    // Draws each text, decoded here by hand, in a run of its own; equal bytes show that the batch
    // drew the decoded text and not the line as written.
    for (const auto &[name, text] : alone) {
        const QString single = path("single.png");
        const RunResult one =
            runRenderer({QStringLiteral("--text"), text, QStringLiteral("--canvas"), QStringLiteral("fit"),
                         QStringLiteral("--transparent"), QStringLiteral("-o"), single});
        ASSERT_EQ(one.exitCode, 0) << one.standardError.toStdString();
        EXPECT_EQ(readAll(single), readAll(path("out/") + QString::fromUtf8(name))) << name;
    }
}

TEST_F(BatchSafety, fittedBatchPictures_eachTheSizeItsOwnLineNeeds)
{
    // One letter against six, set vertically: a canvas shared by the whole batch would make both
    // pictures equally high.
    writeFile(path("list"), "i\nWWWWWW\n");
    const RunResult run =
        batch({QStringLiteral("--canvas"), QStringLiteral("fit:0"), QStringLiteral("--vertical")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage narrow(path("out/i.bmp"));
    const QImage tall(path("out/WWWWWW.bmp"));
    EXPECT_LT(narrow.height(), tall.height());
    EXPECT_EQ(run.standardError, QByteArray()) << "fitted lettering is never cut";
}

// Takes names and contents together, so a renamed file changes the digest as much as a changed
// picture does. Two folders can be compared this way because entriesOf lists them in the same
// order.
QByteArray digestOf(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &name : entriesOf(folder)) {
        hash.addData(name.toUtf8());
        hash.addData(readAll(folder + QLatin1Char('/') + name));
    }
    return hash.result();
}

TEST_F(BatchSafety, severalJobs_sameFilesAndLinesAsOne)
{
    QByteArray list;
    for (int line = 0; line < 24; ++line)
        list += (line % 5 == 2 ? QByteArray("A very long line that the canvas cuts ") : QByteArray("L")) +
                QByteArray::number(line) + '\n';
    writeFile(path("list"), list);
    const QStringList design{QStringLiteral("--transparent"), QStringLiteral("--crop"), QStringLiteral("2")};
    const RunResult one =
        runRenderer(QStringList{QStringLiteral("--batch"), path("list"), QStringLiteral("--out-dir"),
                                path("one"), QStringLiteral("--jobs"), QStringLiteral("1")} +
                    design);
    ASSERT_EQ(one.exitCode, 0) << one.standardError.toStdString();
    // Gives the number of jobs in the form with an equals sign, so that spelling is covered as
    // well.
    const RunResult four =
        runRenderer(QStringList{QStringLiteral("--batch"), path("list"), QStringLiteral("--out-dir"),
                                path("four"), QStringLiteral("--jobs=4")} +
                    design);
    ASSERT_EQ(four.exitCode, 0) << four.standardError.toStdString();
    EXPECT_EQ(entriesOf(path("one")).size(), 24);
    EXPECT_EQ(digestOf(path("one")), digestOf(path("four")));
    EXPECT_EQ(one.standardError.count('\n'), 5) << one.standardError.toStdString();
    // Four workers may finish in any order; equal text means the warnings do not follow that
    // order.
    EXPECT_EQ(one.standardError, four.standardError) << "warnings in line order";
}

TEST_F(BatchSafety, batchOverAnEarlierOne_replacesEveryPictureWithNothingLeftBeside)
{
    QByteArray list;
    for (int line = 1; line <= 30; ++line)
        list += "Line " + QByteArray::number(line) + '\n';
    writeFile(path("list"), list);
    const QStringList design{QStringLiteral("--transparent"), QStringLiteral("--crop"), QStringLiteral("2"),
                             QStringLiteral("--jobs"), QStringLiteral("4")};
    ASSERT_EQ(batch(design).exitCode, 0);
    const QByteArray first = digestOf(path("out"));
    // With every picture overwritten by a stub, the digest can match again only if the second run
    // wrote them all; skipping files that exist would leave the stubs.
    for (const QString &entry : entriesOf(path("out")))
        writeFile(path("out/") + entry, "old");
    const RunResult again = batch(design);
    ASSERT_EQ(again.exitCode, 0) << again.standardError.toStdString();
    // entriesOf lists hidden names too, as the signal test below relies on, so a temporary left
    // behind would raise this count.
    EXPECT_EQ(entriesOf(path("out")).size(), 30);
    EXPECT_EQ(digestOf(path("out")), first) << "every picture replaced, no temporary left";
}

TEST_F(BatchSafety, failedWriteWithSeveralJobs_linesBeforeItCompleteNoneAfter)
{
    // A file-size limit makes the long line's picture fail to be written, as a full disk would.
    // Fitted pictures are all planned before any is drawn; cropped ones are drawn while planning.
    writeFile(path("list"), "A\nB\nC\nWWWWWWWWWWWWWWWWWWWW\nD\nE\nF\nG\n");
    for (const char *design : {"--canvas fit", "--crop 2"}) {
        // Takes away the pictures of the design before, which would otherwise pass for those of
        // this one.
        QDir(path("out")).removeRecursively();
        // Going over the file-size limit raises XFSZ, which would end the process. The empty trap
        // makes the shell ignore it, exec hands that on to the renderer, and the write fails with
        // an error the program can report.
        const RunResult run = runShell(
            QStringLiteral("ulimit -f 60; trap '' XFSZ; exec \"$R\" --batch list --out-dir out --jobs 4 ") +
                QString::fromLatin1(design),
            folder.path());
        EXPECT_EQ(run.exitCode, 1) << design;
        EXPECT_TRUE(run.standardError.contains("line 4")) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("File too large")) << run.standardError.toStdString();
        EXPECT_EQ(entriesOf(path("out")),
                  (QStringList{QStringLiteral("A.bmp"), QStringLiteral("B.bmp"), QStringLiteral("C.bmp")}))
            << design << ": no picture after the failing line, no temporary file left";
        // A picture that Qt can load is more than a name in the folder: the three lines before the
        // failure have to be written out.
        for (const char *name : {"out/A.bmp", "out/B.bmp", "out/C.bmp"})
            EXPECT_FALSE(QImage(path(name)).isNull()) << design << " " << name;
    }
}

TEST_F(BatchSafety, refusedLines_theFirstIsNamed_nothingWritten_noFolderLeft)
{
    // A zero-width space draws nothing, so a cropped picture of it is refused.
    QByteArray list;
    for (int line = 1; line <= 60; ++line)
        list += (line == 17 || line == 45 ? QByteArray("\xe2\x80\x8b") : "Line " + QByteArray::number(line)) +
                '\n';
    writeFile(path("list"), list);
    ASSERT_TRUE(QDir().mkpath(path("kept")));
    writeFile(path("kept/Line 1.png"), "old");
    for (const char *jobs : {"1", "6"}) {
        // out/deeper needs two new folders, and neither may remain; kept was there before and has
        // to stay with its file.
        for (const char *out : {"out/deeper", "kept"}) {
            const RunResult run =
                runRenderer({QStringLiteral("--batch"), path("list"), QStringLiteral("--out-dir"), path(out),
                             QStringLiteral("--transparent"), QStringLiteral("--crop"), QStringLiteral("2"),
                             QStringLiteral("--jobs"), QString::fromLatin1(jobs)});
            EXPECT_EQ(run.exitCode, 2) << jobs;
            EXPECT_TRUE(run.standardError.startsWith("glyfana-render: --batch: line 17: --crop: "))
                << run.standardError.toStdString();
            EXPECT_EQ(run.standardError.count('\n'), 1) << run.standardError.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(path("out"))) << jobs;
        EXPECT_EQ(entriesOf(path("kept")), QStringList{QStringLiteral("Line 1.png")}) << jobs;
        EXPECT_EQ(readAll(path("kept/Line 1.png")), QByteArray("old")) << jobs;
    }
}

TEST_F(BatchSafety, endedBySignal_leavesNoTemporaryBesideThePictures)
{
    QByteArray list;
    for (int line = 0; line < 40; ++line)
        list += "Line " + QByteArray::number(line) + '\n';
    // The plain type draws quickly, so most of the time goes to writing the large pictures.
    writeFile(path("list"), list);
    QProcess process;
    process.start(QStringLiteral(GLYFANA_RENDER_PATH),
                  {QStringLiteral("--batch"), path("list"), QStringLiteral("--out-dir"), path("out"),
                   QStringLiteral("--canvas"), QStringLiteral("3000x3000"), QStringLiteral("--type"),
                   QStringLiteral("5"), QStringLiteral("--jobs"), QStringLiteral("3")});
    ASSERT_TRUE(process.waitForStarted());
    // Ended while a picture is being written: its hidden temporary file is there.
    const auto writing = [&] {
        const QStringList entries = entriesOf(path("out"));
        return std::any_of(entries.begin(), entries.end(),
                           [](const QString &entry) { return entry.startsWith(QLatin1Char('.')); });
    };
    // No event loop runs here, so state would not change by itself; the wait of 1 ms lets QProcess
    // notice an end and keeps the loop from spinning.
    while (process.state() == QProcess::Running && !writing())
        process.waitForFinished(1);
    // A batch that had already ended would leave nothing to interrupt, and the checks below would
    // prove nothing.
    ASSERT_EQ(process.state(), QProcess::Running) << "the batch ended before it could be stopped";
    // On Unix this sends SIGTERM, which a program can catch, so the renderer has the chance to
    // remove its temporaries; a kill would not give it.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    // Qt reports CrashExit for a process that a signal ended. Cleaning up and then leaving with an
    // ordinary exit status would fail here.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    for (const QString &entry : entriesOf(path("out")))
        EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << entry.toStdString();
    EXPECT_LT(entriesOf(path("out")).size(), 40);
}

} // namespace

namespace {

// A batch that fills a 2 MB disk, in a mount namespace of its own: the pictures left, with their
// checksums, and what the run said.
struct FullDiskRun
{
    // Standard output of the script: the exit status, the names in the folder, then a checksum,
    // size and name for each picture.
    QByteArray files;
    // Standard error of the script, where the renderer's message about the full disk arrives.
    QByteArray said;
};

// The mount is private to the script's namespace and goes away with its last process, so each call
// starts with an empty disk and leaves nothing mounted for the tests after it.
FullDiskRun fillTheDisk(const QString &folder, int jobs)
{
    // The semicolon lets the listing follow a failed batch, and the status is printed before cd
    // can replace it. ls -A also names hidden files, so a temporary left behind makes the output
    // differ.
    const QString script =
        QStringLiteral(
            "unshare --mount --propagation private sh -c 'mkdir -p disk && "
            "mount -t tmpfs -o size=2m tmpfs disk && \"$R\" --batch list --out-dir disk/out --jobs %1; "
            "echo \"exit $?\"; cd disk/out && ls -A && cksum -- *'")
            .arg(jobs);
    const RunResult run = runShell(script, folder);
    return {run.standardOutput, run.standardError};
}

} // namespace

TEST_F(BatchSafety, fullDisk_leavesTheSameCompletePicturesWhateverTheWorkers)
{
    // Tries such a mount in a namespace thrown away at once; where that is forbidden, the runs
    // below would fail for a reason that has nothing to do with the renderer.
    if (runShell(QStringLiteral("unshare --mount --propagation private mount -t tmpfs tmpfs /mnt"),
                 folder.path())
            .exitCode != 0)
        GTEST_SKIP() << "this machine lets no test mount a small disk";
    QByteArray lines;
    for (int line = 0; line < 2000; ++line)
        lines += "Line " + QByteArray::number(line) + '\n';
    writeFile(path("list"), lines);
    const FullDiskRun one = fillTheDisk(folder.path(), 1);
    ASSERT_TRUE(one.said.contains("No space left on device")) << one.said.toStdString();
    // ls and cksum both end a line with the name, so a picture counts twice here. The two bounds
    // ask only that some pictures were written and that the disk was full well before the last.
    const qsizetype pictures = one.files.count(".bmp\n");
    ASSERT_GT(pictures, 0) << one.files.toStdString();
    ASSERT_LT(pictures, 2000);
    // The run with one worker is the measure: names, checksums, exit status and message have to be
    // the same however many workers were drawing when the space ran out.
    for (const int jobs : {4, 16, 32}) {
        const FullDiskRun many = fillTheDisk(folder.path(), jobs);
        EXPECT_EQ(many.files, one.files) << "--jobs " << jobs;
        EXPECT_EQ(many.said, one.said) << "--jobs " << jobs;
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, asked in an #if of its own because a
// preprocessor without it could not parse the call.
#define GLYFANA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(GLYFANA_ADDRESS_SANITIZER)
// GCC defines __SANITIZE_ADDRESS__ instead; the second half of the condition keeps the macro from
// being defined twice.
#define GLYFANA_ADDRESS_SANITIZER 1
#endif

// Under a limit on the address space (set in the shell's own child, by setrlimit), many workers
// asked for: the batch completes, or stops with one line and status 1, and never crashes.
class BatchUnderLimit : public BatchSafety, public ::testing::WithParamInterface<int>
{
};

TEST_P(BatchUnderLimit, manyWorkers_completeOrStopWithOneLine)
{
#ifdef GLYFANA_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves more address space than any such limit";
#endif
    QByteArray lines;
    for (int line = 0; line < 300; ++line)
        lines += "Line " + QByteArray::number(line) + '\n';
    writeFile(path("list"), lines);
    // exec puts the renderer in the shell's place, so a signal that ends it is not turned into an
    // ordinary shell status above 128 and the check for -1 can see it.
    const RunResult run = runShell(
        QStringLiteral("ulimit -v %1 && exec \"$R\" --batch list --out-dir out --jobs 64").arg(GetParam()),
        folder.path());
    ASSERT_NE(run.exitCode, -1) << "ended by a signal: " << run.standardError.toStdString();
    // Whether a limit leaves room for 64 workers depends on the machine, so either end is
    // accepted, but a success must have all 300 pictures.
    if (run.exitCode == 0) {
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files).size(), 300);
    } else {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError.count('\n'), 1) << run.standardError.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kilobytes, BatchUnderLimit, ::testing::Values(300000, 1000000, 4000000));

// Run as an unprivileged user (root writes into read-only files): a file the user could not open
// for writing stops the run before any picture is drawn or written, with the system's reason.
struct UnwritableCase
{
    const char *name;
    const char *command; // in a folder holding "list" (lines A, B, C) and out/B.bmp, read-only
    // What standard error must contain: the target as the command line names it, followed by the
    // system's reason.
    const char *message;
};

class UnwritableTargets : public BatchSafety, public ::testing::WithParamInterface<UnwritableCase>
{
};

TEST_P(UnwritableTargets, refusedBeforeAnythingIsWritten_withTheReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's read-only file needs root";
    writeFile(path("list"), "A\nB\nC\n");
    ASSERT_TRUE(QDir().mkpath(path("out")));
    writeFile(path("out/B.bmp"), "old");
    // Only the middle target is read-only. A.bmp could be written, so a run that met the trouble
    // only at line B would leave it behind.
    ASSERT_EQ(::chmod(QFile::encodeName(path("out/B.bmp")).constData(), 0444), 0);
    // Both folders are open to everybody, so another user could replace B.bmp by renaming a new
    // file over it. The refusal therefore has to come from looking at the file's own mode.
    for (const char *open : {"", "out"})
        ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath(QString::fromLatin1(open))).constData(), 0777),
                  0);
    // setpriv gives up root's user, group and supplementary groups before the renderer starts; as
    // root it could write to the file whatever its mode.
    const RunResult run =
        runShell(QStringLiteral("exec setpriv --reuid=65534 --regid=65534 --clear-groups ") +
                     QString::fromUtf8(GetParam().command),
                 folder.path());
    EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains(GetParam().message)) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count('\n'), 1) << run.standardError.toStdString();
    EXPECT_EQ(entriesOf(path("out")), QStringList{QStringLiteral("B.bmp")});
    EXPECT_EQ(readAll(path("out/B.bmp")), QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableTargets,
                         ::testing::Values(UnwritableCase{"batch", "\"$R\" --batch list --out-dir out",
                                                          "out/B.bmp cannot be written: Permission denied"},
                                           UnwritableCase{
                                               "single", "\"$R\" --text B -o out/B.bmp",
                                               "-o: out/B.bmp cannot be written: Permission denied"}),
                         RowName());
