#pragma once

#include "gui/app_context.h"
#include "gui/window_flow.h"
#include "net/command_sender.h"
#include "platform/discovery_socket.h"
#include "platform/upload_transport.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace tessel {

class TForm1;
class TForm2;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;

// The whole program: every window created once, in the fixed order, and kept until the end. It
// is the one place that knows every window, so it carries out every move between them.
class ScanTesselApp final : private WindowFlow {
  public:
    ScanTesselApp(PlatformServices services, std::unique_ptr<DiscoverySocket> socket,
                  std::unique_ptr<CommandTransport> commands, std::unique_ptr<UploadTransport> upload);
    ~ScanTesselApp() override;

    // Shows the device list, the one window visible at start.
    void start();

    AppContext& context() { return m_context; }

  private:
    void showDeviceList() override;
    void searchAgain() override;
    void showLogin() override;
    void showLoginForChosenBox() override;
    void showConnectDisk(const std::vector<std::string>& sharedFolders) override;
    void openConsole(size_t pageIndex) override;
    void openConsoleDialog(ConsoleDialogKind kind, const std::string& folder) override;
    void endProgram(int status) override;

    AppContext m_context;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    TForm1* m_deviceList = nullptr;
    TForm2* m_console = nullptr;
    TForm4* m_login = nullptr;
    TForm5* m_connectDisk = nullptr;
    TForm6* m_createFolder = nullptr;
    TForm7* m_renameFolder = nullptr;
    TForm8* m_sharePassword = nullptr;
    TForm9* m_createFtpAccount = nullptr;
    TForm10* m_createFtpFolder = nullptr;
    TForm11* m_renameFtpFolder = nullptr;
};

} // namespace tessel
