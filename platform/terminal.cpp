/*
 * Runs a prompt on the controlling terminal and answers questions about the standard streams,
 * through POSIX termios, ioctl and plain descriptor calls. Opening a prompt saves the terminal's
 * settings in file-wide state and switches to key-by-key input. The saved settings go back through
 * one shared function, whether the prompt closes or the process ends in the middle of it.
 */
#include "platform/terminal.h"

#include <atomic>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tessel {
namespace {

constexpr char Interrupt = 0x03;
constexpr char EndOfInput = 0x04;
constexpr char Backspace = 0x08;
constexpr char Delete = 0x7f;

// The terminal's settings while a prompt has changed them, for RestorePromptTerminal.
termios SavedSettings{};
// The descriptor whose settings need putting back, or -1 when there is none. It is atomic because
// a signal handler or another thread may take it.
std::atomic<int> ChangedTerminal{-1};

class PosixPromptTerminal final : public PromptTerminal {
  public:
    explicit PosixPromptTerminal(int tty) : m_tty(tty) {
        // On failure ChangedTerminal stays -1, so a later restore does not apply settings that
        // were never read.
        if (tcgetattr(m_tty, &SavedSettings) != 0)
            return;
        termios keys = SavedSettings;
        // Without ISIG, Ctrl-C arrives as byte 0x03, which readKey turns into Interrupt.
        keys.c_lflag &= ~tcflag_t(ECHO | ICANON | ISIG);
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        // Published before the settings change: a process ended between the two steps still
        // restores, at worst to settings already in force.
        ChangedTerminal = m_tty;
        tcsetattr(m_tty, TCSAFLUSH, &keys);
    }
    ~PosixPromptTerminal() override {
        // Must come before close, as restoring uses the same descriptor.
        restore();
        close(m_tty);
    }
    PosixPromptTerminal(const PosixPromptTerminal&) = delete;
    PosixPromptTerminal& operator=(const PosixPromptTerminal&) = delete;

    // A byte at a time: the prompt puts a multi-byte character together itself.
    PromptKey readKey() override {
        char c = 0;
        if (read(m_tty, &c, 1) != 1 || c == EndOfInput)
            return {PromptKey::Kind::EndOfInput, {}};
        if (c == Interrupt)
            return {PromptKey::Kind::Interrupt, {}};
        if (c == '\n' || c == '\r')
            return {PromptKey::Kind::Enter, {}};
        if (c == Backspace || c == Delete)
            return {PromptKey::Kind::Erase, {}};
        return {PromptKey::Kind::Text, std::string(1, c)};
    }

    void write(std::string_view text) override { (void)!::write(m_tty, text.data(), text.size()); }

    void restore() override { RestorePromptTerminal(); }

  private:
    int m_tty;
};

} // namespace

std::unique_ptr<PromptTerminal> PromptTerminal::Open() {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0)
        return nullptr;
    return std::make_unique<PosixPromptTerminal>(tty);
}

void RestorePromptTerminal() {
    // The exchange hands the descriptor to one caller only, so a second restore finds -1 and does
    // nothing.
    const int tty = ChangedTerminal.exchange(-1);
    if (tty >= 0)
        tcsetattr(tty, TCSAFLUSH, &SavedSettings);
}

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

std::optional<unsigned> StandardOutputColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

void WriteStandardError(std::string_view bytes) {
    (void)!write(STDERR_FILENO, bytes.data(), bytes.size());
}

void UseUtf8ConsoleOutput() {}

} // namespace tessel
