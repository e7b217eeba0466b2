#include "console/ftp_server_page.h"

#include "console/folder_items.h"
#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/console/ftp_rules.h"
#include "core/console/page_tabs.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"
#include "net/page_values.h"
#include "platform/text_codec.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace tessel {
namespace {

constexpr int PortLength = int(FtpPortFieldLength);
// The fifth column holds the box's handle of an account; it is never shown.
constexpr int HandleColumn = 4;
// The server's status entries, never translated; the first switches it on.
constexpr const char* EnableEntry = "Enable";
constexpr const char* DisableEntry = "Disable";
constexpr int BoxBytesRole = Qt::UserRole;

// As in the system's list views, a click below the rows leaves no row selected.
class ClickBesideRowsClears final : public QObject {
  public:
    // The filter sits on the viewport because that widget receives the presses on the rows and on
    // the empty area below them. As a child of the table it is deleted with it, so the page
    // creates it without keeping a pointer.
    explicit ClickBesideRowsClears(QTableWidget* table) : QObject(table), m_table(table) {
        table->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The press position is in viewport coordinates, which indexAt expects; an invalid index
        // means that no cell lies there. Clearing the selection emits itemSelectionChanged, so
        // AccountLVClick then disables the account buttons.
        if (event->type() == QEvent::MouseButtonPress &&
            !m_table->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
            m_table->clearSelection();
        return QObject::eventFilter(watched, event);
    }

  private:
    QTableWidget* m_table;
};

QTableWidgetItem* Cell(const std::string& text) {
    return new QTableWidgetItem(ToQString(text));
}

// Radio buttons under one parent exclude one another. The two pairs of anonymous settings
// therefore need a panel each; on a shared parent, choosing Read only would uncheck Enable.
QWidget* NewPanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

FtpServerPage::FtpServerPage(AppContext& context, ConsoleHost& host, WindowFlow& flow,
                             const QString& setCaption)
    : ConsolePage(context, host, "TabSheet5"), m_flow(flow) {
    QGroupBox* configuration = NewGroup(this, "FTPConfGB", Tr("FTP Configuration"), {6, 2, 552, 178});
    QLabel* serverStatus = NewLabel(configuration, "Label41", Tr("FTP Status"), {12, 26, 110, 20});
    FTPStatusCB = NewCombo(configuration, "FTPStatusCB", {126, 24, 90, 22});
    NameByCaption(serverStatus, {FTPStatusCB});
    FTPStatusCB->addItems({EnableEntry, DisableEntry});
    QLabel* port = NewLabel(configuration, "Label43", Tr("Port"), {226, 26, 36, 20});
    FTPPortEdit = NewEdit(configuration, "FTPPortEdit", {264, 24, 52, 22}, PortLength);
    NameByCaption(port, {FTPPortEdit});
    NewLabel(configuration, "Label44", Tr("(21 or 1025-65500)"), {322, 26, 132, 20});
    FTPStatusBtn = NewButton(configuration, "FTPStatusBtn", setCaption, {460, 22, 80, 26});

    NewLabel(configuration, "Label42", Tr("Allow anonymous"), {12, 64, 110, 20});
    QWidget* status = NewPanel(configuration, "FTPAnonyStatusPL", {126, 60, 260, 26});
    AnonyEnRB = NewRadio(status, "AnonyEnRB", Tr("Enable"), {0, 2, 110, 22});
    AnonyDisRB = NewRadio(status, "AnonyDisRB", Tr("Disable"), {120, 2, 130, 22});
    QWidget* access = NewPanel(configuration, "FTPAnonyReWrPL", {126, 88, 260, 26});
    AnonyReadORB = NewRadio(access, "AnonyReadORB", Tr("Read only"), {0, 2, 110, 22});
    AnonyWriteRB = NewRadio(access, "AnonyWriteRB", Tr("Read/Write"), {120, 2, 130, 22});
    QLabel* homeDirectory = NewLabel(configuration, "Label45", Tr("Home Directory"), {12, 122, 110, 20});
    AnonyHDCB = NewCombo(configuration, "AnonyHDCB", {126, 120, 200, 22});
    NameByCaption(homeDirectory, {AnonyHDCB});
    AnonyBtn = NewButton(configuration, "AnonyBtn", setCaption, {460, 142, 80, 26});

    QGroupBox* accounts = NewGroup(this, "FTPCreatAccGB", Tr("Account List"), {6, 186, 552, 306});
    AccountLV = new QTableWidget(0, HandleColumn + 1, accounts);
    AccountLV->setObjectName("AccountLV");
    AccountLV->setGeometry(12, 22, 528, 236);
    AccountLV->setHorizontalHeaderLabels(
        {Tr("User Name"), Tr("Password"), Tr("Access"), Tr("Enable/Disable"), "Value"});
    AccountLV->setColumnHidden(HandleColumn, true);
    // No caption of its own: the table is named by the group it fills.
    AccountLV->setAccessibleName(accounts->title());
    AccountLV->verticalHeader()->hide();
    AccountLV->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    AccountLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AccountLV->setSelectionBehavior(QAbstractItemView::SelectRows);
    AccountLV->setSelectionMode(QAbstractItemView::SingleSelection);
    new ClickBesideRowsClears(AccountLV);
    AccAddBtn = NewButton(accounts, "AccAddBtn", Tr("Create"), {12, 268, 96, 26});
    AccModifyBtn = NewButton(accounts, "AccModifyBtn", Tr("Modify"), {114, 268, 96, 26});
    AccStatusBtn = NewButton(accounts, "AccStatusBtn", Tr("Enable/Disable"), {216, 268, 120, 26});
    AccDelBtn = NewButton(accounts, "AccDelBtn", Tr("Delete"), {342, 268, 96, 26});
    setFocusRules(FTPStatusCB, {AccDelBtn});
    connectHandlers();
}

void FtpServerPage::connectHandlers() {
    on(FTPStatusBtn, &QPushButton::clicked, [this] { FTPStatusBtnClick(); });
    on(AnonyBtn, &QPushButton::clicked, [this] { AnonyBtnClick(); });
    on(AccountLV, &QTableWidget::itemSelectionChanged, [this] { AccountLVClick(); });
    on(AccAddBtn, &QPushButton::clicked, [this] { AccAddBtnClick(); });
    on(AccModifyBtn, &QPushButton::clicked, [this] { AccModifyBtnClick(); });
    on(AccStatusBtn, &QPushButton::clicked, [this] { AccStatusBtnClick(); });
    on(AccDelBtn, &QPushButton::clicked, [this] { AccDelBtnClick(); });
}

void FtpServerPage::dialogClosed(ConsoleDialogKind kind) {
    if (kind == ConsoleDialogKind::CreateFtpAccount)
        AccAddBtn->setEnabled(true);
}

// A page that could not be read fills the controls as an empty page would.
void FtpServerPage::TabSheet5Show() {
    ResetFtpAccountControls();
    const BoxState box = m_host.readState().value_or(BoxState{});
    FTPStatusCB->setCurrentIndex(FTPStatusCB->findText(box.ftpEnabled() ? EnableEntry : DisableEntry));
    FTPPortEdit->setText(ToQString(box.ftpPort));
    (box.ftpAnonymous ? AnonyEnRB : AnonyDisRB)->setChecked(true);
    (box.ftpAnonymousReadOnly ? AnonyReadORB : AnonyWriteRB)->setChecked(true);

    const std::vector<std::string> folders = OptionListValues(box.ftpFolders);
    FillFolders(AnonyHDCB, folders);
    std::vector<std::string> shownFolders;
    shownFolders.reserve(folders.size());
    for (const std::string& folder : folders)
        shownFolders.push_back(Utf8ToCodePage(folder));
    // FillFolders added the entries in the order of folders, so an index into shownFolders is also
    // an index into the combo box. The home folder is converted like the names, so both sides are
    // compared in the same form.
    AnonyHDCB->setCurrentIndex(int(HomeFolderEntry(shownFolders, Utf8ToCodePage(box.ftpAnonymousHome))));

    showAccounts(box.ftpAccountList);
}

// The account texts are shown as the box sends them; the password only as asterisks.
void FtpServerPage::showAccounts(const std::string& accountList) {
    AccountLV->setRowCount(0);
    // Rows are appended in the order of the parsed list, without sorting; AccStatusBtnClick relies
    // on this when it sends a row number.
    for (const FtpAccountRow& account : FtpAccountRows(accountList)) {
        const int row = AccountLV->rowCount();
        AccountLV->insertRow(row);
        AccountLV->setItem(row, 0, Cell(account.name));
        AccountLV->setItem(row, 1, Cell(MaskedPassword(account.password)));
        AccountLV->setItem(row, 2, Cell(account.access));
        AccountLV->setItem(row, 3, Cell(account.status));
        QTableWidgetItem* value = Cell(account.value);
        // The cell's text has been through ToQString, so the handle is also kept as raw bytes, and
        // selectedAccountValue reads those back for the commands.
        value->setData(BoxBytesRole, QByteArray(account.value.data(), qsizetype(account.value.size())));
        AccountLV->setItem(row, HandleColumn, value);
    }
}

// Besides the three buttons this hides the Modify FTP tab, so the tab disappears on a reload of
// this page and on a change of the selected row. The Create button is left as it is.
void FtpServerPage::ResetFtpAccountControls() {
    AccModifyBtn->setEnabled(false);
    AccStatusBtn->setEnabled(false);
    AccDelBtn->setEnabled(false);
    m_host.setPageTabVisible(ModifyFtpPageIndex, false);
}

std::optional<int> FtpServerPage::selectedRow() const {
    const QModelIndexList rows = AccountLV->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front().row();
}

std::string FtpServerPage::selectedAccountValue() const {
    const std::optional<int> row = selectedRow();
    if (!row)
        return {};
    return AccountLV->item(*row, HandleColumn)->data(BoxBytesRole).toByteArray().toStdString();
}

void FtpServerPage::AccountLVClick() {
    ResetFtpAccountControls();
    const bool chosen = selectedRow().has_value();
    AccModifyBtn->setEnabled(chosen);
    AccStatusBtn->setEnabled(chosen);
    AccDelBtn->setEnabled(chosen);
}

void FtpServerPage::FTPStatusBtnClick() {
    const std::string port = ToText(FTPPortEdit->text());
    // The port is checked whichever entry is chosen, so a refused port also keeps the server from
    // being switched off; the refusal is shown and nothing is sent.
    if (const std::optional<Refusal> refusal = CheckFtpPort(port)) {
        m_context.show(*refusal);
        return;
    }
    // An index of -1 means no entry is chosen and counts as disabled. The entry is recognised by
    // its text, not by its place in the list.
    const int entry = FTPStatusCB->currentIndex();
    const bool enabled = entry >= 0 && FTPStatusCB->itemText(entry) == EnableEntry;
    m_host.send(FtpServerCommand(enabled, port));
}

void FtpServerPage::AnonyBtnClick() {
    // The three anonymous settings go out together, also while Disable is chosen; without a chosen
    // home folder its name is passed as an empty string.
    m_host.send(FtpAnonymousCommand(AnonyEnRB->isChecked(), AnonyReadORB->isChecked(),
                                    SelectedFolder(AnonyHDCB).value_or(std::string())));
}

// The dialog works on the entry the box selected; a selection the box never took opens nothing.
void FtpServerPage::AccAddBtnClick() {
    ResetFtpAccountControls();
    if (!selectAccount(NewFtpAccountValue))
        return;
    m_flow.openConsoleDialog(ConsoleDialogKind::CreateFtpAccount);
}

// The Modify FTP page reads the account the box selected; nothing of the row is handed over.
void FtpServerPage::AccModifyBtnClick() {
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    if (!selectAccount(selectedAccountValue()))
        return;
    // This hides the Modify FTP tab, so it has to come before the tab is made visible below; the
    // other way round showPage would ask for a page without a tab.
    ResetFtpAccountControls();
    // Qt activates only a page whose tab is shown.
    m_host.setPageTabVisible(ModifyFtpPageIndex, true);
    m_host.showPage(ModifyFtpPageIndex);
}

// A box that answered every try with its failure page is told about; one that cannot be reached
// was told about by the sender, and a cancelled wait tells nothing.
bool FtpServerPage::selectAccount(const std::string& accountValue) {
    const CommandOutcome outcome =
        m_host.sendOrReload(SelectFtpAccountCommand(accountValue), FtpServerPageIndex);
    if (outcome.result == CommandResult::SendAgain)
        m_host.message("The device did not select the account; please try again.", "FTP Server",
                       MessageIcon::Information);
    // Both parts are needed: a Done whose verdict is Cancelled counts as not selected, so the
    // callers open nothing.
    return outcome.result == CommandResult::Done && outcome.verdict != Verdict::Cancelled;
}

// The box names an account by its row here, not by its value.
void FtpServerPage::AccStatusBtnClick() {
    // Rows count from 0, so the third account is passed as 2; without a selected row nothing is
    // sent.
    if (const std::optional<int> row = selectedRow())
        m_host.sendOrReload(ToggleFtpAccountCommand(size_t(*row)), FtpServerPageIndex);
}

void FtpServerPage::AccDelBtnClick() {
    if (!selectedRow())
        return;
    if (m_host.message("Selected account will be deleted. Are you sure?", "Account List",
                       MessageIcon::Question, MessageButtons::OkCancelDefaultCancel) != MessageAnswer::Ok)
        return;
    m_host.sendOrReload(DeleteFtpAccountCommand(selectedAccountValue()), FtpServerPageIndex);
}

} // namespace tessel
