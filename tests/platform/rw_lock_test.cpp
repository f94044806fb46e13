/*
 * Runs writers and readers against one lock and checks that two counters raised together stay
 * equal and reach the full count. The threads wait for a common start, and the totals are read
 * after all of them have joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/rw_lock.h"

namespace {

// Many threads meet a lock that none of them has used before: readers must never see a
// half-written pair, and no writer's update may be lost.
TEST(rwLock, manyThreadsOnAFreshLockSeeNoTornState) {
    for (int round = 0; round < 20; ++round) {
        // A new lock in each round repeats the first contended use 20 times; a lock shared by the
        // rounds would meet it once.
        rwLock lock;
        int64_t first = 0;
        int64_t second = 0;
        std::atomic<bool> go{false};
        std::atomic<int> torn{0};
        std::vector<std::thread> threads;
        constexpr int writers = 8;
        constexpr int readers = 8;
        constexpr int updates = 200;
        for (int w = 0; w < writers; ++w)
            threads.emplace_back([&] {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < updates; ++i) {
                    writeLock guard(lock);
                    ++first;
                    ++second;
                }
            });
        for (int r = 0; r < readers; ++r)
            threads.emplace_back([&] {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < updates; ++i) {
                    readLock guard(lock);
                    // Safe to compare only while the guard is held, since both counters are plain
                    // integers.
                    if (first != second) ++torn;
                }
            });
        go.store(true);
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(torn.load(), 0);
        // 8 writers with 200 updates each make 1600; a lost update leaves less.
        EXPECT_EQ(first, writers * updates);
        EXPECT_EQ(second, writers * updates);
    }
}

} // namespace
