#include "core/picture/safe_file.h"

#include "core/picture/ending_signals.h"
#include "core/picture/in_place_save.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace glyfana {

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

// A device over a file descriptor that reports the system's own reason when a write fails.
class DescriptorDevice : public QIODevice
{
public:
    DescriptorDevice(int descriptor, bool seekable) : m_descriptor(descriptor), m_seekable(seekable)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return !m_seekable; }
    bool seek(qint64 position) override
    {
        if (!m_seekable || !QIODevice::seek(position))
            return false;
        if (::lseek(m_descriptor, position, SEEK_SET) < 0) {
            fail(errno);
            return false;
        }
        return true;
    }
    qint64 size() const override
    {
        struct stat status
        {
        };
        return m_seekable && ::fstat(m_descriptor, &status) == 0 ? qint64(status.st_size) : 0;
    }
    int failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // After the first failure the rest is taken and dropped: the encoders then finish quietly
    // (libpng would print its own words on a short write) and the failure is reported once.
    qint64 writeData(const char *data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size && m_failure == 0) {
            const ssize_t written = ::write(m_descriptor, data + done, static_cast<size_t>(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(written < 0 ? errno : ENOSPC);
            else
                done += written;
        }
        return size;
    }

private:
    void fail(int error)
    {
        if (m_failure == 0)
            m_failure = error;
        setErrorString(systemReason(error));
    }

    int m_descriptor;
    bool m_seekable;
    int m_failure = 0;
};

// The live temporary files, kept where a signal handler can read them without locking: a slot's
// path is complete before its flag is set, and the flag is cleared before the slot is reused.
constexpr int kTemporarySlots = 256;
struct TemporarySlot
{
    std::atomic<bool> live{false};
    std::atomic<bool> taken{false};
    char path[PATH_MAX] = {};
};
std::array<TemporarySlot, kTemporarySlots> temporarySlots;

int rememberTemporary(const QByteArray &path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < kTemporarySlots; ++slot) {
        bool expected = false;
        if (temporarySlots[static_cast<size_t>(slot)].taken.compare_exchange_strong(expected, true)) {
            TemporarySlot &entry = temporarySlots[static_cast<size_t>(slot)];
            std::memcpy(entry.path, path.constData(), static_cast<size_t>(path.size()) + 1);
            entry.live.store(true, std::memory_order_release);
            return slot;
        }
    }
    return -1;
}

void forgetTemporary(int slot)
{
    if (slot < 0)
        return;
    TemporarySlot &entry = temporarySlots[static_cast<size_t>(slot)];
    entry.live.store(false, std::memory_order_release);
    entry.taken.store(false, std::memory_order_release);
}

// Other threads go on while the handler runs. Once ending is set no temporary file is begun, and
// the handler waits for those being made (with the signals held off on their threads) so that
// each one is in the registry when it is removed.
std::atomic<bool> ending{false};
std::atomic<int> beingMade{0};

extern "C" void removeTemporariesAndEnd(int signalNumber)
{
    ending.store(true);
    while (beingMade.load() > 0) {
    }
    undoOverwritesForEnding();
    for (TemporarySlot &entry : temporarySlots) {
        if (entry.live.load(std::memory_order_acquire))
            ::unlink(entry.path);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Creates the temporary file under a registered name, or fails with errno set.
int createTemporary(const QByteArray &prefix, QByteArray &name, int &slot)
{
    sigset_t ends;
    sigemptyset(&ends);
    for (const int signalNumber : kEndingSignals)
        sigaddset(&ends, signalNumber);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &ends, &before);
    beingMade.fetch_add(1);
    int descriptor = -1;
    int error = 0;
    for (int attempt = 0; descriptor < 0 && !ending.load() && attempt < 100; ++attempt) {
        name = prefix + QByteArray::number(QRandomGenerator::global()->generate() % 0x1000000, 36);
        slot = rememberTemporary(name);
        descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        error = errno;
        if (descriptor < 0) {
            forgetTemporary(std::exchange(slot, -1));
            if (error != EEXIST)
                break;
        }
    }
    if (descriptor < 0 && error == 0)
        error = EINTR;
    beingMade.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return descriptor;
}

constexpr int kNotedDescriptors = 1024;
std::bitset<kNotedDescriptors> inheritedDescriptors;
std::atomic<bool> descriptorsNoted{false};

bool inherited(int descriptor)
{
    if (::fcntl(descriptor, F_GETFL) < 0)
        return false;
    if (!descriptorsNoted.load())
        return true;
    return descriptor < kNotedDescriptors && inheritedDescriptors.test(static_cast<size_t>(descriptor));
}

// Files this process makes get the mode a plain creation would give them. The mask is read from
// /proc where it can be: setting it to read it back would change it for a moment for every thread.
mode_t creationMode()
{
    static const mode_t mode = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                bool ok = false;
                const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
                if (ok)
                    return static_cast<mode_t>(0666 & ~mask);
            }
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

std::optional<int> openStreamDescriptor(const QString &path)
{
    if (path == QStringLiteral("-") || path == QStringLiteral("/dev/stdout"))
        return 1;
    if (path == QStringLiteral("/dev/stderr"))
        return 2;
    static const QRegularExpression pattern(QStringLiteral("^(?:/dev/fd|/proc/self/fd)/(\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (match.hasMatch())
        return match.captured(1).toInt();
    return std::nullopt;
}

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::RegularFile;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISCHR(mode))
        return EntryKind::CharacterDevice;
    if (S_ISFIFO(mode))
        return EntryKind::Fifo;
    if (S_ISSOCK(mode))
        return EntryKind::Socket;
    return EntryKind::BlockDevice;
}

WriteResult produceInto(int descriptor, bool seekable, const ContentProducer &produce, bool producerSeeks)
{
    DescriptorDevice device(descriptor, seekable);
    QString reason;
    if (producerSeeks && !seekable) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        reason = produce(buffer);
        if (reason.isEmpty())
            device.write(bytes);
    } else {
        reason = produce(device);
    }
    if (device.failure() != 0)
        return {false, systemReason(device.failure())};
    if (!reason.isEmpty())
        return {false, reason};
    return {true, {}};
}

// Writes into the open stream or device where it stands.
WriteResult writeInPlace(const QString &path, EntryKind kind, const ContentProducer &produce,
                         bool producerSeeks)
{
    int descriptor = -1;
    bool own = false;
    if (kind == EntryKind::OpenStream) {
        descriptor = *openStreamDescriptor(path);
        if (!inherited(descriptor))
            return {false, systemReason(EBADF)};
    } else {
        do
            descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
            return {false, systemReason(errno)};
        own = true;
    }
    WriteResult result = produceInto(descriptor, false, produce, producerSeeks);
    if (own && ::close(descriptor) != 0 && result.ok)
        result = {false, systemReason(errno)};
    return result;
}

// The hidden temporary's name up to its random part: a dot, the target's name cut to leave room.
QByteArray temporaryPrefix(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    QByteArray name = target.mid(slash + 1);
    constexpr qsizetype kRoom = NAME_MAX - 1 - 6;
    if (name.size() > kRoom) {
        qsizetype cut = kRoom;
        while (cut > 0 && (static_cast<uchar>(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return folder + '.' + name + '.';
}

// Whether the process may open the file for writing, as its effective user and groups; errno
// tells why not.
bool writableByUser(const QByteArray &file)
{
    return ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0;
}

// Whether the folder a file is in lets this process make a new file there.
bool folderTakesNewFiles(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The windows' words for a target a save refuses.
UserMessage refusedTargetMessage(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder:
        return {"SafeFile", QT_TRANSLATE_NOOP("SafeFile", "保存先はフォルダです。")};
    case EntryKind::CharacterDevice:
    case EntryKind::BlockDevice:
        return {"SafeFile",
                QT_TRANSLATE_NOOP("SafeFile", "保存先はデバイスです。通常のファイルにだけ保存できます。")};
    case EntryKind::Fifo:
        return {
            "SafeFile",
            QT_TRANSLATE_NOOP("SafeFile", "保存先は名前付きパイプです。通常のファイルにだけ保存できます。")};
    case EntryKind::Socket:
        return {"SafeFile",
                QT_TRANSLATE_NOOP("SafeFile", "保存先はソケットです。通常のファイルにだけ保存できます。")};
    case EntryKind::OpenStream:
        return {"SafeFile",
                QT_TRANSLATE_NOOP("SafeFile",
                                  "保存先はファイルではありません。通常のファイルにだけ保存できます。")};
    case EntryKind::LinkToRegularFile:
    case EntryKind::LinkToCharacterDevice:
    case EntryKind::LinkToFifo:
    case EntryKind::OtherLink:
        return {"SafeFile",
                QT_TRANSLATE_NOOP("SafeFile", "保存先はリンクです。通常のファイルにだけ保存できます。")};
    case EntryKind::Absent:
    case EntryKind::RegularFile:
        break;
    }
    return {};
}

} // namespace

EntryKind entryKind(const QString &path)
{
    if (openStreamDescriptor(path))
        return EntryKind::OpenStream;
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) != 0)
        return EntryKind::Absent;
    if (!S_ISLNK(status.st_mode))
        return kindOfMode(status.st_mode);
    if (::stat(name.constData(), &status) != 0)
        return EntryKind::OtherLink;
    if (S_ISREG(status.st_mode))
        return EntryKind::LinkToRegularFile;
    // A link to a device or FIFO is written where the link leads, as the device itself would be.
    if (S_ISCHR(status.st_mode))
        return EntryKind::LinkToCharacterDevice;
    if (S_ISFIFO(status.st_mode))
        return EntryKind::LinkToFifo;
    return EntryKind::OtherLink;
}

OpenedForReading openRegularFileForReading(const QString &path)
{
    OpenedForReading opened;
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::stat(name.constData(), &status) != 0) {
        opened.refusal = ReadRefusal::Missing;
        opened.error = errno;
        return opened;
    }
    if (S_ISDIR(status.st_mode)) {
        opened.refusal = ReadRefusal::Folder;
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.refusal = ReadRefusal::NotRegularFile;
        return opened;
    }
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        opened.refusal = ReadRefusal::Unopenable;
        opened.error = errno;
        return opened;
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        opened.refusal = ReadRefusal::NotRegularFile;
        return opened;
    }
    opened.descriptor = descriptor;
    opened.size = status.st_size;
    return opened;
}

QString replacementRefusal(const QString &path)
{
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::RegularFile && kind != EntryKind::LinkToRegularFile)
        return {};
    return writableByUser(QFile::encodeName(path)) ? QString() : systemReason(errno);
}

bool ruleAccepts(SaveRule rule, EntryKind kind)
{
    switch (kind) {
    case EntryKind::Absent:
    case EntryKind::RegularFile:
        return true;
    case EntryKind::LinkToRegularFile:
        return rule != SaveRule::NewOrRegularOnly;
    case EntryKind::CharacterDevice:
    case EntryKind::Fifo:
    case EntryKind::LinkToCharacterDevice:
    case EntryKind::LinkToFifo:
    case EntryKind::OpenStream:
        return rule == SaveRule::StreamsAndDevices;
    case EntryKind::OtherLink:
    case EntryKind::Folder:
    case EntryKind::Socket:
    case EntryKind::BlockDevice:
        break;
    }
    return false;
}

bool writtenInPlace(EntryKind kind)
{
    return kind == EntryKind::OpenStream || kind == EntryKind::CharacterDevice || kind == EntryKind::Fifo ||
           kind == EntryKind::LinkToCharacterDevice || kind == EntryKind::LinkToFifo;
}

PreparedFile::PreparedFile(PreparedFile &&other) noexcept
    : m_result(std::move(other.m_result)), m_temporary(std::move(other.m_temporary)),
      m_target(std::move(other.m_target)), m_slot(std::exchange(other.m_slot, -1)),
      m_replaced(std::exchange(other.m_replaced, -1)), m_overwrite(std::move(other.m_overwrite)),
      m_overwriting(std::exchange(other.m_overwriting, false))
{
    other.m_temporary.clear();
}

PreparedFile &PreparedFile::operator=(PreparedFile &&other) noexcept
{
    if (this != &other) {
        discard();
        letGoOfReplaced();
        m_result = std::move(other.m_result);
        m_temporary = std::move(other.m_temporary);
        m_target = std::move(other.m_target);
        m_slot = std::exchange(other.m_slot, -1);
        m_replaced = std::exchange(other.m_replaced, -1);
        m_overwrite = std::move(other.m_overwrite);
        m_overwriting = std::exchange(other.m_overwriting, false);
        other.m_temporary.clear();
    }
    return *this;
}

PreparedFile::~PreparedFile()
{
    discard();
    letGoOfReplaced();
}

void PreparedFile::discard()
{
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    forgetTemporary(std::exchange(m_slot, -1));
}

void PreparedFile::letGoOfReplaced()
{
    if (m_replaced >= 0)
        ::close(std::exchange(m_replaced, -1));
}

WriteResult PreparedFile::commit()
{
    if (m_result.ok && m_overwriting) {
        m_overwriting = false;
        m_result = overwriteInPlace(m_target, m_overwrite);
        m_overwrite = QByteArray();
        return m_result;
    }
    if (!m_result.ok || m_temporary.isEmpty())
        return m_result;
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        m_result = {false, systemReason(errno)};
    else
        m_temporary.clear();
    discard();
    return m_result;
}

PreparedFile prepareFile(const QString &path, SaveRule rule, const ContentProducer &produce,
                         bool producerSeeks)
{
    PreparedFile file;
    if (path.isEmpty()) {
        file.m_result = {false, systemReason(ENOENT)};
        return file;
    }
    const EntryKind kind = entryKind(path);
    if (!ruleAccepts(rule, kind)) {
        file.m_result = {false, refusedTargetMessage(kind)};
        return file;
    }
    if (writtenInPlace(kind)) {
        file.m_result = writeInPlace(path, kind, produce, producerSeeks);
        return file;
    }
    file.m_target = QFile::encodeName(path);
    if (kind == EntryKind::LinkToRegularFile) {
        // The link's final target is replaced, so the link itself stays as it is.
        char resolved[PATH_MAX];
        if (::realpath(file.m_target.constData(), resolved) == nullptr) {
            file.m_result = {false, systemReason(errno)};
            return file;
        }
        file.m_target = QByteArray(resolved);
    }

    struct stat standing
    {
    };
    if (::stat(file.m_target.constData(), &standing) == 0) {
        // Refused where a plain write would be: a read-only file, or one the user may not write.
        if (!writableByUser(file.m_target)) {
            file.m_result = {false, systemReason(errno)};
            return file;
        }
        // A file with other names, or in a folder that cannot take a temporary file, is written
        // where it stands once the new picture is complete, so every name sees it.
        if (standing.st_nlink > 1 || !folderTakesNewFiles(file.m_target)) {
            QBuffer buffer(&file.m_overwrite);
            buffer.open(QIODevice::WriteOnly);
            const QString reason = produce(buffer);
            if (!reason.isEmpty()) {
                file.m_result = {false, reason};
                file.m_overwrite = QByteArray();
                return file;
            }
            file.m_overwriting = true;
            file.m_result = {true, {}};
            return file;
        }
    }

    // The name is in the registry before the file exists, so that no signal can strand it.
    QByteArray temporary;
    const int descriptor = createTemporary(temporaryPrefix(file.m_target), temporary, file.m_slot);
    if (descriptor < 0) {
        file.m_result = {false, systemReason(errno)};
        return file;
    }
    file.m_temporary = temporary;

    WriteResult result = produceInto(descriptor, true, produce, producerSeeks);
    struct stat existing
    {
    };
    const bool replacing = ::stat(file.m_target.constData(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : creationMode();
    // The replacement belongs to the old file's owner and group where the process may give it to
    // them (root may; others only to a group of their own); before the mode, which a change of
    // owner would clear of its set-user and set-group bits.
    if (result.ok && replacing) {
        [[maybe_unused]] const bool owned =
            ::fchown(descriptor, existing.st_uid, existing.st_gid) == 0 ||
            ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) == 0;
    }
    if (result.ok && ::fchmod(descriptor, mode) != 0)
        result = {false, systemReason(errno)};
#ifdef __linux__
    if (result.ok && replacing) {
        // A rename over an existing file makes ext4 write the new file's blocks out first, inside
        // the rename. Started here, that work is done by the thread that made the file, not by
        // the one that commits it.
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
        // Freeing the replaced file's blocks is left to the last reference to it. Held here (a
        // path reference: the file is not opened), that is this one, dropped with this object
        // after the rename, instead of the rename itself, which does it holding the folder's lock.
        file.m_replaced = ::open(file.m_target.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    }
#endif
    if (::close(descriptor) != 0 && result.ok)
        result = {false, systemReason(errno)};
    file.m_result = result;
    if (!result.ok)
        file.discard();
    return file;
}

WriteResult saveFile(const QString &path, SaveRule rule, const ContentProducer &produce, bool producerSeeks)
{
    return prepareFile(path, rule, produce, producerSeeks).commit();
}

WriteResult saveBytes(const QString &path, SaveRule rule, const QByteArray &bytes)
{
    return saveFile(path, rule, [&bytes](QIODevice &out) {
        out.write(bytes);
        return QString();
    });
}

void noteInheritedDescriptors()
{
    // One listing of /proc/self/fd instead of a probe of every possible descriptor.
    if (DIR *listing = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(listing);
        while (const dirent *entry = ::readdir(listing)) {
            char *end = nullptr;
            const long descriptor = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && descriptor != own && descriptor >= 0 &&
                descriptor < kNotedDescriptors)
                inheritedDescriptors.set(static_cast<size_t>(descriptor));
        }
        ::closedir(listing);
    } else {
        for (int descriptor = 0; descriptor < kNotedDescriptors; ++descriptor)
            inheritedDescriptors.set(static_cast<size_t>(descriptor), ::fcntl(descriptor, F_GETFD) >= 0);
    }
    descriptorsNoted.store(true);
}

void removeTemporaryFilesOnSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kEndingSignals)
        ::sigaction(signalNumber, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace glyfana
