#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessel {

// The console's small dialogs, opened by its pages.
enum class ConsoleDialogKind {
    CreateFolder,
    RenameFolder,
    SharePassword,
    CreateFtpAccount,
    CreateFtpFolder,
    RenameFtpFolder
};

// Every move from one window to another. The program's start-up implements it; a window asks
// for a move and never names the window it leads to.
class WindowFlow {
  public:
    virtual ~WindowFlow() = default;

    // The device list: back from the login window.
    virtual void showDeviceList() = 0;
    // Leaves the login window and the console for the device list and searches the LAN again.
    virtual void searchAgain() = 0;
    // The login window for the box in the login state: after a box was chosen, back from the
    // windows it leads to, and in front of the console for a login with a new password.
    virtual void showLogin() = 0;
    // The login window for the box just chosen in the device list; a password typed for another
    // box is not offered to it.
    virtual void showLoginForChosenBox() = 0;
    // "Connect Disk" with the box's shared folders to choose from.
    virtual void showConnectDisk(const std::vector<std::string>& sharedFolders) = 0;
    // The management console, opened on the page of that index.
    virtual void openConsole(size_t pageIndex) = 0;
    // One of the console's dialogs; the rename and password dialogs for the folder the box named
    // with these bytes. When it closes, the console's pages hear of it (ConsolePage::dialogClosed).
    virtual void openConsoleDialog(ConsoleDialogKind kind, const std::string& folder = {}) = 0;
    // Ends the program with the status.
    virtual void endProgram(int status) = 0;
};

} // namespace tessel
