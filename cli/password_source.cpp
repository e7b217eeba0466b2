/*
 * Gets one-line secrets and answers from standard input, a variable or the terminal, in that order
 * of preference. ReadPassword is ReadSecret with a fixed variable, and ReadSecret falls back on
 * the environment's askTerminal. AskTerminal opens the terminal, has ReadKeys collect the line key
 * by key, and sets the terminal back before the answer or an exception leaves it.
 */
#include "cli/password_source.h"

#include "cli/usage_error.h"
#include "platform/terminal.h"

#include <exception>
#include <istream>

namespace tessel::cli {
namespace {

std::string WithoutLineEnd(std::string line) {
    // std::getline drops the line feed but keeps the carriage return of a CRLF line, so "abc\r"
    // becomes "abc" here.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Takes back the last character of the line, all the bytes of a UTF-8 one.
void EraseLastCharacter(std::string& line) {
    // Continuation bytes have the form 10xxxxxx. For "é" (C3 A9) the loop drops A9 and stops at
    // C3, which the pop below removes; an ASCII character needs that last pop alone.
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
        line.pop_back();
    if (!line.empty())
        line.pop_back();
}

// Reads keys one by one with the terminal's own echo and signals off, so that Ctrl-C and Ctrl-D
// end the prompt here, with the terminal set back, instead of killing the process halfway.
std::string ReadKeys(PromptTerminal& terminal, bool echo) {
    std::string line;
    while (true) {
        const PromptKey key = terminal.readKey();
        switch (key.kind) {
        case PromptKey::Kind::EndOfInput:
            throw UsageError("no answer at the prompt (end of input)");
        case PromptKey::Kind::Interrupt:
            throw PromptInterrupted();
        case PromptKey::Kind::Enter:
            return line;
        case PromptKey::Kind::Erase:
            if (!line.empty()) {
                EraseLastCharacter(line);
                if (echo)
                    terminal.write("\b \b");
            }
            break;
        case PromptKey::Kind::Text:
            line += key.text;
            if (echo)
                terminal.write(key.text);
            break;
        }
    }
}

} // namespace

void RestoreTerminal() {
    RestorePromptTerminal();
}

std::optional<std::string> AskTerminal(const std::string& prompt, bool echo) {
    const std::unique_ptr<PromptTerminal> terminal = PromptTerminal::Open();
    if (!terminal)
        return std::nullopt;
    terminal->write(prompt);
    std::optional<std::string> line;
    std::exception_ptr failure;
    try {
        line = ReadKeys(*terminal, echo);
    } catch (...) {
        // Held rather than let through, so that the terminal is set back after Ctrl-C or Ctrl-D as
        // well.
        failure = std::current_exception();
    }
    terminal->restore();
    // The Enter key was not echoed, so later output would otherwise continue on the prompt's line.
    terminal->write("\n");
    if (failure)
        std::rethrow_exception(failure);
    return line;
}

std::optional<std::string> ReadSecret(const CommandEnvironment& environment, bool fromStdin,
                                      const char* variable, const std::string& prompt) {
    if (fromStdin) {
        std::string line;
        // At end of input the line stays empty and an empty string is returned, not none; neither
        // the variable nor the terminal is tried.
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
