#pragma once

namespace tessel {

// What ends a process that is not over in time.
struct ProcessDeadline {
    unsigned seconds = 0;
    // Puts right what the process changed on its terminal; runs first. As it may run in a signal
    // handler or on a timer's thread, it makes only async-signal-safe calls.
    void (*beforeEnd)() = nullptr;
    // Written to standard error as it is, then the process ends with the exit status.
    const char* message = "";
    int exitStatus = 1;
};

// Ends the process after deadline.seconds unless it ends first, without running any destructor
// or exit handler; nothing when seconds is 0. Once per process. The deadline's texts must live as
// long as the process.
void EndProcessAt(const ProcessDeadline& deadline);

} // namespace tessel
