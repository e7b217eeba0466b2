#pragma once

#include "net/box_state.h"
#include "net/command_sender.h"

#include <optional>
#include <string>

namespace tessel::cli {

// Sends a command as the console does, with its tries, and turns the outcome into the exit
// status: Done, Refused when the box answered with its failure page (every try, for a command
// the box may ask for again) or not with its redirect, Unreachable when it could not be reached.
// What went wrong is told on standard error.
int SendAsConsole(const DeviceCommand& command, CommandConsole& console);

// One box as a tessel command works on it: its state page read when asked, commands sent as the
// console sends them, their messages on standard error. Nothing is reloaded after a command:
// each command reads back what it shows itself.
class BoxSession final : public CommandConsole {
  public:
    BoxSession(DeviceCredentials login, size_t pageIndex)
        : m_login(std::move(login)), m_pageIndex(pageIndex) {}

    // The state page now; none, with "Connection Fail" told, when it could not be read.
    std::optional<BoxState> readState();
    // SendAsConsole on this box.
    int send(const DeviceCommand& command) { return SendAsConsole(command, *this); }

    DeviceCredentials loginState() const override { return m_login; }
    void setLoginPassword(const std::string&) override {}
    void setCurrentDeviceAddress(const std::string&) override {}
    unsigned activePageIndex() const override { return unsigned(m_pageIndex); }
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void returnToDeviceSearch() override {}
    void reloadPage(unsigned) override {}

  private:
    DeviceCredentials m_login;
    size_t m_pageIndex;
};

} // namespace tessel::cli
