#include "access/Logindisk.h"

#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "core/option_list_names.h"
#include "gui/field_caption.h"
#include "gui/logged_in_box.h"
#include "gui/qt_translation.h"

#include <chrono>
#include <thread>

namespace tessel {
namespace {

constexpr int LoginChecks = 8;
constexpr int ShareListReads = 8;
constexpr auto ConsolePause = std::chrono::milliseconds(50);

// While the window waits on the box, the pressed button says so: greyed controls alone look the
// same as a window that hangs, and a busy cursor is not seen on a touchpad or in a screenshot.
class WaitingCaption final {
  public:
    explicit WaitingCaption(QPushButton* button) : m_button(button), m_caption(button->text()) {
        m_button->setText(Tr("Logging in..."));
    }
    ~WaitingCaption() { m_button->setText(m_caption); }
    WaitingCaption(const WaitingCaption&) = delete;
    WaitingCaption& operator=(const WaitingCaption&) = delete;

  private:
    QPushButton* m_button;
    QString m_caption;
};

} // namespace

TForm4::TForm4(AppContext& context, WindowFlow& flow)
    : FormWindow(context, 239, 114), m_flow(flow), Label1(new QLabel(this)), Password(new QLabel(this)),
      UserEdit(new QLineEdit(this)), PassEdit(new QLineEdit(this)), MountBtn(new QPushButton(this)),
      MenBtn(new QPushButton(this)) {
    setObjectName("Form4");
    setClosedByEscape(true);
    // Each caption stands level with its field, in the field's face.
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 8, 97, 24);
    Password->setObjectName("Password");
    Password->setGeometry(8, 40, 97, 24);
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
    NameByCaption(Label1, {UserEdit});
    NameByCaption(Password, {PassEdit});

    // Both handlers run through the handler guard by way of on(). Enter gets the same protection,
    // since it clicks MountBtn instead of calling MountBtnClick directly.
    on(MountBtn, &QPushButton::clicked, [this] { MountBtnClick(); });
    on(MenBtn, &QPushButton::clicked, [this] { MenBtnClick(); });
    // Enter after the password connects, as the first button of a login does.
    connect(PassEdit, &QLineEdit::returnPressed, MountBtn, &QPushButton::click);
}

LoginCheck TForm4::CheckLogin() {
    DeviceCredentials& login = Login();
    if (!login.endpoint.address.empty()) {
        login.user = ToText(UserEdit->text());
        login.password = ToText(PassEdit->text());
    }
    return CheckCurrentLogin(m_context, this);
}

LoginCheck TForm4::CheckLoginAndTell(QPushButton* pressed) {
    LoginCheck check;
    {
        const WaitingCaption waiting(pressed);
        for (int attempt = 0; attempt < LoginChecks; ++attempt) {
            check = CheckLogin();
            if (check.accepted() || !check.pageCame)
                break;
        }
    }
    if (check.verdict == Verdict::Cancelled)
        return check;
    if (check.refused()) {
        m_context.message("Login failed, please check your username and password", "Login",
                          MessageIcon::Information);
    } else if (!check.accepted()) {
        m_context.message("Connection fail", "Connect", MessageIcon::Error);
    }
    return check;
}

// A cancelled read ends the reads: the user asked to stop waiting.
std::vector<std::string> TForm4::ReadShareList(QPushButton* pressed) {
    const WaitingCaption waiting(pressed);
    std::optional<BoxState> state;
    for (int read = 0; read < ShareListReads && !state && !m_context.wait.cancelled(); ++read)
        state = ReadBoxState(m_context, this);
    return state ? OptionListNames(state->allowedShares) : std::vector<std::string>();
}

void TForm4::MountBtnClick() {
    if (!CheckLoginAndTell(MountBtn).accepted())
        return;
    const std::vector<std::string> shares = ReadShareList(MountBtn);
    if (m_context.wait.cancelled())
        return;
    hide();
    m_flow.showConnectDisk(shares);
}

void TForm4::MenBtnClick() {
    const LoginCheck check = CheckLoginAndTell(MenBtn);
    if (check.refused())
        PassEdit->setFocus();
    if (!check.accepted())
        return;
    std::this_thread::sleep_for(ConsolePause);
    hide();
    m_flow.openConsole(MaintenancePageIndex);
}

void TForm4::BoxChosen() {
    const std::string& box = Login().endpoint.address;
    if (box != m_passwordBox)
        PassEdit->clear();
    m_passwordBox = box;
}

void TForm4::FormShow() {
    // Emitted at each show, not just the first; ScanTesselApp answers it by enabling the console.
    emit shown();
    PassEdit->setFocus();
}

void TForm4::FormClose() {
    // FormWindow ignores Qt's close event, so the window would stay on the screen without this.
    hide();
    m_flow.showDeviceList();
}

} // namespace tessel
