#include "platform/terminal.h"
#include "platform/windows/wide_text.h"

#include <atomic>
#include <initializer_list>
#include <optional>
#include <windows.h>

namespace tessel {
namespace {

constexpr wchar_t Interrupt = 0x03;
constexpr wchar_t EndOfInput = 0x04;
constexpr wchar_t Backspace = 0x08;
constexpr wchar_t ConsoleEndOfInput = 0x1A; // Ctrl-Z
constexpr wchar_t Delete = 0x7f;

// The console input's mode while a prompt has changed it, for RestorePromptTerminal.
std::atomic<HANDLE> ChangedInput{nullptr};
std::atomic<DWORD> SavedMode{0};

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// The console itself, whatever the standard handles are redirected to: CONIN$ for the keys and
// CONOUT$ for the prompt. The keys are read as UTF-16 with ReadConsoleW, so that a typed password
// arrives the same in every console code page.
class ConsolePromptTerminal final : public PromptTerminal {
  public:
    ConsolePromptTerminal(HANDLE input, HANDLE output) : m_input(input), m_output(output) {
        DWORD mode = 0;
        if (!GetConsoleMode(m_input, &mode))
            return;
        SavedMode = mode;
        ChangedInput = m_input;
        // Without line input there is no echo either; without processed input Ctrl-C arrives as a
        // key instead of ending the process.
        SetConsoleMode(m_input,
                       mode & ~DWORD(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT));
    }
    ~ConsolePromptTerminal() override {
        restore();
        CloseHandle(m_input);
        if (m_output != INVALID_HANDLE_VALUE)
            CloseHandle(m_output);
    }
    ConsolePromptTerminal(const ConsolePromptTerminal&) = delete;
    ConsolePromptTerminal& operator=(const ConsolePromptTerminal&) = delete;

    PromptKey readKey() override {
        const std::optional<wchar_t> c = readUnit();
        if (!c || *c == EndOfInput || *c == ConsoleEndOfInput)
            return {PromptKey::Kind::EndOfInput, {}};
        if (*c == Interrupt)
            return {PromptKey::Kind::Interrupt, {}};
        if (*c == L'\r' || *c == L'\n')
            return {PromptKey::Kind::Enter, {}};
        if (*c == Backspace || *c == Delete)
            return {PromptKey::Kind::Erase, {}};
        std::wstring character(1, *c);
        if (IsHighSurrogate(*c)) {
            if (const std::optional<wchar_t> low = readUnit())
                character.push_back(*low);
        }
        return {PromptKey::Kind::Text, Utf8FromWide(character)};
    }

    void write(std::string_view text) override {
        if (m_output == INVALID_HANDLE_VALUE)
            return;
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        WriteConsoleW(m_output, wide.data(), DWORD(wide.size()), &written, nullptr);
    }

    void restore() override { RestorePromptTerminal(); }

  private:
    std::optional<wchar_t> readUnit() {
        wchar_t c = 0;
        DWORD read = 0;
        if (!ReadConsoleW(m_input, &c, 1, &read, nullptr) || read != 1)
            return std::nullopt;
        return c;
    }

    HANDLE m_input;
    HANDLE m_output;
};

// A Ctrl-C or Ctrl-Break that arrives as a signal after all (Ctrl-Break always does) ends the
// process as usual, but with the console set back first.
BOOL WINAPI RestoreAtControlEvent(DWORD) {
    RestorePromptTerminal();
    return FALSE;
}

bool IsConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

} // namespace

std::unique_ptr<PromptTerminal> PromptTerminal::Open() {
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        CloseHandle(input);
        return nullptr;
    }
    static const bool handlerAdded = SetConsoleCtrlHandler(RestoreAtControlEvent, TRUE) != 0;
    (void)handlerAdded;
    const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return std::make_unique<ConsolePromptTerminal>(input, output);
}

void RestorePromptTerminal() {
    const HANDLE input = ChangedInput.exchange(nullptr);
    if (input)
        SetConsoleMode(input, SavedMode);
}

bool StandardOutputIsTerminal() {
    return IsConsole(STD_OUTPUT_HANDLE);
}

bool StandardErrorIsTerminal() {
    return IsConsole(STD_ERROR_HANDLE);
}

std::optional<unsigned> StandardOutputColumns() {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &screen))
        return std::nullopt;
    // The visible window's width: the buffer is often far wider than what can be seen.
    return unsigned(screen.srWindow.Right - screen.srWindow.Left + 1);
}

void WriteStandardError(std::string_view bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

void UseUtf8ConsoleOutput() {
    SetConsoleOutputCP(CP_UTF8);
    // The wait line is erased with a terminal escape, which the console follows only when asked
    // (Windows 10 and later; older consoles keep their mode).
    for (const DWORD standardHandle : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(standardHandle);
        DWORD mode = 0;
        if (GetConsoleMode(handle, &mode))
            SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

} // namespace tessel
