#include "sim/run_program.h"

#include "sim/unique_fd.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace tessel::sim {
namespace {

// Writes all of the input; a program that stops reading early only ends the input.
void WriteAll(int fd, std::string_view input) {
    while (!input.empty()) {
        const ssize_t written = write(fd, input.data(), input.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        input.remove_prefix(static_cast<size_t>(written));
    }
}

} // namespace

std::optional<std::string> RunProgram(const std::vector<std::string>& arguments, std::string_view input) {
    const std::string& program = arguments.at(0);
    // Built before fork(): the child of a threaded process may only make async-signal-safe calls.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    sigset_t none;
    sigemptyset(&none);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::string("cannot start ") + program + ": " + std::strerror(errno);
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);

    const pid_t child = fork();
    if (child < 0)
        return std::string("cannot start ") + program + ": " + std::strerror(errno);
    if (child == 0) {
        // The simulator blocks its stop signals to read them synchronously and ignores SIGPIPE;
        // the program must inherit neither.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        dup2(readEnd.Get(), STDIN_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    readEnd = UniqueFd();
    WriteAll(writeEnd.Get(), input);
    writeEnd = UniqueFd();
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

} // namespace tessel::sim
