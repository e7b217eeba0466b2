#pragma once

#include "console/console_page.h"
#include "gui/window_flow.h"
#include "platform/upload_transport.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tessel {

// The console's Maintenance page: firmware upload, reboot and factory reset, and the wait while
// the box restarts, after which the device list searches again so the user logs in anew.
class MaintenancePage final : public ConsolePage {
    Q_OBJECT
  public:
    MaintenancePage(AppContext& context, ConsoleHost& host, WindowFlow& flow, UploadTransport& upload);

    // TabSheet3Show: back to idle; nothing is read from the box.
    void load() override;
    void consoleShown() override;

    void BrowseBtnClick();
    void UploadBtnClick();
    void RebootBtnClick();
    void ResetBtnClick();
    void Timer1Timer();

  private:
    void endWithoutAction();
    void hideWait();
    void startWait();
    void showUploadFailure(const char* text);
    void judgeUpload(const UploadResult& result, bool wholeImageSent);
    // wholeImageSent tells whether every byte of the body went out.
    UploadResult upload(const THttpDataStream& body, bool& wholeImageSent);
    // Sends each command once; the wait starts only when every one reached the box.
    void sendAndWait(std::initializer_list<DeviceCommand> commands);
    void enableActions(bool enabled);

    WindowFlow& m_flow;
    UploadTransport& m_upload;
    QLineEdit* FirmFileEdit;
    QPushButton* BrowseBtn;
    QPushButton* UploadBtn;
    QPushButton* RebootBtn;
    QPushButton* ResetBtn;
    QLabel* Label31;
    QLabel* Label32;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    QTimer* m_progressTimer;
};

} // namespace tessel
