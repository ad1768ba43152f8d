#pragma once

#include <QtGlobal>

#include <optional>

namespace glyfana {

// The address space this process may still take under its limit (RLIMIT_AS), less what it has
// taken already; nothing when there is no limit.
std::optional<qint64> addressSpaceLeft();

// What one batch worker takes of the address space besides the pictures it draws: its thread's
// stack, the allocator's arena it draws from, and room for its fonts and layouts.
qint64 workerReserve();

// As many of the jobs as fit in the address space left, each worker taking its reserve and the
// memory of a picture in the making; at least one. Where there is a limit, the allocator is also
// kept to one arena per worker, so that threads do not each reserve one of their own.
int jobsWithinAddressSpace(int jobs, qint64 bytesPerPicture);

} // namespace glyfana
