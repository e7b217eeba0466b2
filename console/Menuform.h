#pragma once

#include "app/form_window.h"
#include "console/command_builders.h"
#include "console/console_tab_bar.h"
#include "net/command_sender.h"

#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace tessel {

class StatusPage;
class IpConfigPage;
class MaintenancePage;
class FileServerPage;
class FtpServerPage;
class ModifyFtpPage;
class DiskUtilityPage;

// The management console: seven pages of the box's settings under owner-drawn tabs. Each page
// loads the box's state whenever it is shown, and each command reloads the page it came from.
class TForm2 final : public FormWindow, private CommandConsole {
    Q_OBJECT
  public:
    explicit TForm2(AppContext& context);
    ~TForm2() override;

    // Sends a page's command to the box being worked on, as often as the command asks.
    CommandResult SendCommand(const DeviceCommand& command);
    // "Management" and the address of the box being worked on.
    void ShowDeviceCaption();
    void PageControl1Change();
    void FormClose() override;

    ConsolePageControl* PageControl1;
    StatusPage* TabSheet1;
    IpConfigPage* TabSheet2;
    MaintenancePage* TabSheet3;
    FileServerPage* TabSheet4;
    FtpServerPage* TabSheet5;
    ModifyFtpPage* TabSheet6;
    DiskUtilityPage* TabSheet7;
    // The new administrator password and its verification on the Status page.
    QLineEdit* PassEdit;
    QLineEdit* VerifyEdit;
    QTimer* Timer1;
    QTimer* Timer2;

  protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    DeviceCredentials loginState() const override;
    void setLoginPassword(const std::string& password) override;
    void setCurrentDeviceAddress(const std::string& address) override;
    std::string newAdminPassword() const override;
    bool automaticAddressChosen() const override;
    std::string typedDeviceAddress() const override;
    unsigned activePageIndex() const override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void returnToDeviceSearch() override;
    void reloadPage(unsigned pageIndex) override;

    std::unique_ptr<CommandTransport> m_commands;
};

} // namespace tessel
