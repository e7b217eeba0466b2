#pragma once

#include "console/console_page.h"
#include "console/console_tab_bar.h"
#include "gui/form_window.h"
#include "gui/window_flow.h"
#include "net/command_sender.h"
#include "platform/upload_transport.h"

#include <array>
#include <memory>

namespace tessel {

// The management console: seven pages of the box's settings under owner-drawn tabs. Each page
// loads the box's state whenever it is shown, and each command reloads the page it came from.
class TForm2 final : public FormWindow, public ConsoleHost, private CommandConsole {
    Q_OBJECT
  public:
    // The transports carry the commands and the firmware upload; the console runs each call
    // through its waiting helper.
    TForm2(AppContext& context, WindowFlow& flow, std::unique_ptr<CommandTransport> transport,
           std::unique_ptr<UploadTransport> upload);
    ~TForm2() override;

    // Shows the console on a page after a login; the previous user's typing is forgotten.
    void OpenOn(size_t pageIndex);
    // Hides the console without going back to the login window.
    void Leave();
    // "Management" and the address of the box being worked on.
    void ShowDeviceCaption();
    void PageControl1Change();
    // Tells the pages that one of the console's dialogs was closed.
    void DialogClosed(ConsoleDialogKind kind);
    void FormClose() override;

    std::optional<BoxState> readState() override;
    CommandOutcome send(const DeviceCommand& command) override;
    void reloadActivePage() override;
    void reloadPage(unsigned pageIndex) override;
    void setPageTabVisible(unsigned pageIndex, bool visible) override;
    void showPage(unsigned pageIndex) override;
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok) override;
    void setConsoleEnabled(bool enabled) override;

  protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void CreatePages();
    // The active page's focus rule, as when it is shown.
    void settleActivePageFocus();
    DeviceCredentials loginState() const override;
    void setLoginPassword(const std::string& password) override;
    void setCurrentDeviceAddress(const std::string& address) override;
    unsigned activePageIndex() const override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void returnToDeviceSearch() override;

    WindowFlow& m_flow;
    std::unique_ptr<CommandTransport> m_transport;
    std::unique_ptr<UploadTransport> m_upload;
    ConsolePageControl* PageControl1;
    std::array<ConsolePage*, ConsolePageCount> m_pages{};
};

} // namespace tessel
