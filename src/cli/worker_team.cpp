/*
 * Runs one task at a time on a fixed set of threads, in numbered rounds guarded by lock_. start()
 * publishes the task, the count of threads still running and a new round number; each thread then
 * runs the task unlocked and counts itself off, and finish() waits for zero. Every start() needs
 * its finish() before the next start().
 */
#include "cli/worker_team.h"

#include <system_error>

namespace glyfana {

WorkerTeam::WorkerTeam(int size)
{
    threads_.reserve(static_cast<std::size_t>(size));
    for (int worker = 0; worker < size; ++worker) {
        // Where the system gives no more threads (a limit on threads or on address space), the
        // team is as large as it could be made.
        try {
            threads_.emplace_back([this, worker] { serve(worker); });
        } catch (const std::system_error &) {
            break;
        }
    }
}

WorkerTeam::~WorkerTeam()
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        quitting_ = true;
    }
    taskGiven_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

void WorkerTeam::start(const std::function<void(int)> &task)
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        task_ = &task;
        running_ = size();
        ++round_;
    }
    taskGiven_.notify_all();
}

void WorkerTeam::finish()
{
    std::unique_lock<std::mutex> guard(lock_);
    taskDone_.wait(guard, [&] { return running_ == 0; });
    task_ = nullptr;
}

void WorkerTeam::serve(int worker)
{
    // The last round this thread took part in. It keeps a quick thread from running a task twice,
    // and lets one that reaches its wait after start() still notice round 1.
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        taskGiven_.wait(guard, [&] { return quitting_ || round_ != seen; });
        if (quitting_)
            return;
        seen = round_;
        const std::function<void(int)> &task = *task_;
        guard.unlock();
        task(worker);
        guard.lock();
        if (--running_ == 0)
            taskDone_.notify_one();
    }
}

} // namespace glyfana
