#include "cli/address_space.h"

#include <QFile>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace glyfana {

namespace {

// The allocator reserves this much address space for each arena a thread draws from.
constexpr qint64 kArenaBytes = qint64(64) << 20;
constexpr qint64 kFontsAndLayoutBytes = qint64(32) << 20;
constexpr qint64 kDefaultStackBytes = qint64(8) << 20;

qint64 addressSpaceTaken()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pages = status.readLine().split(' ').value(0);
    return pages.toLongLong() * ::sysconf(_SC_PAGESIZE);
}

} // namespace

std::optional<qint64> addressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return std::max<qint64>(0, static_cast<qint64>(limit.rlim_cur) - addressSpaceTaken());
}

qint64 workerReserve()
{
    rlimit stack{};
    const qint64 stackBytes = ::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                                  ? static_cast<qint64>(stack.rlim_cur)
                                  : kDefaultStackBytes;
    return stackBytes + kArenaBytes + kFontsAndLayoutBytes;
}

int jobsWithinAddressSpace(int jobs, qint64 bytesPerPicture)
{
    const std::optional<qint64> left = addressSpaceLeft();
    if (!left)
        return jobs;
    // Half of what is left: the main thread's pictures, the encoded ones waiting and the
    // allocator's own slack take the rest.
    const qint64 perWorker = workerReserve() + std::max<qint64>(0, bytesPerPicture);
    const int fits = static_cast<int>(std::clamp<qint64>(*left / 2 / perWorker, 1, std::max(jobs, 1)));
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, fits + 1);
#endif
    return fits;
}

} // namespace glyfana
