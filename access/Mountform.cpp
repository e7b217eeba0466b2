#include "access/Mountform.h"

#include "core/login_state.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

namespace tessel {

TForm5::TForm5(AppContext& context, WindowFlow& flow)
    : FormWindow(context, 241, 175), m_flow(flow), Label1(new QLabel(this)), Label2(new QLabel(this)),
      Label3(new QLabel(this)), CmbDrive(new QComboBox(this)), FolderCB(new QComboBox(this)),
      FolderPassEdit(new QLineEdit(this)), LoginConn_CheckBox(new QCheckBox(this)),
      MountSetBtn(new QPushButton(this)), MountWaitLabel(new QLabel(this)) {
    setObjectName("Form5");
    Label1->setObjectName("Label1");
    // Each caption stands level with its field.
    Label1->setGeometry(8, 8, 105, 24);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, 40, 105, 24);
    Label3->setObjectName("Label3");
    Label3->setGeometry(8, 72, 105, 24);
    CmbDrive->setObjectName("CmbDrive");
    CmbDrive->setGeometry(120, 8, 113, 24);
    FolderCB->setObjectName("FolderCB");
    FolderCB->setGeometry(120, 40, 113, 24);
    FolderPassEdit->setObjectName("FolderPassEdit");
    FolderPassEdit->setGeometry(120, 72, 113, 24);
    FolderPassEdit->setEchoMode(QLineEdit::Password);
    LoginConn_CheckBox->setObjectName("LoginConn_CheckBox");
    LoginConn_CheckBox->setGeometry(8, 104, 225, 25);
    MountSetBtn->setObjectName("MountSetBtn");
    MountSetBtn->setGeometry(152, 136, 81, 33);
    // Beside the button, in the room the window has left of it.
    MountWaitLabel->setObjectName("MountWaitLabel");
    MountWaitLabel->setGeometry(8, 136, 136, 33);
    MountWaitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MountWaitLabel->hide();
    setTabOrder(CmbDrive, FolderCB);
    setTabOrder(FolderCB, FolderPassEdit);
    setTabOrder(FolderPassEdit, MountSetBtn);
    setTabOrder(MountSetBtn, LoginConn_CheckBox);
    on(MountSetBtn, &QPushButton::clicked, [this] { MountSetBtnClick(); });
    setClosedByEscape(true);
}

void TForm5::ShowSharedFolders(const std::vector<std::string>& folders) {
    // The window is reused for the whole run, so folders from an earlier login would otherwise
    // stay in the list.
    FolderCB->clear();
    for (const std::string& name : folders)
        FolderCB->addItem(ToQString(name));
    // Qt selects the first item added to an empty combo box. Without this reset MountSetBtnClick
    // would take that folder as the user's choice.
    FolderCB->setCurrentIndex(-1);
}

void TForm5::fillDriveLetters() {
    CmbDrive->clear();
    for (char letter : FreeDriveLetters(m_context.services.drives))
        CmbDrive->addItem(QString(QChar(letter)));
    if (CmbDrive->count() > 0)
        CmbDrive->setCurrentIndex(0);
}

void TForm5::FormShow() {
    fillDriveLetters();
    setWindowTitle(Tr("Connect Disk"));
    Label1->setText(Tr("Disk Number"));
    Label2->setText(Tr("Folder"));
    Label3->setText(Tr("Password"));
    NameByCaption(Label1, {CmbDrive});
    NameByCaption(Label2, {FolderCB});
    NameByCaption(Label3, {FolderPassEdit});
    LoginConn_CheckBox->setText(Tr("Reconnect at logon"));
    MountSetBtn->setText(Tr("Set"));
}

void TForm5::MountSetBtnClick() {
    if (CmbDrive->currentIndex() < 0) {
        m_context.message("Please Select Disk Name!", "Connection Error", MessageIcon::Question);
        return;
    }
    // The box logged into, not the device list's row: the row still shows the old address after
    // the box was given a static one.
    const std::string& address = Login().endpoint.address;
    if (address.empty()) {
        m_context.message("Please Select Remote Device!", "Connection Error", MessageIcon::Question);
        return;
    }
    const std::string folder = FolderCB->currentIndex() < 0 ? std::string() : ToText(FolderCB->currentText());
    const uint32_t code =
        MapNetworkDrive(address, ToText(CmbDrive->currentText()).front(), LoginConn_CheckBox->isChecked(),
                        folder, ToText(FolderPassEdit->text()));
    // The letter just mapped, or found taken meanwhile, is no longer free: left in the list, it
    // would invite a "Set" that can only fail.
    if (code == DriveResult::NoError || code == DriveResult::AlreadyAssigned)
        fillDriveLetters();
    m_context.message(DriveResultMessage(code), "Connect", MessageIcon::Information);
    if (code == DriveResult::NoError && FolderCB->count() > 0)
        FolderCB->setCurrentIndex(0);
}

uint32_t TForm5::MapNetworkDrive(const std::string& address, char letter, bool reconnect,
                                 const std::string& folder, const std::string& password) {
    NetworkDriveService& drives = m_context.services.drives;
    const DriveConnection connection = ShareConnection(address, letter, folder);
    showMappingUnderWay(connection);
    const struct HideWhenDone {
        QLabel* label;
        ~HideWhenDone() { label->hide(); }
    } hideWhenDone{MountWaitLabel};
    return m_context.wait.run(this, [&] { return drives.addConnection(connection, password, reconnect); });
}

void TForm5::showMappingUnderWay(const DriveConnection& connection) {
    // The letter stays in view in its list; the share goes on the second line.
    const QString share = ToQString(connection.remoteName);
    MountWaitLabel->setText(
        Tr("Connecting the drive...") + "\n" +
        MountWaitLabel->fontMetrics().elidedText(share, Qt::ElideMiddle, MountWaitLabel->width()));
    MountWaitLabel->show();
}

void TForm5::FormClose() {
    // The close event itself is ignored by FormWindow, so hiding is what takes the window off the
    // screen.
    hide();
    m_flow.showLogin();
}

} // namespace tessel
