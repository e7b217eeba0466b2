#include "discovery/find_box_dialog.h"

#include "core/console/status_rules.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tessel {

FindBoxDialog::FindBoxDialog(AppContext& context, QWidget* parent)
    : FormWindow(context, 320, 98), AddressLabel(new QLabel(this)), AddressCombo(new QComboBox(this)),
      FindBtn(new QPushButton(this)), CancelBtn(new QPushButton(this)) {
    setObjectName("FindBoxDialog");
    setParent(parent, Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    setClosedByEscape(true);

    AddressLabel->setObjectName("AddressLabel");
    AddressLabel->setGeometry(16, 12, 288, 17);
    AddressCombo->setObjectName("AddressCombo");
    AddressCombo->setGeometry(16, 30, 288, 24);
    AddressCombo->setEditable(true);
    AddressCombo->setInsertPolicy(QComboBox::NoInsert);
    FindBtn->setObjectName("FindBtn");
    FindBtn->setGeometry(112, 62, 92, 28);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(212, 62, 92, 28);

    setWindowTitle(Tr("Find a Device by Address"));
    AddressLabel->setText(Tr("Address of the device:"));
    FindBtn->setText(Tr("Find"));
    CancelBtn->setText(Tr("Cancel"));
    NameByCaption(AddressLabel, {AddressCombo});

    on(FindBtn, &QPushButton::clicked, [this] { FindBtnClick(); });
    AddressCombo->installEventFilter(this);
    on(CancelBtn, &QPushButton::clicked, [this] { FormClose(); });
}

// Enter in the address finds, as the default button of a dialog does. The key ends here: left to
// the window, it would press the button that has the focus once the search began, Cancel.
bool FindBoxDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AddressCombo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_context.guard.run([this] { FindBtnClick(); });
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void FindBoxDialog::OpenWith(const std::vector<std::string>& rememberedAddresses) {
    AddressCombo->clear();
    for (const std::string& address : rememberedAddresses)
        AddressCombo->addItem(ToQString(address));
    AddressCombo->lineEdit()->selectAll();
    showSearching(std::nullopt);
    showAndRaise();
    AddressCombo->setFocus();
}

void FindBoxDialog::FindBtnClick() {
    const std::string address = ToText(AddressCombo->currentText().trimmed());
    if (!IsDottedAddress(address)) {
        m_context.message("Please enter an IPv4 address such as 192.168.1.20.", "Find a Device by Address",
                          MessageIcon::Error);
        AddressCombo->setFocus();
        return;
    }
    showSearching(address);
    emit findRequested(address);
}

void FindBoxDialog::AnsweredFrom(const std::string& address) {
    if (m_searched == address)
        FormClose();
}

void FindBoxDialog::NoAnswerFrom(const std::string& address) {
    if (m_searched != address)
        return;
    showSearching(std::nullopt);
    // The address on a line of its own reads the same in every language, whatever its word order.
    m_context.services.messages.show(
        TranslateText(TextKey("No device answered at this address.")) + "\n" + address,
        TranslateText("Find a Device by Address"), MessageIcon::Information, MessageButtons::Ok);
    AddressCombo->setFocus();
    AddressCombo->lineEdit()->selectAll();
}

void FindBoxDialog::FormClose() {
    showSearching(std::nullopt);
    hide();
}

// While the dialog searches, the address stays in view, greyed, and the button says what goes on;
// Cancel and Escape still close the dialog.
void FindBoxDialog::showSearching(const std::optional<std::string>& address) {
    m_searched = address;
    AddressCombo->setEnabled(!address);
    FindBtn->setEnabled(!address);
    FindBtn->setText(address ? Tr("Searching...") : Tr("Find"));
    if (address)
        CancelBtn->setFocus();
}

} // namespace tessel
