#pragma once

#include "cli/worker_team.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace glyfana {

// How far beyond the next delivery workers may begin results. A batch's first delivery waits until
// every line is planned, and the pictures drawn meanwhile wait encoded in memory, so room for a
// few per worker keeps the workers busy.
inline std::size_t resultsAhead(int workers)
{
    return std::min<std::size_t>(4 * static_cast<std::size_t>(std::max(workers, 1)), 128);
}

// Makes results 0 … count-1 on the first jobs threads of team (on the calling thread alone when
// jobs is 1 or there is no team) and hands each to deliver on the calling thread in order. When
// deliver returns false, no further result is delivered and work not yet begun is not begun;
// results made beyond it are dropped (their destructors run). Work on a result begins only within
// ahead (by default resultsAhead) of the next delivery, so a slow result in front holds back only
// that many.
template <typename Result>
void runInOrder(WorkerTeam *team, int jobs, std::size_t count, const std::function<Result(std::size_t)> &make,
                const std::function<bool(std::size_t, Result &)> &deliver, std::size_t ahead = 0)
{
    if (team == nullptr || jobs <= 1 || count <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            Result result = make(index);
            if (!deliver(index, result))
                return;
        }
        return;
    }
    const int workers = std::min(jobs, team->size());
    if (ahead == 0)
        ahead = resultsAhead(workers);
    std::mutex lock;
    // Two conditions, so that a finished result wakes only the deliverer and a delivered one only
    // the worker that may begin the next: waking every thread for each would have them all
    // queue for the lock.
    std::condition_variable resultReady;
    std::condition_variable roomAhead;
    std::vector<std::optional<Result>> results(count);
    std::size_t next = 0;
    std::size_t delivered = 0;
    bool stopped = false;

    const std::function<void(int)> work = [&](int worker) {
        if (worker >= workers)
            return;
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            roomAhead.wait(guard, [&] { return stopped || next >= count || next < delivered + ahead; });
            if (stopped || next >= count)
                return;
            const std::size_t index = next++;
            guard.unlock();
            Result result = make(index);
            guard.lock();
            results[index].emplace(std::move(result));
            if (index == delivered)
                resultReady.notify_one();
        }
    };
    team->start(work);
    {
        std::unique_lock<std::mutex> guard(lock);
        while (delivered < count) {
            resultReady.wait(guard, [&] { return results[delivered].has_value(); });
            std::optional<Result> ready = std::move(results[delivered]);
            results[delivered].reset();
            guard.unlock();
            const bool goOn = deliver(delivered, *ready);
            guard.lock();
            ++delivered;
            if (!goOn) {
                stopped = true;
                break;
            }
            roomAhead.notify_one();
        }
    }
    roomAhead.notify_all();
    team->finish();
}

} // namespace glyfana
