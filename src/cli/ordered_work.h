#pragma once

#include "cli/worker_team.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace glyfana {

// Runs visit(index) for 0 … count-1 on the first jobs threads of team (on the calling thread
// alone when jobs is 1 or there is no team), in no particular order. Once visit returns false
// for an index, no greater index not yet begun is begun; every smaller one is still visited.
inline void visitAll(WorkerTeam *team, int jobs, std::size_t count,
                     const std::function<bool(std::size_t)> &visit)
{
    if (team == nullptr || jobs <= 1 || count <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            if (!visit(index))
                return;
        }
        return;
    }
    const int workers = std::min(jobs, team->size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstStop{count};
    const std::function<void(int)> work = [&](int worker) {
        if (worker >= workers)
            return;
        for (;;) {
            const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= count || index > firstStop.load(std::memory_order_relaxed))
                return;
            if (!visit(index)) {
                std::size_t stop = firstStop.load(std::memory_order_relaxed);
                while (index < stop &&
                       !firstStop.compare_exchange_weak(stop, index, std::memory_order_relaxed)) {
                }
            }
        }
    };
    team->start(work);
    team->finish();
}

// Makes results 0 … count-1 on the first jobs threads of team (on the calling thread alone when
// jobs is 1 or there is no team) and hands each to deliver on the calling thread in order. When
// deliver returns false, no further result is delivered and work not yet begun is not begun;
// results made beyond it are dropped (their destructors run). At most a few results per job wait
// for delivery, so a slow result in front holds back only that many.
template <typename Result>
void runInOrder(WorkerTeam *team, int jobs, std::size_t count, const std::function<Result(std::size_t)> &make,
                const std::function<bool(std::size_t, Result &)> &deliver)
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
    const std::size_t ahead = 2 * static_cast<std::size_t>(workers);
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
