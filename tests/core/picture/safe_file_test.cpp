/*
 * Saves to and reads from real file system entries in temporary folders, then checks both the
 * reported result and what is left on disk. Two tables pair an entry built by make with a save
 * rule or with an expected read refusal, and skip a row where the entry can't be made. The fixture
 * tests follow a save through its stages: content goes to a hidden temporary, commit puts it under
 * its real name, and failure, dropping or a signal must leave no temporary behind. Tests that
 * raise signals or lower limits do so in a forked child, which keeps the test process as it was.
 * The last tests stream a BMP into a counting device.
 */
#include "core/picture/bmp_writer.h"
#include "core/picture/image_formats.h"
#include "core/picture/safe_file.h"
#include "support/file_helpers.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using testing::entriesOf;
using testing::local;
using testing::makeNullDevice;
using testing::readAll;
using testing::writeFile;

// The entries a save can meet, each made in the folder under the name "target".
enum class Made
{
    Nothing,
    Regular,
    LinkToRegular,
    LinkToFolder,
    LinkToFifo,
    DanglingLink,
    Folder,
    Fifo,
    Device,
    Socket
};

// Makes the entry; false (with the reason) where this machine does not allow it.
bool make(Made what, const QString &folder, QString &reason)
{
    const QString target = folder + QStringLiteral("/target");
    const QString other = folder + QStringLiteral("/other");
    switch (what) {
    case Made::Nothing:
        return true;
    case Made::Regular:
        writeFile(target, "old");
        return true;
    case Made::LinkToRegular:
        // A refused save must leave exactly this content, and the reading test expects its length
        // of 3 bytes through the link.
        writeFile(other, "old");
        // The link text is relative, so it is resolved from the folder holding the link and not
        // from the working directory.
        return ::symlink("other", local(target).constData()) == 0;
    case Made::LinkToFolder:
        QDir().mkpath(other);
        return ::symlink("other", local(target).constData()) == 0;
    case Made::LinkToFifo:
        return ::mkfifo(local(other).constData(), 0644) == 0 &&
               ::symlink("other", local(target).constData()) == 0;
    case Made::DanglingLink:
        return ::symlink("nowhere", local(target).constData()) == 0;
    case Made::Folder:
        return QDir().mkpath(target);
    case Made::Fifo:
        return ::mkfifo(local(target).constData(), 0644) == 0;
    case Made::Device:
        // Writing to it in place is harmless, replacing it is the fault.
        if (!makeNullDevice(target)) {
            reason = QStringLiteral("mknod is not allowed here: ") + qt_error_string(errno);
            return false;
        }
        return true;
    case Made::Socket: {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = local(target);
        // The path needs room for its closing zero too, so a path exactly as long as sun_path is
        // already too long. With a field of 108 bytes, 107 characters fit.
        if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
            reason = QStringLiteral("the folder's path is too long for a socket");
            ::close(socket);
            return false;
        }
        // The extra byte copies the terminating zero that QByteArray keeps after its data.
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()) + 1);
        // Binding is what creates the entry in the folder. It stays there after the descriptor is
        // closed, so the tests meet a socket nobody listens on.
        const bool bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(socket);
        return bound;
    }
    }
    return false;
}

// Gives the kind entryKind must report for what make built. A link to a folder and a dangling link
// share OtherLink, while links to a regular file and to a FIFO have kinds of their own. The switch
// has no default, so a compiler that warns about unhandled values can point out a new one; the
// return after it satisfies the non-void return type.
EntryKind kindOf(Made what)
{
    switch (what) {
    case Made::Nothing:
        return EntryKind::Absent;
    case Made::Regular:
        return EntryKind::RegularFile;
    case Made::LinkToRegular:
        return EntryKind::LinkToRegularFile;
    case Made::LinkToFifo:
        return EntryKind::LinkToFifo;
    case Made::LinkToFolder:
    case Made::DanglingLink:
        return EntryKind::OtherLink;
    case Made::Folder:
        return EntryKind::Folder;
    case Made::Fifo:
        return EntryKind::Fifo;
    case Made::Device:
        return EntryKind::CharacterDevice;
    case Made::Socket:
        return EntryKind::Socket;
    }
    return EntryKind::Absent;
}

struct RuleCase
{
    const char *name;
    Made target;
    SaveRule rule;
    // Whether the save must succeed. It also decides if a FIFO reader is started and which content
    // is expected afterwards.
    bool written;
};

class SaveRules : public ::testing::TestWithParam<RuleCase>
{
protected:
    // GoogleTest creates a new fixture object for each row, so each one starts with an empty
    // folder that is removed when the row ends.
    QTemporaryDir folder;
};

TEST_P(SaveRules, writesOrRefusesByTheEntryItMeets_refusedEntriesStayAsTheyWere)
{
    const RuleCase &row = GetParam();
    QString reason;
    if (!make(row.target, folder.path(), reason))
        GTEST_SKIP() << reason.toStdString();
    const QString target = folder.filePath(QStringLiteral("target"));
    // Confirms the starting point first; otherwise a wrongly built entry could make a refusal look
    // right for another reason.
    ASSERT_EQ(entryKind(target), kindOf(row.target));
    // Taken after make, so it includes "other" where a link needs it.
    const QStringList before = entriesOf(folder.path());

    // A FIFO written in place needs a reader, or opening it would wait for one.
    QByteArray fromFifo;
    std::thread reader;
    // The reader is started only where the save should write. For a refused FIFO no writer would
    // come, and the thread would wait in its open for good, as would the join.
    if ((row.target == Made::Fifo || row.target == Made::LinkToFifo) && row.written)
        reader = std::thread([&] { fromFifo = readAll(target); });
    const WriteResult written = saveBytes(target, row.rule, "new content");
    // The join has to come before fromFifo is read below, since the thread fills it. It also gives
    // the reader time to take the bytes up to the end of the stream.
    if (reader.joinable())
        reader.join();

    EXPECT_EQ(written.ok, row.written) << written.error.text().toStdString();
    EXPECT_EQ(written.error.isEmpty(), row.written);
    // Only a successful save to a free name may change the listing, by adding "target". A replaced
    // file keeps its name, so the list from before still holds.
    EXPECT_EQ(entriesOf(folder.path()),
              row.target == Made::Nothing && row.written ? QStringList{QStringLiteral("target")} : before)
        << "no temporary file is left, nothing else appears";
    switch (row.target) {
    case Made::Nothing:
    case Made::Regular:
        EXPECT_EQ(readAll(target), row.written ? QByteArray("new content") : QByteArray("old"));
        EXPECT_EQ(entryKind(target), EntryKind::RegularFile);
        break;
    case Made::LinkToRegular:
        // Checks the link and the file behind it separately: replacing the link itself would give
        // "target" the right content but leave "other" with the old.
        EXPECT_EQ(entryKind(target), EntryKind::LinkToRegularFile) << "the link stays a link";
        EXPECT_EQ(readAll(folder.filePath(QStringLiteral("other"))),
                  row.written ? QByteArray("new content") : QByteArray("old"));
        break;
    case Made::Fifo:
    case Made::LinkToFifo:
        // Without a reader thread fromFifo is still empty, which is also the expected value for a
        // refused row.
        EXPECT_EQ(fromFifo, row.written ? QByteArray("new content") : QByteArray());
        [[fallthrough]];
    default:
        EXPECT_EQ(entryKind(target), kindOf(row.target)) << "never renamed over";
        break;
    }
}

// The same entry appears under different rules to show where they part. A link to a regular file
// is written under RegularFilesOnly and StreamsAndDevices but refused under NewOrRegularOnly. A
// FIFO, a link to one and a device are written only under StreamsAndDevices. Folders and sockets
// are refused under the rules they are tried with, and a regular file is accepted under all three.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveRules,
    ::testing::Values(RuleCase{"windowNew", Made::Nothing, SaveRule::RegularFilesOnly, true},
                      RuleCase{"windowRegular", Made::Regular, SaveRule::RegularFilesOnly, true},
                      RuleCase{"windowLinkToRegular", Made::LinkToRegular, SaveRule::RegularFilesOnly, true},
                      RuleCase{"windowLinkToFolder", Made::LinkToFolder, SaveRule::RegularFilesOnly, false},
                      RuleCase{"windowDanglingLink", Made::DanglingLink, SaveRule::RegularFilesOnly, false},
                      RuleCase{"windowFolder", Made::Folder, SaveRule::RegularFilesOnly, false},
                      RuleCase{"windowFifoNeverWaitedOn", Made::Fifo, SaveRule::RegularFilesOnly, false},
                      RuleCase{"windowDevice", Made::Device, SaveRule::RegularFilesOnly, false},
                      RuleCase{"windowSocket", Made::Socket, SaveRule::RegularFilesOnly, false},
                      RuleCase{"singleRegular", Made::Regular, SaveRule::StreamsAndDevices, true},
                      RuleCase{"singleLinkToRegular", Made::LinkToRegular, SaveRule::StreamsAndDevices, true},
                      RuleCase{"singleFifoInPlace", Made::Fifo, SaveRule::StreamsAndDevices, true},
                      RuleCase{"windowLinkToFifo", Made::LinkToFifo, SaveRule::RegularFilesOnly, false},
                      RuleCase{"singleLinkToFifoInPlace", Made::LinkToFifo, SaveRule::StreamsAndDevices,
                               true},
                      RuleCase{"batchLinkToFifo", Made::LinkToFifo, SaveRule::NewOrRegularOnly, false},
                      RuleCase{"singleDeviceInPlace", Made::Device, SaveRule::StreamsAndDevices, true},
                      RuleCase{"singleFolder", Made::Folder, SaveRule::StreamsAndDevices, false},
                      RuleCase{"singleSocket", Made::Socket, SaveRule::StreamsAndDevices, false},
                      RuleCase{"singleLinkToFolder", Made::LinkToFolder, SaveRule::StreamsAndDevices, false},
                      RuleCase{"batchNew", Made::Nothing, SaveRule::NewOrRegularOnly, true},
                      RuleCase{"batchRegular", Made::Regular, SaveRule::NewOrRegularOnly, true},
                      RuleCase{"batchLinkToRegular", Made::LinkToRegular, SaveRule::NewOrRegularOnly, false},
                      RuleCase{"batchFifo", Made::Fifo, SaveRule::NewOrRegularOnly, false},
                      RuleCase{"batchDevice", Made::Device, SaveRule::NewOrRegularOnly, false}),
    RowName());

// What opening each kind of entry for reading finds; a FIFO or a device must be refused without
// being opened, or the test would wait on it.
struct ReadCase
{
    const char *name;
    Made target;
    ReadRefusal refusal;
};

class ReadingKinds : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadingKinds, onlyRegularFilesAreOpened)
{
    const ReadCase &row = GetParam();
    QTemporaryDir folder;
    QString reason;
    if (!make(row.target, folder.path(), reason))
        GTEST_SKIP() << reason.toStdString();
    const OpenedForReading opened = openRegularFileForReading(folder.filePath(QStringLiteral("target")));
    EXPECT_EQ(opened.refusal, row.refusal);
    // A descriptor is handed out exactly when there is no refusal; the caller then owns it and has
    // to close it.
    EXPECT_EQ(opened.descriptor >= 0, row.refusal == ReadRefusal::None);
    if (opened.descriptor >= 0) {
        EXPECT_EQ(opened.size, 3) << "the size of the file the link leads to";
        ::close(opened.descriptor);
    }
}

// Links are followed here, so the refusal describes what they lead to: a link to a folder reads as
// Folder, and a dangling one as Missing, just like no entry at all.
INSTANTIATE_TEST_SUITE_P(Table, ReadingKinds,
                         ::testing::Values(ReadCase{"nothing", Made::Nothing, ReadRefusal::Missing},
                                           ReadCase{"regular", Made::Regular, ReadRefusal::None},
                                           ReadCase{"linkToRegular", Made::LinkToRegular, ReadRefusal::None},
                                           ReadCase{"danglingLink", Made::DanglingLink, ReadRefusal::Missing},
                                           ReadCase{"folder", Made::Folder, ReadRefusal::Folder},
                                           ReadCase{"linkToFolder", Made::LinkToFolder, ReadRefusal::Folder},
                                           ReadCase{"fifo", Made::Fifo, ReadRefusal::NotRegularFile},
                                           ReadCase{"linkToFifo", Made::LinkToFifo,
                                                    ReadRefusal::NotRegularFile},
                                           ReadCase{"device", Made::Device, ReadRefusal::NotRegularFile},
                                           ReadCase{"socket", Made::Socket, ReadRefusal::NotRegularFile}),
                         RowName());

class SafeFile : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

// The producer callback looks at the folder in the middle of the save, when the new content has
// been written but not yet put in place. At that moment there must be two entries, and the target
// must still read "old".
TEST_F(SafeFile, contentGoesToAHiddenTemporaryBesideTheTarget)
{
    writeFile(path("picture.bmp"), "old");
    QStringList seen;
    QByteArray oldWhileWriting;
    const WriteResult written =
        saveFile(path("picture.bmp"), SaveRule::RegularFilesOnly, [&](QIODevice &out) {
            out.write("new");
            seen = entriesOf(folder.path());
            oldWhileWriting = readAll(path("picture.bmp"));
            // An empty string from the producer means success; a non-empty one is the reason for
            // its failure.
            return QString();
        });
    ASSERT_TRUE(written.ok) << written.error.text().toStdString();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.contains(QStringLiteral("picture.bmp")));
    // Two entries less the target leave one, the temporary. Its leading dot hides it, and the
    // target's name inside it shows where it belongs.
    seen.removeAll(QStringLiteral("picture.bmp"));
    EXPECT_TRUE(seen.first().startsWith(QStringLiteral(".picture.bmp."))) << seen.first().toStdString();
    EXPECT_EQ(oldWhileWriting, QByteArray("old"));
    EXPECT_EQ(readAll(path("picture.bmp")), QByteArray("new"));
}

TEST_F(SafeFile, producersOwnFailure_keepsTheOldFileAndLeavesNoTemporary)
{
    writeFile(path("a.png"), "old");
    // The producer has already written bytes when it reports failure, so the save has to discard
    // them. Its text must come back unchanged as the error.
    const WriteResult written = saveFile(path("a.png"), SaveRule::RegularFilesOnly, [](QIODevice &out) {
        out.write("partial");
        return QStringLiteral("the encoder gave up");
    });
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error.text(), QStringLiteral("the encoder gave up"));
    EXPECT_EQ(readAll(path("a.png")), QByteArray("old"));
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("a.png")});
}

TEST_F(SafeFile, fullDevice_namesTheSystemsReason)
{
    // /dev/full fails every write with ENOSPC, as a full disk does.
    const WriteResult bytes = saveBytes(QStringLiteral("/dev/full"), SaveRule::StreamsAndDevices, "x");
    EXPECT_FALSE(bytes.ok);
    EXPECT_EQ(bytes.error.text(), QStringLiteral("No space left on device"));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Each encoder reaches the device through its own code, so each is tried; the user should read
    // the system's reason and not an encoder's general message.
    for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Png, PictureFormat::Jpeg,
                                       PictureFormat::Webp, PictureFormat::Tiff}) {
        // Encoders such as WebP or TIFF may be separate Qt plugins, so a format absent on this
        // machine is passed over.
        if (!formatInstalled(format))
            continue;
        const WriteResult written = savePicture(picture, QStringLiteral("/dev/full"), format, kDefaultQuality,
                                                SaveRule::StreamsAndDevices);
        EXPECT_FALSE(written.ok) << formatName(format).toStdString();
        EXPECT_EQ(written.error.text(), QStringLiteral("No space left on device"))
            << formatName(format).toStdString();
    }
}

TEST_F(SafeFile, parentIsAFile_namesTheReason)
{
    // A regular file is used as if it were a folder, so the path below it can't be resolved and
    // the system answers ENOTDIR.
    writeFile(path("plain"), "x");
    const WriteResult written =
        saveBytes(path("plain") + QStringLiteral("/a.bmp"), SaveRule::RegularFilesOnly, "x");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error.text(), QStringLiteral("Not a directory"));
}

TEST_F(SafeFile, replacedFileKeepsItsPermissions_newFileFollowsTheUmask)
{
    writeFile(path("kept"), "old");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so permissions that
    // were not carried over would show.
    ASSERT_EQ(::chmod(local(path("kept")).constData(), 0640), 0);
    ASSERT_TRUE(saveBytes(path("kept"), SaveRule::RegularFilesOnly, "new").ok);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(local(path("kept")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // mask of 022 the new file must have 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(saveBytes(path("fresh"), SaveRule::RegularFilesOnly, "new").ok);
    ASSERT_EQ(::stat(local(path("fresh")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~static_cast<unsigned>(mask));
}

TEST_F(SafeFile, longestNameStillGetsItsTemporary)
{
    // 255 bytes is the usual limit for one name on Linux. A temporary that added its dot and
    // suffix to the whole name would exceed it, so the name has to be shortened for the temporary.
    const QString name(255, QLatin1Char('n'));
    ASSERT_TRUE(saveBytes(folder.filePath(name), SaveRule::RegularFilesOnly, "x").ok);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{name});
}

TEST_F(SafeFile, preparedFilesStayHiddenUntilCommitted_uncommittedAreRemoved)
{
    // first outlives the inner block and is committed after it, while dropped goes out of scope
    // uncommitted. Its destructor has to remove its own temporary and leave the other alone.
    PreparedFile first = prepareFile(path("1.bmp"), SaveRule::NewOrRegularOnly, [](QIODevice &out) {
        out.write("one");
        return QString();
    });
    {
        PreparedFile dropped = prepareFile(path("2.bmp"), SaveRule::NewOrRegularOnly, [](QIODevice &out) {
            out.write("two");
            return QString();
        });
        ASSERT_TRUE(dropped.prepared().ok);
        // The two entries are the two temporaries; neither final name exists before a commit.
        EXPECT_EQ(entriesOf(folder.path()).size(), 2);
        for (const QString &entry : entriesOf(folder.path()))
            EXPECT_TRUE(entry.startsWith(QLatin1Char('.'))) << entry.toStdString();
    }
    ASSERT_TRUE(first.commit().ok);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("1.bmp")});
    EXPECT_EQ(readAll(path("1.bmp")), QByteArray("one"));
}

TEST_F(SafeFile, replacingPreparedFiles_leaveNoDescriptorOpen_committedOrDropped)
{
    // The count takes in the descriptor opened for the listing itself and the dot entries. They
    // are the same in both calls, so only the comparison of two counts means something.
    const auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
    writeFile(path("a.bmp"), "old a");
    writeFile(path("b.bmp"), "old b");
    const auto before = openDescriptors();
    {
        // Growing the vector moves the PreparedFile objects, so a move has to hand over the
        // descriptor and the temporary without closing, removing or duplicating them.
        std::vector<PreparedFile> files;
        for (const char *name : {"a.bmp", "b.bmp"}) {
            files.push_back(prepareFile(path(name), SaveRule::NewOrRegularOnly, [](QIODevice &out) {
                out.write("new");
                return QString();
            }));
            ASSERT_TRUE(files.back().prepared().ok);
        }
        EXPECT_EQ(readAll(path("a.bmp")), QByteArray("old a"));
        ASSERT_TRUE(files.front().commit().ok);
        EXPECT_EQ(readAll(path("a.bmp")), QByteArray("new"));
        // Moves the uncommitted file out and destroys the emptied object first. That must not
        // touch what moved now owns; moved then cleans up at the end of the block, and b.bmp keeps
        // its old content.
        PreparedFile moved = std::move(files.back());
        files.pop_back();
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(readAll(path("b.bmp")), QByteArray("old b"));
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.bmp")}));
}

TEST_F(SafeFile, endedBySignalWhileWriting_leavesNoTemporary)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU}) {
        const QString target = path("signalled.bmp");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, also when the signal fails to end it. A normal exit or
        // return would run the fixture's cleanup in the child and could delete the folder the
        // parent still uses.
        if (child == 0) {
            removeTemporaryFilesOnSignals();
            saveFile(target, SaveRule::RegularFilesOnly, [signalNumber](QIODevice &out) {
                out.write("half a picture");
                ::raise(signalNumber);
                return QString();
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process must still die by the very signal it got, so that its parent sees the true
        // cause; cleaning up and then exiting normally would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "signal " << signalNumber;
        EXPECT_EQ(entriesOf(folder.path()), QStringList()) << "signal " << signalNumber;
    }
}

TEST_F(SafeFile, writePastTheFileSizeLimit_failsAndLeavesNoTemporary)
{
    const QString target = path("large.bmp");
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Passing the size limit raises SIGXFSZ, which ends a process by default. This call must
        // come before the write, and the test expects the child to survive and report EFBIG as an
        // ordinary error.
        removeTemporaryFilesOnSignals();
        // 100000 bytes against a limit of 4096 makes the write fail part of the way through. Only
        // the child is limited.
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const WriteResult result = saveBytes(target, SaveRule::RegularFilesOnly, QByteArray(100000, 'x'));
        const QByteArray reason = result.ok ? QByteArray("saved") : result.error.text().toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], reason.constData(), reason.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray reason;
    char buffer[256];
    // Reads until end of file, which comes only once each copy of the write end is closed. That is
    // why the parent closes its own copy first.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(QString::fromUtf8(reason), qt_error_string(EFBIG));
    EXPECT_EQ(entriesOf(folder.path()), QStringList());
}

// A device that takes only so many bytes and says how large its biggest write was.
class CountingDevice : public QIODevice
{
public:
    // Opens itself, since QIODevice refuses writes while closed.
    explicit CountingDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }
    qint64 largestWrite = 0;
    qint64 total = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A write that would pass the capacity is refused whole and not counted, so total never
        // goes above m_capacity.
        if (total + size > m_capacity) {
            setErrorString(QStringLiteral("the device is full"));
            return -1;
        }
        largestWrite = std::max(largestWrite, size);
        total += size;
        return size;
    }

private:
    qint64 m_capacity;
};

TEST(BmpStreaming, rowsGoOutInBlocks_noWholeFileHeld)
{
    QImage picture(2000, 1500, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The capacity of 1 GiB is far more than the picture needs, so only the size of the writes is
    // under test: 3,000,000 pixels must go out in pieces of at most 262144 bytes.
    CountingDevice device(1 << 30);
    EXPECT_EQ(writeBmp(picture, device), QString());
    EXPECT_EQ(device.total, encodeBmp(picture).size());
    EXPECT_LE(device.largestWrite, 256 * 1024) << "a block, not the whole " << device.total << " bytes";
}

TEST(BmpStreaming, failingDevice_givesItsReason)
{
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // 1000 bytes are too few for 100 by 100 pixels, so a write is refused and writeBmp must return
    // the device's own error string.
    CountingDevice device(1000);
    EXPECT_EQ(writeBmp(picture, device), QStringLiteral("the device is full"));
}

} // namespace
} // namespace glyfana
