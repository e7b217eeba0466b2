#pragma once

#include "gui/form_window.h"
#include "gui/window_flow.h"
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
    TForm4(AppContext& context, WindowFlow& flow);

    LoginCheck CheckLogin();
    void MountBtnClick();
    void MenBtnClick();
    // The device list chose the box in the login state: the password field is emptied unless it
    // was typed for this same box.
    void BoxChosen();

  signals:
    // The window became visible; the console behind it works again from now on.
    void shown();

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    // Checks the login as often as a refusal allows and tells the user when it was not accepted;
    // a check the user cancelled ends the checks without a word.
    LoginCheck CheckLoginAndTell(QPushButton* pressed);
    std::vector<std::string> ReadShareList(QPushButton* pressed);

    WindowFlow& m_flow;
    QLabel* Label1;
    QLabel* Password;
    QLineEdit* UserEdit;
    QLineEdit* PassEdit;
    QPushButton* MountBtn;
    QPushButton* MenBtn;
    // The box whose login the password field was typed for.
    std::string m_passwordBox;
};

} // namespace tessel
