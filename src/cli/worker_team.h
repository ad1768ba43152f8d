#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glyfana {

// A fixed set of threads that run one task at a time, all of them together. The threads live as
// long as the team: each keeps the fonts it has loaded from one task to the next, and loading them
// is the costly part of a thread's first picture.
class WorkerTeam
{
public:
    // As many threads as asked, or as many as the system would make (none, possibly).
    explicit WorkerTeam(int size);
    ~WorkerTeam();
    WorkerTeam(const WorkerTeam &) = delete;
    WorkerTeam &operator=(const WorkerTeam &) = delete;

    int size() const { return static_cast<int>(threads_.size()); }

    // Runs task(worker) on every thread, worker counting from 0, and returns at once. The task
    // must stay alive until finish() returns.
    void start(const std::function<void(int)> &task);
    // Waits until every thread has come back from the task started last.
    void finish();

private:
    void serve(int worker);

    std::mutex lock_;
    std::condition_variable taskGiven_;
    std::condition_variable taskDone_;
    const std::function<void(int)> *task_ = nullptr;
    std::uint64_t round_ = 0;
    int running_ = 0;
    bool quitting_ = false;
    std::vector<std::thread> threads_;
};

} // namespace glyfana
