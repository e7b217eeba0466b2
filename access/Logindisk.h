#pragma once

#include "app/form_window.h"
#include "net/login_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessel {

// The login window: checks the typed credentials against the box and leads on to the drive
// mapping window or the management console.
class TForm4 final : public FormWindow {
    Q_OBJECT
  public:
    explicit TForm4(AppContext& context, PageFetcher fetch = DevicePageFetcher());

    LoginResult CheckLogin();
    void LoadShareList();
    void MountBtnClick();
    void MenBtnClick();

    QLabel* Label1;
    QLabel* Password;
    QLineEdit* UserEdit;
    QLineEdit* PassEdit;
    QPushButton* MountBtn;
    QPushButton* MenBtn;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    // Checks the login as often as a refusal allows and tells the user when it was not accepted.
    LoginResult CheckLoginAndTell();

    PageFetcher m_fetch;
};

} // namespace tessel
