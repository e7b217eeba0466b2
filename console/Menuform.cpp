#include "console/Menuform.h"

#include "access/Logindisk.h"
#include "app/device_page.h"
#include "app/login_state.h"
#include "app/qt_translation.h"
#include "console/disk_utility_page.h"
#include "console/file_server_page.h"
#include "console/ftp_server_page.h"
#include "console/ip_config_page.h"
#include "console/maintenance_page.h"
#include "console/modify_ftp_page.h"
#include "console/page_tabs.h"
#include "console/status_page.h"
#include "discovery/Mainform.h"
#include "net/curl_command_transport.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <thread>

namespace tessel {
namespace {

constexpr int ClientWidth = 587;
constexpr int ClientHeight = 552;
constexpr QRect PageControlGeometry(8, 8, 569, 537);
constexpr int TimerIntervalMs = 1000;

QTimer* NewStoppedTimer(QObject* parent, const char* name) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(TimerIntervalMs);
    return timer;
}

} // namespace

TForm2::TForm2(AppContext& context)
    : FormWindow(context, ClientWidth, ClientHeight), PageControl1(new ConsolePageControl(this)),
      Timer1(NewStoppedTimer(this, "Timer1")), Timer2(NewStoppedTimer(this, "Timer2")),
      // While a command waits for the box, the windows go on handling the user's input.
      m_commands(std::make_unique<CurlCommandTransport>([] { QCoreApplication::processEvents(); })) {
    setObjectName("Form2");
    CommandPauseMs = StandardCommandPauseMs;
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(PageControlGeometry);

    // Captions are translated tabs first, then page by page; "Set" once for all ten buttons.
    QStringList tabCaptions;
    for (const char* key : PageCaptionKeys)
        tabCaptions << Tr(key);
    const QString setCaption = Tr("Set");
    TabSheet1 = new StatusPage(context, *this, setCaption);
    TabSheet2 = new IpConfigPage(context, *this, setCaption);
    TabSheet3 = new MaintenancePage;
    TabSheet4 = new FileServerPage;
    TabSheet5 = new FtpServerPage(setCaption);
    TabSheet6 = new ModifyFtpPage(setCaption);
    TabSheet7 = new DiskUtilityPage(setCaption);
    const std::array<QWidget*, ConsolePageCount> pages = {TabSheet1, TabSheet2, TabSheet3, TabSheet4,
                                                          TabSheet5, TabSheet6, TabSheet7};
    for (size_t index = 0; index < pages.size(); ++index) {
        PageControl1->addTab(pages[index], tabCaptions[qsizetype(index)]);
        pages[index]->installEventFilter(this);
    }
    PassEdit = TabSheet1->PassEdit;
    VerifyEdit = TabSheet1->VerifyEdit;
    on(PageControl1, &ConsolePageControl::pageChosenByUser, [this] { PageControl1Change(); });
}

TForm2::~TForm2() = default;

CommandResult TForm2::SendCommand(const DeviceCommand& command) {
    return SendDeviceCommandTries(CommandUrl(Login().CurrentDeviceAddress, command), command.page,
                                  command.tries, *this, *m_commands);
}

void TForm2::ShowDeviceCaption() {
    setWindowTitle(Tr("Management") + " " + ToQString(Login().CurrentDeviceAddress));
}

void TForm2::FormShow() {
    ShowDeviceCaption();
    PageControl1->setTabVisible(int(StatusPageIndex), true);
    PageControl1->setTabVisible(int(ModifyFtpPageIndex), false);
    Timer1->stop();
}

void TForm2::PageControl1Change() {
    std::this_thread::sleep_for(std::chrono::milliseconds(CommandPauseMs));
    PageControl1->setTabVisible(int(ModifyFtpPageIndex), false);
    PageControl1->setTabVisible(int(FtpServerPageIndex), true);
}

void TForm2::FormClose() {
    Timer2->stop();
    hide();
    PageControl1->setTabVisible(int(ModifyFtpPageIndex), false);
    PageControl1->setTabVisible(int(FtpServerPageIndex), true);
    m_context.forms.Form4->showAndRaise();
}

// A page loads the box's state each time it becomes visible, whether the console was shown on it
// or the user picked its tab; a window restored by the system is not a new showing.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        const int index = PageControl1->indexOf(static_cast<QWidget*>(watched));
        if (index >= 0)
            m_context.guard.run([this, index] { reloadPage(unsigned(index)); });
    }
    return FormWindow::eventFilter(watched, event);
}

DeviceCredentials TForm2::loginState() const {
    return CurrentCredentials();
}

void TForm2::setLoginPassword(const std::string& password) {
    Login().LoginPassword = password;
}

void TForm2::setCurrentDeviceAddress(const std::string& address) {
    Login().CurrentDeviceAddress = address;
}

std::string TForm2::newAdminPassword() const {
    return ToText(PassEdit->text());
}

bool TForm2::automaticAddressChosen() const {
    return TabSheet2->AutoIPRB->isChecked();
}

std::string TForm2::typedDeviceAddress() const {
    return ToText(TabSheet2->IPAddressEdit->text());
}

unsigned TForm2::activePageIndex() const {
    return unsigned(PageControl1->currentIndex());
}

void TForm2::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    m_context.message(text, title, icon);
}

void TForm2::returnToDeviceSearch() {
    hide();
    TForm1* deviceList = m_context.forms.Form1;
    deviceList->showAndRaise();
    deviceList->ScanBtnClick();
}

// Only the pages built so far read the box; the others have nothing to load yet.
void TForm2::reloadPage(unsigned pageIndex) {
    if (pageIndex == StatusPageIndex)
        TabSheet1->TabSheet1Show();
    else if (pageIndex == IpConfigPageIndex)
        TabSheet2->TabSheet2Show();
}

} // namespace tessel
