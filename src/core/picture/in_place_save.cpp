#include "core/picture/in_place_save.h"

#include "core/picture/ending_signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyfana {

namespace {

// Once ending is set, overwrites stop between blocks and put the old content back; the handler
// waits until none is writing.
std::atomic<bool> ending{false};
std::atomic<int> overwriting{0};

constexpr size_t kBlockBytes = size_t{1} << 20;

// Writes all of the bytes from the file's start, block by block, and cuts the file to them; 0, or
// the error. ECANCELED when stopped for ending.
int writeWhole(int descriptor, const char *data, size_t size, bool stopForEnding)
{
    size_t done = 0;
    while (done < size) {
        if (stopForEnding && ending.load())
            return ECANCELED;
        const size_t block = std::min(kBlockBytes, size - done);
        const ssize_t written = ::pwrite(descriptor, data + done, block, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(written);
    }
    while (::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The whole of the open file, or the error.
int readWhole(int descriptor, QByteArray &bytes)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0)
        return errno;
    bytes.resize(static_cast<qsizetype>(status.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(descriptor, bytes.data() + done, static_cast<size_t>(bytes.size() - done),
                                    static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return 0;
}

} // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : kEndingSignals)
        sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &m_before);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

WriteResult overwriteInPlace(const QByteArray &target, const QByteArray &content)
{
    int descriptor = -1;
    do
        descriptor = ::open(target.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    // Without reading the old content it could not be put back: such a file is not written.
    if (descriptor < 0)
        return {false, qt_error_string(errno)};
    QByteArray old;
    WriteResult result{true, {}};
    if (const int unread = readWhole(descriptor, old); unread != 0) {
        result = {false, qt_error_string(unread)};
    } else {
        const EndingSignalsHeld held;
        overwriting.fetch_add(1);
        const int error =
            writeWhole(descriptor, content.constData(), static_cast<size_t>(content.size()), true);
        if (error != 0) {
            writeWhole(descriptor, old.constData(), static_cast<size_t>(old.size()), false);
            result = {false, qt_error_string(error)};
        }
        overwriting.fetch_sub(1);
    }
    if (::close(descriptor) != 0 && result.ok)
        result = {false, qt_error_string(errno)};
    return result;
}

void undoOverwritesForEnding()
{
    ending.store(true);
    while (overwriting.load() > 0) {
    }
}

} // namespace glyfana
