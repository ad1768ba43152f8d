#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace glyfana;

namespace {

std::set<std::thread::id> threadsOfOnePass(WorkerTeam &team)
{
    std::mutex lock;
    std::set<std::thread::id> seen;
    visitAll(&team, team.size(), 64, [&](std::size_t) {
        const std::lock_guard<std::mutex> guard(lock);
        seen.insert(std::this_thread::get_id());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return true;
    });
    return seen;
}

} // namespace

TEST(WorkerTeam, laterPassesRunOnTheSameThreads_neverOnTheCaller)
{
    WorkerTeam team(4);
    std::set<std::thread::id> all;
    for (int pass = 0; pass < 5; ++pass) {
        const std::set<std::thread::id> seen = threadsOfOnePass(team);
        EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
        all.insert(seen.begin(), seen.end());
    }
    EXPECT_LE(all.size(), 4u);
    EXPECT_GE(all.size(), 2u);
}

TEST(RunInOrder, deliversEveryResultInOrder_withFewerJobsThanTheTeam)
{
    WorkerTeam team(6);
    for (const int jobs : {1, 3, 6, 12}) {
        std::vector<std::size_t> delivered;
        std::atomic<int> busy{0};
        std::atomic<int> mostBusy{0};
        runInOrder<std::size_t>(
            &team, jobs, 200,
            [&](std::size_t index) {
                const int now = ++busy;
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
            return index < 9;
        });
    ASSERT_EQ(delivered.size(), 10u);
    EXPECT_EQ(delivered.back(), 9u);
    // Beyond the stop only the few results allowed ahead of delivery were made.
    EXPECT_LT(made.load(), 10u + 4 * 4 + 4);
    // The team stays usable after a stopped pass.
    std::atomic<std::size_t> visited{0};
    visitAll(&team, 4, 100, [&](std::size_t) {
        ++visited;
        return true;
    });
    EXPECT_EQ(visited.load(), 100u);
}

TEST(VisitAll, aRefusedIndex_stillVisitsEverySmallerOne)
{
    for (const int jobs : {1, 5}) {
        WorkerTeam team(5);
        std::vector<std::atomic<bool>> visited(5000);
        visitAll(&team, jobs, visited.size(), [&](std::size_t index) {
            visited[index] = true;
            return index != 700;
        });
        for (std::size_t index = 0; index <= 700; ++index)
            ASSERT_TRUE(visited[index]) << jobs << " " << index;
        std::size_t beyond = 0;
        for (std::size_t index = 701; index < visited.size(); ++index)
            beyond += visited[index] ? 1 : 0;
        if (jobs == 1) {
            EXPECT_EQ(beyond, 0u);
        } else {
            EXPECT_LT(beyond, 4000u) << jobs;
        }
    }
}
