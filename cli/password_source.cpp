#include "cli/password_source.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace tessel::cli {
namespace {

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::optional<std::string> PromptWithoutEcho(const std::string& prompt) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0)
        return std::nullopt;
    termios saved{};
    const bool isTerminal = tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!write(tty, prompt.data(), prompt.size());
    std::string line;
    char c = 0;
    while (read(tty, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    if (isTerminal)
        tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!write(tty, "\n", 1);
    close(tty);
    return WithoutLineEnd(line);
}

} // namespace

std::optional<std::string> ReadSecret(bool fromStdin, const char* variable, const std::string& prompt) {
    if (fromStdin) {
        std::string line;
        std::getline(std::cin, line);
        return WithoutLineEnd(line);
    }
    if (const char* fromEnvironment = std::getenv(variable))
        return fromEnvironment;
    return PromptWithoutEcho(prompt);
}

std::optional<std::string> ReadPassword(bool fromStdin, const std::string& prompt) {
    return ReadSecret(fromStdin, PasswordVariable, prompt);
}

std::string NoPasswordMessage(const char* variable) {
    return std::string("no password given and no terminal to ask for one: pass it on standard input with "
                       "--password-stdin, or in the ") +
           variable + " variable";
}

} // namespace tessel::cli
