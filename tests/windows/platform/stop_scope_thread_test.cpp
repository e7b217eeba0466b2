#include "platform/stop_scope.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace tessel {
namespace {

// Every network wait runs its exchange on a thread of its own under a StopScope, and the thread
// ends with the exchange. Linked as the desktop program is, against the shared thread library,
// a thread-local with a destructor is destroyed after MinGW-w64 freed its storage; with two
// threads taking and filling small blocks meanwhile, as the windows do while they wait, the heap
// broke within a few hundred threads (the process died in the heap's free list).
TEST(StopScopeThreads, ThreadsEndingAfterAScopeLeaveTheHeapWhole) {
    constexpr int Waits = 200;
    std::atomic<bool> done{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < 2; ++i) {
        busy.emplace_back([&done] {
            while (!done) {
                std::vector<char*> blocks;
                for (int block = 0; block < 64; ++block) {
                    blocks.push_back(new char[16]);
                    std::memset(blocks.back(), 0xA5, 16);
                }
                for (char* block : blocks)
                    delete[] block;
            }
        });
    }
    int stoppedSeen = 0;
    for (int wait = 0; wait < Waits; ++wait) {
        std::stop_source stop;
        if (wait % 2 == 1)
            stop.request_stop();
        bool seen = false;
        std::thread([token = stop.get_token(), &seen] {
            const StopScope scope(token);
            seen = StopRequested() && CurrentStopToken().stop_requested();
        }).join();
        stoppedSeen += seen ? 1 : 0;
    }
    done = true;
    for (std::thread& thread : busy)
        thread.join();
    EXPECT_EQ(stoppedSeen, Waits / 2);
    EXPECT_FALSE(StopRequested()) << "outside a scope nothing is stopped";
}

} // namespace
} // namespace tessel
