#include "console/Menuform.h"

#include "console/disk_utility_page.h"
#include "console/file_server_page.h"
#include "console/ftp_server_page.h"
#include "console/ip_config_page.h"
#include "console/maintenance_page.h"
#include "console/modify_ftp_page.h"
#include "console/status_page.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "gui/box_wait.h"
#include "gui/logged_in_box.h"
#include "gui/qt_translation.h"

#include <QEvent>
#include <chrono>
#include <stop_token>
#include <thread>

namespace tessel {
namespace {

constexpr int ClientWidth = 587;
constexpr int ClientHeight = 552;
constexpr QRect PageControlGeometry(8, 8, 569, 537);

// Each call to the box runs while the console waits, so the windows keep painting. A call the
// user cancelled stops the whole command: the sender sends no further try.
class WaitingTransport final : public CommandTransport {
  public:
    WaitingTransport(NetworkWait& wait, QWidget* window, CommandTransport& transport,
                     std::stop_source& command)
        : m_wait(wait), m_window(window), m_transport(transport), m_command(command) {}

    CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                     const std::string& referer) override {
        return stopWhenCancelled(
            WaitForBox(m_wait, m_window, [&] { return m_transport.get(box, pathAndQuery, referer); }));
    }
    bool probe(const BoxEndpoint& box) override {
        return stopWhenCancelled(WaitForBox(m_wait, m_window, [&] { return m_transport.probe(box); }));
    }

  private:
    template <typename Reply> Reply stopWhenCancelled(Reply reply) {
        if (m_wait.cancelled())
            m_command.request_stop();
        return reply;
    }

    NetworkWait& m_wait;
    QWidget* m_window;
    CommandTransport& m_transport;
    std::stop_source& m_command;
};

} // namespace

TForm2::TForm2(AppContext& context, WindowFlow& flow, std::unique_ptr<CommandTransport> transport,
               std::unique_ptr<UploadTransport> upload)
    : FormWindow(context, ClientWidth, ClientHeight), m_flow(flow), m_transport(std::move(transport)),
      m_upload(std::move(upload)), PageControl1(new ConsolePageControl(this)) {
    setObjectName("Form2");
    CommandPauseMs = StandardCommandPauseMs;
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(PageControlGeometry);
    on(PageControl1, &ConsolePageControl::pageChosenByUser, [this] { PageControl1Change(); });
    // By now the page control has moved the focus into the page it shows.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && size_t(index) < m_pages.size() && m_pages[size_t(index)])
            m_pages[size_t(index)]->settleFocus();
    });
}

TForm2::~TForm2() = default;

// The pages and their dialogs are built when the console is first opened, so the program's start
// pays only for the window it shows.
void TForm2::CreatePages() {
    if (m_pages.front())
        return;
    // Captions are translated tabs first, then page by page; "Set" once for all ten buttons.
    QStringList tabCaptions;
    for (const char* key : PageCaptionKeys)
        tabCaptions << Tr(key);
    const QString setCaption = Tr("Set");
    m_pages = {new StatusPage(m_context, *this, m_flow, setCaption),
               new IpConfigPage(m_context, *this, m_flow, setCaption),
               new MaintenancePage(m_context, *this, m_flow, *m_upload),
               new FileServerPage(m_context, *this, m_flow),
               new FtpServerPage(m_context, *this, m_flow, setCaption),
               new ModifyFtpPage(m_context, *this, m_flow, setCaption),
               new DiskUtilityPage(m_context, *this, setCaption)};
    // Added while the console is hidden, the pages load nothing yet.
    for (size_t index = 0; index < m_pages.size(); ++index) {
        PageControl1->addTab(m_pages[index], tabCaptions[qsizetype(index)]);
        m_pages[index]->installEventFilter(this);
    }
}

void TForm2::OpenOn(size_t pageIndex) {
    CreatePages();
    PageControl1->setCurrentIndex(int(pageIndex));
    for (ConsolePage* page : m_pages)
        page->consoleOpened();
    showAndRaise();
    // Opened on the page it was left on, the console changes no page.
    settleActivePageFocus();
}

void TForm2::Leave() {
    for (ConsolePage* page : m_pages)
        if (page)
            page->consoleClosed();
    hide();
    PageControl1->setTabVisible(int(ModifyFtpPageIndex), false);
    PageControl1->setTabVisible(int(FtpServerPageIndex), true);
}

void TForm2::ShowDeviceCaption() {
    setWindowTitle(Tr("Management") + " " + ToQString(Login().endpoint.address));
}

void TForm2::FormShow() {
    CreatePages();
    ShowDeviceCaption();
    PageControl1->setTabVisible(int(StatusPageIndex), true);
    PageControl1->setTabVisible(int(ModifyFtpPageIndex), false);
    for (ConsolePage* page : m_pages)
        page->consoleShown();
}

void TForm2::DialogClosed(ConsoleDialogKind kind) {
    for (ConsolePage* page : m_pages)
        if (page)
            page->dialogClosed(kind);
}

void TForm2::PageControl1Change() {
    std::this_thread::sleep_for(std::chrono::milliseconds(CommandPauseMs));
    PageControl1->setTabVisible(int(ModifyFtpPageIndex), false);
    PageControl1->setTabVisible(int(FtpServerPageIndex), true);
}

// The console is disabled only while the box restarts; that wait ends on its own, with the
// new search, so the close box does nothing meanwhile.
void TForm2::FormClose() {
    if (!isEnabled())
        return;
    Leave();
    m_flow.showLogin();
}

// Some systems activate a window only after it is shown, and give it back the focus it had then.
// A message that a button asked leaves the focus where the user put it.
void TForm2::changeEvent(QEvent* event) {
    FormWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        settleActivePageFocus();
}

void TForm2::settleActivePageFocus() {
    if (m_pages.front())
        m_pages[activePageIndex()]->settleFocus();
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

std::optional<BoxState> TForm2::readState() {
    return ReadBoxState(m_context, this);
}

// The sender runs here and looks at this thread's stop between its calls to the box.
CommandOutcome TForm2::send(const DeviceCommand& command) {
    std::stop_source commandStop;
    const StopScope scope(commandStop.get_token());
    WaitingTransport transport(m_context.wait, this, *m_transport, commandStop);
    return SendDeviceCommandTries(command, *this, transport);
}

void TForm2::reloadActivePage() {
    reloadPage(activePageIndex());
}

MessageAnswer TForm2::message(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons) {
    return m_context.message(text, title, icon, buttons);
}

void TForm2::setConsoleEnabled(bool enabled) {
    setEnabled(enabled);
}

DeviceCredentials TForm2::loginState() const {
    return Login();
}

void TForm2::setLoginPassword(const std::string& password) {
    Login().password = password;
}

void TForm2::setCurrentDeviceAddress(const std::string& address) {
    Login().endpoint.address = address;
    ShowDeviceCaption();
}

unsigned TForm2::activePageIndex() const {
    return unsigned(PageControl1->currentIndex());
}

void TForm2::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    message(text, title, icon);
}

void TForm2::returnToDeviceSearch() {
    m_flow.searchAgain();
}

void TForm2::reloadPage(unsigned pageIndex) {
    if (pageIndex < m_pages.size())
        m_pages[pageIndex]->load();
}

void TForm2::setPageTabVisible(unsigned pageIndex, bool visible) {
    PageControl1->setTabVisible(int(pageIndex), visible);
}

void TForm2::showPage(unsigned pageIndex) {
    PageControl1->setCurrentIndex(int(pageIndex));
}

} // namespace tessel
