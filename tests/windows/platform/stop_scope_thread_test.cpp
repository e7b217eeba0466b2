#include "platform/stop_scope.h"

#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace tessel {
namespace {

// Under Wine a program that faults ends with status 0 once the debugger has printed its
// backtrace; the fault this test looks for must fail it. Nothing that allocates: the heap is
// broken by then.
LONG WINAPI EndAsFailed(EXCEPTION_POINTERS*) {
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Every heap of the process passes the system's own check of its blocks and free lists.
bool HeapsAreWhole() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        if (!HeapValidate(heap, 0, nullptr))
            return false;
    }
    return true;
}

// Each network wait runs its work under a StopScope on a thread of its own, and the thread ends
// with the work. Ending it must leave the heap whole: a thread_local token, destroyed by MinGW's
// runtime after the thread's thread-local storage was freed, released a link of the heap's free
// list, and the program crashed later in some unrelated allocation (on the Connect path, under
// load).
TEST(StopScopeThreads, ThreadsEndingAfterAScopeLeaveTheHeapWhole) {
    constexpr int Threads = 300;
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(EndAsFailed);
    // The main thread allocates and frees meanwhile, as the windows do while a wait runs.
    std::vector<std::string> churn;
    for (int thread = 0; thread < Threads; ++thread) {
        std::stop_source stop;
        std::thread([token = stop.get_token()] {
            const StopScope scope(token);
            (void)StopRequested();
        }).join();
        churn.emplace_back(size_t(40 + thread % 200), 'x');
        if (thread % 3 == 0)
            churn.erase(churn.begin());
        ASSERT_TRUE(HeapsAreWhole()) << "after thread " << thread;
    }
    SetUnhandledExceptionFilter(previous);
}

// A scope's token is the thread's until the scope ends, an inner scope's until it ends; another
// thread's stop reaches it, and outside every scope nothing is stopped.
TEST(StopScopeThreads, TheInnermostScopeOfTheThreadDecides) {
    std::stop_source outer;
    std::stop_source inner;
    inner.request_stop();
    std::vector<bool> seen;
    std::thread([&] {
        seen.push_back(StopRequested());
        {
            const StopScope outerScope(outer.get_token());
            seen.push_back(StopRequested());
            {
                const StopScope innerScope(inner.get_token());
                seen.push_back(StopRequested());
                seen.push_back(CurrentStopToken().stop_requested());
            }
            outer.request_stop();
            seen.push_back(StopRequested());
            seen.push_back(CurrentStopToken().stop_requested());
        }
        seen.push_back(StopRequested());
        seen.push_back(CurrentStopToken().stop_possible());
    }).join();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, true, true, false, false}));
}

} // namespace
} // namespace tessel
