#include "cli/password_source.h"

#include "cli/usage_error.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <istream>
#include <termios.h>
#include <unistd.h>

namespace tessel::cli {
namespace {

constexpr char Interrupt = 0x03;
constexpr char EndOfInput = 0x04;
constexpr char Backspace = 0x08;
constexpr char Delete = 0x7f;

// The terminal's settings while a prompt has changed them, for RestoreTerminal.
termios SavedSettings{};
std::atomic<int> ChangedTerminal{-1};

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Reads keys one by one with the terminal's own echo and signals off, so that Ctrl-C and Ctrl-D
// end the prompt here, with the terminal set back, instead of killing the process halfway.
std::string ReadKeys(int tty, bool echo) {
    std::string line;
    char c = 0;
    while (true) {
        if (read(tty, &c, 1) != 1 || c == EndOfInput)
            throw UsageError("no answer at the prompt (end of input)");
        if (c == Interrupt)
            throw PromptInterrupted();
        if (c == '\n' || c == '\r')
            return line;
        if (c == Backspace || c == Delete) {
            if (!line.empty()) {
                line.pop_back();
                if (echo)
                    (void)!write(tty, "\b \b", 3);
            }
            continue;
        }
        line.push_back(c);
        if (echo)
            (void)!write(tty, &c, 1);
    }
}

} // namespace

void RestoreTerminal() {
    const int tty = ChangedTerminal.exchange(-1);
    if (tty >= 0)
        tcsetattr(tty, TCSAFLUSH, &SavedSettings);
}

std::optional<std::string> AskTerminal(const std::string& prompt, bool echo) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0)
        return std::nullopt;
    if (tcgetattr(tty, &SavedSettings) == 0) {
        termios keys = SavedSettings;
        keys.c_lflag &= ~tcflag_t(ECHO | ICANON | ISIG);
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        ChangedTerminal = tty;
        tcsetattr(tty, TCSAFLUSH, &keys);
    }
    (void)!write(tty, prompt.data(), prompt.size());
    std::optional<std::string> line;
    std::exception_ptr failure;
    try {
        line = ReadKeys(tty, echo);
    } catch (...) {
        failure = std::current_exception();
    }
    RestoreTerminal();
    (void)!write(tty, "\n", 1);
    close(tty);
    if (failure)
        std::rethrow_exception(failure);
    return line;
}

std::optional<std::string> ReadSecret(const CommandEnvironment& environment, bool fromStdin,
                                      const char* variable, const std::string& prompt) {
    if (fromStdin) {
        std::string line;
        std::getline(environment.in, line);
        return WithoutLineEnd(line);
    }
    if (std::optional<std::string> fromEnvironment = environment.variable(variable))
        return fromEnvironment;
    return environment.askTerminal(prompt, false);
}

std::optional<std::string> ReadPassword(const CommandEnvironment& environment, bool fromStdin,
                                        const std::string& prompt) {
    return ReadSecret(environment, fromStdin, PasswordVariable, prompt);
}

std::string NoPasswordMessage(const char* variable) {
    return std::string("no password given and no terminal to ask for one: pass it on standard input with "
                       "--password-stdin, or in the ") +
           variable + " variable";
}

} // namespace tessel::cli
