#include "console/ftp_server_page.h"

#include "console/page_controls.h"
#include "gui/qt_translation.h"

#include <QHeaderView>

namespace tessel {
namespace {

constexpr int PortLength = 5;
// The fifth column holds the box's handle of an account; it is never shown.
constexpr int HandleColumn = 4;

QWidget* NewPanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

FtpServerPage::FtpServerPage(AppContext& context, ConsoleHost& host, const QString& setCaption)
    : StaticConsolePage(context, host, "TabSheet5"),
      m_accountDialog(std::make_unique<TForm9>(context, host)) {
    QGroupBox* configuration = NewGroup(this, "FTPConfGB", Tr("FTP Configuration"), {6, 2, 552, 178});
    NewLabel(configuration, "Label41", Tr("FTP Status"), {12, 26, 110, 20});
    FTPStatusCB = NewCombo(configuration, "FTPStatusCB", {126, 24, 90, 22});
    FTPStatusCB->addItems({"Enable", "Disable"});
    NewLabel(configuration, "Label43", Tr("Port"), {226, 26, 36, 20});
    FTPPortEdit = NewEdit(configuration, "FTPPortEdit", {264, 24, 52, 22}, PortLength);
    NewLabel(configuration, "Label44", Tr("(21 or 1025-65500)"), {322, 26, 132, 20});
    FTPStatusBtn = NewButton(configuration, "FTPStatusBtn", setCaption, {460, 22, 80, 26});

    NewLabel(configuration, "Label42", Tr("Allow anonymous"), {12, 64, 110, 20});
    QWidget* status = NewPanel(configuration, "FTPAnonyStatusPL", {126, 60, 260, 26});
    AnonyEnRB = NewRadio(status, "AnonyEnRB", Tr("Enable"), {0, 2, 110, 22});
    AnonyDisRB = NewRadio(status, "AnonyDisRB", Tr("Disable"), {120, 2, 130, 22});
    QWidget* access = NewPanel(configuration, "FTPAnonyReWrPL", {126, 88, 260, 26});
    AnonyReadORB = NewRadio(access, "AnonyReadORB", Tr("Read only"), {0, 2, 110, 22});
    AnonyWriteRB = NewRadio(access, "AnonyWriteRB", Tr("Read/Write"), {120, 2, 130, 22});
    NewLabel(configuration, "Label45", Tr("Home Directory"), {12, 122, 110, 20});
    AnonyHDCB = NewCombo(configuration, "AnonyHDCB", {126, 120, 200, 22});
    AnonyBtn = NewButton(configuration, "AnonyBtn", setCaption, {460, 142, 80, 26});

    QGroupBox* accounts = NewGroup(this, "FTPCreatAccGB", Tr("Account List"), {6, 186, 552, 306});
    AccountLV = new QTableWidget(0, HandleColumn + 1, accounts);
    AccountLV->setObjectName("AccountLV");
    AccountLV->setGeometry(12, 22, 528, 236);
    AccountLV->setHorizontalHeaderLabels(
        {Tr("User Name"), Tr("Password"), Tr("Access"), Tr("Enable/Disable"), "Value"});
    AccountLV->setColumnHidden(HandleColumn, true);
    AccountLV->verticalHeader()->hide();
    AccountLV->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    AccountLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AccountLV->setSelectionBehavior(QAbstractItemView::SelectRows);
    AccountLV->setSelectionMode(QAbstractItemView::SingleSelection);
    AccAddBtn = NewButton(accounts, "AccAddBtn", Tr("Create"), {12, 268, 96, 26});
    AccModifyBtn = NewButton(accounts, "AccModifyBtn", Tr("Modify"), {114, 268, 96, 26});
    AccStatusBtn = NewButton(accounts, "AccStatusBtn", Tr("Enable/Disable"), {216, 268, 120, 26});
    AccDelBtn = NewButton(accounts, "AccDelBtn", Tr("Delete"), {342, 268, 96, 26});
}

} // namespace tessel
