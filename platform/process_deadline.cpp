/*
 * Arms a one-shot SIGALRM whose handler runs the clean-up, writes the message and leaves through
 * _exit.
 */
#include "platform/process_deadline.h"

#include "platform/terminal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tessel {
namespace {

ProcessDeadline Deadline;

extern "C" void EndAtDeadline(int) {
    if (Deadline.beforeEnd)
        Deadline.beforeEnd();
    WriteStandardError({Deadline.message, std::strlen(Deadline.message)});
    _exit(Deadline.exitStatus);
}

} // namespace

void EndProcessAt(const ProcessDeadline& deadline) {
    if (deadline.seconds == 0)
        return;
    // Stored before the alarm is armed: the handler gets only a signal number and reads the rest
    // here.
    Deadline = deadline;
    struct sigaction action {};
    action.sa_handler = EndAtDeadline;
    sigaction(SIGALRM, &action, nullptr);
    alarm(deadline.seconds);
}

} // namespace tessel
