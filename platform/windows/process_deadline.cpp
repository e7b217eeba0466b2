#include "platform/process_deadline.h"

#include "platform/terminal.h"

#include <cstring>
#include <windows.h>

namespace tessel {
namespace {

ProcessDeadline Deadline;

void CALLBACK EndAtDeadline(PVOID, BOOLEAN) {
    if (Deadline.beforeEnd)
        Deadline.beforeEnd();
    WriteStandardError({Deadline.message, std::strlen(Deadline.message)});
    // At once, like _exit on POSIX: no exit handler runs while the other threads still work.
    TerminateProcess(GetCurrentProcess(), UINT(Deadline.exitStatus));
}

} // namespace

void EndProcessAt(const ProcessDeadline& deadline) {
    if (deadline.seconds == 0)
        return;
    Deadline = deadline;
    // A one-shot timer of the default timer queue; its thread runs the ending.
    HANDLE timer = nullptr;
    CreateTimerQueueTimer(&timer, nullptr, EndAtDeadline, nullptr, DWORD(deadline.seconds) * 1000, 0,
                          WT_EXECUTEONLYONCE);
}

} // namespace tessel
