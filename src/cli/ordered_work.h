#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace glyfana {

// Makes results 0 … count-1 on up to jobs threads and hands each to deliver on the calling thread
// in order. When deliver returns false, no further result is delivered and work not yet begun is
// not begun; results made beyond it are dropped (their destructors run). At most a few results per
// job wait for delivery, so a slow result in front holds back only that many.
template <typename Result>
void runInOrder(int jobs, std::size_t count, const std::function<Result(std::size_t)> &make,
                const std::function<bool(std::size_t, Result &)> &deliver)
{
    if (jobs <= 1 || count <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            Result result = make(index);
            if (!deliver(index, result))
                return;
        }
        return;
    }
    const std::size_t ahead = 2 * static_cast<std::size_t>(jobs);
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

    const auto work = [&] {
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
    std::vector<std::thread> threads;
    const std::size_t threadCount = std::min(static_cast<std::size_t>(jobs), count);
    threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back(work);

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
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace glyfana
