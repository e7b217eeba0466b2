#include "access/Logindisk.h"

#include "access/Mountform.h"
#include "app/device_page.h"
#include "app/device_text.h"
#include "app/login_state.h"
#include "app/qt_translation.h"
#include "console/Menuform.h"
#include "discovery/Mainform.h"

#include <QComboBox>
#include <QTabWidget>
#include <chrono>
#include <thread>

namespace tessel {
namespace {

constexpr int LoginChecks = 8;
constexpr int ShareListReads = 8;
constexpr auto ConsolePause = std::chrono::milliseconds(50);

} // namespace

TForm4::TForm4(AppContext& context, PageFetcher fetch)
    : FormWindow(context, 239, 114), Label1(new QLabel(this)), Password(new QLabel(this)),
      UserEdit(new QLineEdit(this)), PassEdit(new QLineEdit(this)), MountBtn(new QPushButton(this)),
      MenBtn(new QPushButton(this)), m_fetch(std::move(fetch)) {
    setObjectName("Form4");
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 16, 97, 17);
    Password->setObjectName("Password");
    Password->setGeometry(8, 48, 97, 16);
    for (QLabel* label : {Label1, Password}) {
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
    }
    UserEdit->setObjectName("UserEdit");
    UserEdit->setGeometry(112, 8, 113, 24);
    UserEdit->setText("admin");
    PassEdit->setObjectName("PassEdit");
    PassEdit->setGeometry(112, 40, 113, 24);
    PassEdit->setEchoMode(QLineEdit::Password);
    MountBtn->setObjectName("MountBtn");
    MountBtn->setGeometry(8, 72, 97, 33);
    MenBtn->setObjectName("MenBtn");
    MenBtn->setGeometry(128, 72, 97, 33);
    setTabOrder(UserEdit, PassEdit);
    setTabOrder(PassEdit, MountBtn);
    setTabOrder(MountBtn, MenBtn);

    setWindowTitle(Tr("Remote Device Login"));
    Label1->setText(Tr("User Name"));
    Password->setText(Tr("Password"));
    MountBtn->setText(Tr("Connect"));
    MenBtn->setText(Tr("Management"));

    on(MountBtn, &QPushButton::clicked, [this] { MountBtnClick(); });
    on(MenBtn, &QPushButton::clicked, [this] { MenBtnClick(); });
}

LoginResult TForm4::CheckLogin() {
    LoginState& login = Login();
    if (!login.CurrentDeviceAddress.empty()) {
        login.LoginUserName = ToText(UserEdit->text());
        login.LoginPassword = ToText(PassEdit->text());
    }
    return CheckDeviceLogin(CurrentCredentials(), m_fetch);
}

LoginResult TForm4::CheckLoginAndTell() {
    LoginResult result = LoginResult::NoAnswer;
    for (int check = 0; check < LoginChecks; ++check) {
        result = CheckLogin();
        if (result == LoginResult::Accepted || result == LoginResult::NoAnswer)
            break;
    }
    if (result == LoginResult::Refused) {
        m_context.message("Login failed, please check your username and password", "Login",
                          MessageIcon::Information);
    } else if (result != LoginResult::Accepted) {
        m_context.message("Connection fail", "Connect", MessageIcon::Error);
    }
    return result;
}

void TForm4::LoadShareList() {
    std::string page;
    for (int read = 0; read < ShareListReads && page.empty(); ++read)
        page = ReadUtilityPage(m_context, m_fetch);
    QComboBox* folders = m_context.forms.Form5->FolderCB;
    folders->clear();
    for (const std::string& name : OptionNames(ExtractQuotedValue(page, "allow_share=\"")))
        folders->addItem(ToQString(name));
    folders->setCurrentIndex(-1);
}

void TForm4::MountBtnClick() {
    if (CheckLoginAndTell() != LoginResult::Accepted)
        return;
    LoadShareList();
    hide();
    m_context.forms.Form5->showAndRaise();
}

void TForm4::MenBtnClick() {
    const LoginResult result = CheckLoginAndTell();
    if (result == LoginResult::Refused)
        PassEdit->setFocus();
    if (result != LoginResult::Accepted)
        return;
    std::this_thread::sleep_for(ConsolePause);
    hide();
    TForm2* console = m_context.forms.Form2;
    console->PageControl1->setCurrentIndex(2);
    console->PassEdit->clear();
    console->VerifyEdit->clear();
    console->showAndRaise();
}

void TForm4::FormShow() {
    m_context.forms.Form2->setEnabled(true);
    PassEdit->setFocus();
}

void TForm4::FormClose() {
    hide();
    m_context.forms.Form1->showAndRaise();
}

} // namespace tessel
