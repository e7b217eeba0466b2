/*
 * Builds a modal window with an editable address list and two buttons, and passes on an address
 * that the user confirms. OpenWith refills the list and shows the window each time it is wanted.
 * The Find button and Enter both end in FindBtnClick, which either reports a bad address and stays
 * open, or hides the window and emits findRequested for a connected receiver to act on. Cancel
 * hides it without emitting anything.
 */
#include "discovery/find_box_dialog.h"

#include "core/console/status_rules.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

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
    // Without this, Enter would add the typed text to the list before its form is checked.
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
    // Enter in the address finds, as the default button of a dialog does.
    on(AddressCombo->lineEdit(), &QLineEdit::returnPressed, [this] { FindBtnClick(); });
    on(CancelBtn, &QPushButton::clicked, [this] { hide(); });
}

void FindBoxDialog::OpenWith(const std::vector<std::string>& rememberedAddresses) {
    // Drops the items and text of the last use. The first address added then becomes the current
    // text, and an empty list leaves the field blank.
    AddressCombo->clear();
    for (const std::string& address : rememberedAddresses)
        AddressCombo->addItem(ToQString(address));
    AddressCombo->lineEdit()->selectAll();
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
    hide();
    emit findRequested(address);
}

} // namespace tessel
