#include "app/startup.h"

#include "access/Logindisk.h"
#include "access/Mountform.h"
#include "app/program_identity.h"
#include "console/Menuform.h"
#include "console/console_dialogs.h"
#include "discovery/Mainform.h"

#include <QApplication>

namespace tessel {
namespace {

// The windows are laid out in pixels for a small sans-serif face, as on the boxes' own setup CDs.
void UseCompactFont() {
    QFont font = QApplication::font();
    // A size in pixels, unlike one in points, does not grow with the screen's DPI setting, so the
    // text keeps fitting the fixed geometry.
    font.setPixelSize(11);
    QApplication::setFont(font);
}

template <typename Form, typename... Args>
Form* Create(std::vector<std::unique_ptr<QWidget>>& windows, Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    // Taken before the move empties the unique_ptr. The pointer stays valid when the vector grows,
    // because only the owners move, not the windows.
    Form* raw = form.get();
    windows.push_back(std::move(form));
    return raw;
}

} // namespace

ScanTesselApp::ScanTesselApp(PlatformServices services, std::unique_ptr<DiscoverySocket> socket,
                             std::unique_ptr<CommandTransport> commands,
                             std::unique_ptr<UploadTransport> upload)
    : m_context(std::move(services)) {
    UseCompactFont();
    ShowProgramIdentity();
    WindowFlow& flow = *this;
    // The device list comes first: it switches translation on for every window after it.
    m_deviceList = Create<TForm1>(m_windows, m_context, flow, std::move(socket));
    m_console = Create<TForm2>(m_windows, m_context, flow, std::move(commands), std::move(upload));
    m_login = Create<TForm4>(m_windows, m_context, flow);
    m_connectDisk = Create<TForm5>(m_windows, m_context, flow);
    m_createFolder = Create<TForm6>(m_windows, m_context, *m_console);
    m_renameFolder = Create<TForm7>(m_windows, m_context, *m_console);
    m_sharePassword = Create<TForm8>(m_windows, m_context, *m_console);
    m_createFtpAccount = Create<TForm9>(m_windows, m_context, *m_console);
    m_createFtpFolder = Create<TForm10>(m_windows, m_context, *m_console);
    m_renameFtpFolder = Create<TForm11>(m_windows, m_context, *m_console);
    const std::pair<ConsoleDialog*, ConsoleDialogKind> dialogs[] = {
        {m_createFolder, ConsoleDialogKind::CreateFolder},
        {m_renameFolder, ConsoleDialogKind::RenameFolder},
        {m_sharePassword, ConsoleDialogKind::SharePassword},
        {m_createFtpAccount, ConsoleDialogKind::CreateFtpAccount},
        {m_createFtpFolder, ConsoleDialogKind::CreateFtpFolder},
        {m_renameFtpFolder, ConsoleDialogKind::RenameFtpFolder}};
    // Structured bindings are captured by name: clang before 16 cannot capture them directly.
    for (const auto& [dialog, kind] : dialogs)
        QObject::connect(dialog, &ConsoleDialog::closed, m_console,
                         [this, kind = kind] { m_console->DialogClosed(kind); });
    // Whenever the login window shows, the console behind it works again.
    QObject::connect(m_login, &TForm4::shown, m_console, [this] { m_console->setEnabled(true); });
}

// No window calls another while it is destroyed, so the order does not matter.
ScanTesselApp::~ScanTesselApp() = default;

void ScanTesselApp::start() {
    m_deviceList->show();
}

void ScanTesselApp::showDeviceList() {
    m_deviceList->showAndRaise();
}

void ScanTesselApp::searchAgain() {
    // The console and the login window are dealt with first, and the device list is brought to the
    // front before its scan handler runs, so the search does not start behind a hidden list.
    m_console->Leave();
    m_login->hide();
    m_deviceList->showAndRaise();
    m_deviceList->ScanBtnClick();
}

void ScanTesselApp::showLogin() {
    m_login->showAndRaise();
}

void ScanTesselApp::showLoginForChosenBox() {
    m_login->BoxChosen();
    m_login->showAndRaise();
}

void ScanTesselApp::showConnectDisk(const std::vector<std::string>& sharedFolders) {
    // Filled before it is shown: FormShow does not touch the folder list, so the window would
    // otherwise appear with the folders of the previous login.
    m_connectDisk->ShowSharedFolders(sharedFolders);
    m_connectDisk->showAndRaise();
}

void ScanTesselApp::openConsole(size_t pageIndex) {
    m_console->OpenOn(pageIndex);
}

void ScanTesselApp::openConsoleDialog(ConsoleDialogKind kind, const std::string& folder) {
    // Only the two rename dialogs and the share password dialog use the folder; the create dialogs
    // ignore it. With no default case, a compiler can warn when a new kind is not handled here.
    switch (kind) {
    case ConsoleDialogKind::CreateFolder:
        return m_createFolder->Open();
    case ConsoleDialogKind::RenameFolder:
        return m_renameFolder->OpenFor(folder);
    case ConsoleDialogKind::SharePassword:
        return m_sharePassword->OpenFor(folder);
    case ConsoleDialogKind::CreateFtpAccount:
        return m_createFtpAccount->Open();
    case ConsoleDialogKind::CreateFtpFolder:
        return m_createFtpFolder->Open();
    case ConsoleDialogKind::RenameFtpFolder:
        return m_renameFtpFolder->OpenFor(folder);
    }
}

void ScanTesselApp::endProgram(int status) {
    // Whether this returns depends on the service given. The one from main only ends the event
    // loop, so the calling handler still runs to its end.
    m_context.services.endProcess(status);
}

} // namespace tessel
