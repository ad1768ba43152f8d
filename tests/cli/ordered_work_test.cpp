/*
 * Exercises a reusable team of worker threads and the ordered loop that runs on it. A helper
 * collects the thread ids seen during one pass so that passes can be compared with each other and
 * with the caller. The loop takes a callback that makes a result for an index and another that
 * receives it and returns whether to go on. Makers may overlap and so count through atomics.
 */
#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace glyfana;

namespace {

// Repeated inserts by one thread collapse in the set, so its size is the number of threads seen.
// finish() has to come before the return, because the workers use locals of this function.
std::set<std::thread::id> threadsOfOnePass(WorkerTeam &team)
{
    std::mutex lock;
    std::set<std::thread::id> seen;
    const std::function<void(int)> note = [&](int) {
        for (int round = 0; round < 16; ++round) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                seen.insert(std::this_thread::get_id());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    team.start(note);
    team.finish();
    return seen;
}

} // namespace

TEST(WorkerTeam, everyPassRunsOnEveryThreadOfTheTeam_neverOnTheCaller)
{
    WorkerTeam team(4);
    const std::set<std::thread::id> first = threadsOfOnePass(team);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first.count(std::this_thread::get_id()), 0u);
    for (int pass = 0; pass < 4; ++pass)
        EXPECT_EQ(threadsOfOnePass(team), first);
}

TEST(RunInOrder, deliversEveryResultInOrder_withFewerJobsThanTheTeam)
{
    WorkerTeam team(6);
    for (const int jobs : {1, 3, 6, 12}) {
        std::vector<std::size_t> delivered;
        std::atomic<int> busy{0};
        std::atomic<int> mostBusy{0};
        // With 200 indices the sleep below stays at 1 microsecond or more; a higher count would
        // wrap the unsigned subtraction.
        runInOrder<std::size_t>(
            &team, jobs, 200,
            [&](std::size_t index) {
                const int now = ++busy;
                // A failed exchange reloads seen. With now at 3 and seen at 2, another thread
                // storing 4 makes seen 4 and ends the loop.
                for (int seen = mostBusy; now > seen && !mostBusy.compare_exchange_weak(seen, now);) {
                }
                // Later indices finish sooner, so order is up to the delivery.
                std::this_thread::sleep_for(std::chrono::microseconds(200 - index));
                --busy;
                return index * 3;
            },
            [&](std::size_t index, std::size_t &result) {
                EXPECT_EQ(result, index * 3);
                delivered.push_back(index);
                return true;
            });
        ASSERT_EQ(delivered.size(), 200u) << jobs;
        for (std::size_t index = 0; index < delivered.size(); ++index)
            EXPECT_EQ(delivered[index], index) << jobs;
        EXPECT_LE(mostBusy.load(), std::min(jobs, team.size())) << jobs;
    }
}

TEST(RunInOrder, stopAtADelivery_deliversNothingAfterIt_andBeginsLittleMore)
{
    WorkerTeam team(4);
    std::atomic<std::size_t> made{0};
    std::vector<std::size_t> delivered;
    runInOrder<std::size_t>(
        &team, 4, 10000,
        [&](std::size_t index) {
            ++made;
            return index;
        },
        [&](std::size_t index, std::size_t &) {
            delivered.push_back(index);
            // Index 9 is recorded before false is returned, so ten deliveries are expected.
            return index < 9;
        });
    ASSERT_EQ(delivered.size(), 10u);
    EXPECT_EQ(delivered.back(), 9u);
    // Beyond the stop only the results allowed ahead of delivery were begun.
    EXPECT_LT(made.load(), 10u + resultsAhead(4));
    // The team stays usable after a stopped pass.
    std::size_t again = 0;
    runInOrder<int>(
        &team, 4, 100, [](std::size_t) { return 1; },
        [&](std::size_t, int &one) {
            again += static_cast<std::size_t>(one);
            return true;
        });
    EXPECT_EQ(again, 100u);
}
