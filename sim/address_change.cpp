#include "sim/address_change.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace tessel {

std::optional<std::string> RunAddressChangeProgram(const std::string& program, const std::string& oldAddress,
                                                   const std::string& newAddress) {
    // Built before fork(): the child of a threaded process may only make async-signal-safe calls.
    std::string arguments[] = {program, oldAddress, newAddress};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
    sigset_t none;
    sigemptyset(&none);

    const pid_t child = fork();
    if (child < 0)
        return std::string("cannot start ") + program + ": " + std::strerror(errno);
    if (child == 0) {
        // The simulator blocks its stop signals to read them synchronously and ignores SIGPIPE;
        // the program must inherit neither.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::string("cannot wait for ") + program + ": " + std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;
    if (WIFEXITED(status))
        return program + " exited with status " + std::to_string(WEXITSTATUS(status));
    return program + " ended by signal " + std::to_string(WTERMSIG(status));
}

} // namespace tessel
