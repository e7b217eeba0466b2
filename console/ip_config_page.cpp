#include "console/ip_config_page.h"

#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/console/status_rules.h"
#include "core/discovery/subnet.h"
#include "core/login_state.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int AddressLength = int(AddressFieldLength);
// A box that keeps answering without an address is asked this often before the page gives up;
// a page that cannot be read ends the load at once.
constexpr int AddressLoads = 8;

constexpr int CaptionX = 40;
constexpr int EditX = 160;

} // namespace

IpConfigPage::IpConfigPage(AppContext& context, ConsoleHost& host, WindowFlow& flow,
                           const QString& setCaption)
    : ConsolePage(context, host, "TabSheet2"), m_flow(flow) {
    QGroupBox* group = NewGroup(this, "IPinforGB", Tr("IP Information"), {6, 2, 552, 262});
    NewLabel(group, "IPOption", Tr("IP Option"), {16, 28, 120, 20});
    AutoIPRB = NewRadio(group, "AutoIPRB", Tr("Automatic IP"), {EditX, 26, 240, 22});
    StaticIPRB = NewRadio(group, "StaticIPRB", Tr("Static IP as below"), {EditX, 52, 240, 22});
    PairRadios(AutoIPRB, StaticIPRB);

    // Caption and edit share a row: the caption starts 2 pixels lower and is 160 - 40 - 6 = 114
    // wide, which leaves 6 pixels free before the edit.
    const auto addressRow = [group](const char* label, const char* caption, const char* edit, int y,
                                    int maxLength) {
        QLabel* captionLabel =
            NewLabel(group, label, Tr(caption), {CaptionX, y + 2, EditX - CaptionX - 6, 20});
        QLineEdit* field = NewEdit(group, edit, {EditX, y, 160, 22}, maxLength);
        NameByCaption(captionLabel, {field});
        return field;
    };
    IPAddressEdit = addressRow("Label23", TextKey("IP Address"), "IPAddressEdit", 90, AddressLength);
    SubMaskEdit = addressRow("Label24", TextKey("Subnet Mask"), "SubMaskEdit", 118, AddressLength);
    GatewayEdit = addressRow("Label25", TextKey("Gateway"), "GatewayEdit", 146, AddressLength);
    PrimaryDnsEdit = addressRow("Label26", TextKey("Primary DNS"), "PrimaryDnsEdit", 174, AddressLength);
    SecondDnsEdit = addressRow("Label27", TextKey("Secondary DNS"), "SecondDnsEdit", 202, 0);
    IPinforBtn = NewButton(group, "IPinforBtn", setCaption, {460, 226, 80, 26});

    on(AutoIPRB, &QRadioButton::clicked, [this] { AutoIPRBClick(); });
    on(StaticIPRB, &QRadioButton::clicked, [this] { StaticIPRBClick(); });
    on(IPinforBtn, &QPushButton::clicked, [this] { IPinforBtnClick(); });
}

void IpConfigPage::TabSheet2Show() {
    for (int load = 0; load < AddressLoads; ++load) {
        const std::optional<BoxState> box = m_host.readState();
        if (!box)
            return;
        (IsAutomaticAddress(box->addressType) ? AutoIPRB : StaticIPRB)->setChecked(true);
        // setChecked does not emit clicked, so neither radio handler runs during a load and the
        // edits have to be switched here.
        enableAddressEdits(StaticIPRB->isChecked());
        // Shown in automatic mode too: the box's current values, not to be edited.
        IPAddressEdit->setText(ToQString(box->address));
        SubMaskEdit->setText(ToQString(box->subnetMask));
        GatewayEdit->setText(ToQString(box->gateway));
        PrimaryDnsEdit->setText(ToQString(box->primaryDns));
        SecondDnsEdit->setText(ToQString(box->secondaryDns));
        if (!IPAddressEdit->text().isEmpty())
            return;
    }
}

void IpConfigPage::AutoIPRBClick() {
    enableAddressEdits(false);
}

void IpConfigPage::StaticIPRBClick() {
    enableAddressEdits(true);
}

// Disabled edits keep their text, so going from automatic to static starts from whatever they last
// held.
void IpConfigPage::enableAddressEdits(bool enabled) {
    for (QLineEdit* edit : {IPAddressEdit, SubMaskEdit, GatewayEdit, PrimaryDnsEdit, SecondDnsEdit})
        edit->setEnabled(enabled);
}

void IpConfigPage::IPinforBtnClick() {
    const bool automatic = AutoIPRB->isChecked();
    const std::string typedAddress = ToText(IPAddressEdit->text());
    // Nothing goes out that the box could not take or the subnet test could not read.
    if (!automatic && !IsDottedAddress(typedAddress)) {
        m_host.message("The IP address must be four numbers from 0 to 255 separated by dots", "IP Infomation",
                       MessageIcon::Information);
        IPAddressEdit->setFocus();
        return;
    }
    const DeviceCommand command =
        automatic
            ? AutomaticAddressCommand()
            : StaticAddressCommand({typedAddress, ToText(SubMaskEdit->text()), ToText(GatewayEdit->text()),
                                    ToText(PrimaryDnsEdit->text()), ToText(SecondDnsEdit->text())});
    IPinforBtn->setEnabled(false);
    m_host.send(command);
    IPinforBtn->setEnabled(true);
    if (!CheckSubNet(Login().endpoint.address, m_context.services.adapters())) {
        m_host.message("Subnet differ, Connection fail", "Search for Remote Devices",
                       MessageIcon::Information);
        m_flow.searchAgain();
    }
}

} // namespace tessel
