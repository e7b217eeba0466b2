#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// One key typed at a prompt, in the terms every system shares.
struct PromptKey {
    enum class Kind {
        Text,       // a character, in UTF-8
        Enter,      // the end of the answer
        Erase,      // Backspace or Delete: take back the last character
        Interrupt,  // Ctrl-C
        EndOfInput, // Ctrl-D (and Ctrl-Z on the Windows console), or the terminal is gone
    };
    Kind kind = Kind::EndOfInput;
    std::string text;
};

// The process's own terminal (the Windows console), opened for one prompt. While it is open the
// keys arrive one by one, without the terminal's echo, line editing or signals, so that Ctrl-C and
// Ctrl-D reach the prompt instead of ending the process halfway. Closing it sets the terminal back.
class PromptTerminal {
  public:
    // The terminal, or none when the process has no terminal to ask on.
    static std::unique_ptr<PromptTerminal> Open();

    virtual ~PromptTerminal() = default;
    // Blocks until the next key.
    virtual PromptKey readKey() = 0;
    // Shows UTF-8 text on the terminal itself, whatever the standard streams are.
    virtual void write(std::string_view text) = 0;
    // Sets the terminal back as it was before Open; nothing the second time.
    virtual void restore() = 0;
};

// Sets back the terminal of an open prompt, for a process that ends during a prompt; nothing when
// none is open. Safe in a signal handler and from another thread.
void RestorePromptTerminal();

// Whether the process's standard output or standard error is a terminal (the console on Windows).
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// How many characters a line of the terminal that standard output is holds; none when standard
// output is no terminal (a pipe, a file) or the terminal does not tell.
std::optional<unsigned> StandardOutputColumns();

// Writes bytes to the process's standard error at once, past any stream buffer. Safe in a signal
// handler.
void WriteStandardError(std::string_view bytes);

// Once at the start of a program: its console shows the program's UTF-8 output as UTF-8 and
// follows the terminal escapes the wait line uses (Windows); nothing where terminals do already.
void UseUtf8ConsoleOutput();

} // namespace tessel
