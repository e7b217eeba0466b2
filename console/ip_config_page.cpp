#include "console/ip_config_page.h"

#include "access/Logindisk.h"
#include "app/device_page.h"
#include "app/login_state.h"
#include "app/qt_translation.h"
#include "console/Menuform.h"
#include "console/command_builders.h"
#include "console/page_controls.h"
#include "console/status_rules.h"
#include "discovery/Mainform.h"

namespace tessel {
namespace {

constexpr int AddressLength = 15;
// A box that keeps answering without an address is asked this often before the page gives up.
constexpr int AddressLoads = 8;

constexpr int CaptionX = 40;
constexpr int EditX = 160;

} // namespace

IpConfigPage::IpConfigPage(AppContext& context, TForm2& console, const QString& setCaption)
    : m_context(context), m_console(console) {
    setObjectName("TabSheet2");
    QGroupBox* group = NewGroup(this, "IPinforGB", Tr("IP Information"), {6, 2, 552, 262});
    NewLabel(group, "IPOption", Tr("IP Option"), {16, 28, 120, 20});
    AutoIPRB = NewRadio(group, "AutoIPRB", Tr("Automatic IP"), {EditX, 26, 240, 22});
    StaticIPRB = NewRadio(group, "StaticIPRB", Tr("Static IP as below"), {EditX, 52, 240, 22});
    PairRadios(AutoIPRB, StaticIPRB);

    const auto addressRow = [group](const char* label, const char* caption, const char* edit, int y,
                                    int maxLength) {
        NewLabel(group, label, Tr(caption), {CaptionX, y + 2, EditX - CaptionX - 6, 20});
        return NewEdit(group, edit, {EditX, y, 160, 22}, maxLength);
    };
    IPAddressEdit = addressRow("Label23", "IP Address", "IPAddressEdit", 90, AddressLength);
    SubMaskEdit = addressRow("Label24", "Subnet Mask", "SubMaskEdit", 118, AddressLength);
    GatewayEdit = addressRow("Label25", "Gateway", "GatewayEdit", 146, AddressLength);
    PrimaryDnsEdit = addressRow("Label26", "Primary DNS", "PrimaryDnsEdit", 174, AddressLength);
    SecondDnsEdit = addressRow("Label27", "Secondary DNS", "SecondDnsEdit", 202, 0);
    IPinforBtn = NewButton(group, "IPinforBtn", setCaption, {460, 226, 80, 26});

    OnEvent(m_context, this, AutoIPRB, &QRadioButton::clicked, [this] { AutoIPRBClick(); });
    OnEvent(m_context, this, StaticIPRB, &QRadioButton::clicked, [this] { StaticIPRBClick(); });
    OnEvent(m_context, this, IPinforBtn, &QPushButton::clicked, [this] { IPinforBtnClick(); });
}

void IpConfigPage::TabSheet2Show() {
    for (int load = 0; load < AddressLoads; ++load) {
        const std::string page = ReadUtilityPage(m_context);
        const auto value = [&page](const char* key) { return ExtractQuotedValue(page, key); };
        (IsAutomaticAddress(value("ip_type=\"")) ? AutoIPRB : StaticIPRB)->setChecked(true);
        enableAddressEdits(StaticIPRB->isChecked());
        // Shown in automatic mode too: the box's current values, not to be edited.
        IPAddressEdit->setText(ToQString(value("ip=\"")));
        SubMaskEdit->setText(ToQString(value("submask=\"")));
        GatewayEdit->setText(ToQString(value("gateway=\"")));
        PrimaryDnsEdit->setText(ToQString(value("pdns=\"")));
        SecondDnsEdit->setText(ToQString(value("sdns=\"")));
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

void IpConfigPage::enableAddressEdits(bool enabled) {
    for (QLineEdit* edit : {IPAddressEdit, SubMaskEdit, GatewayEdit, PrimaryDnsEdit, SecondDnsEdit})
        edit->setEnabled(enabled);
}

void IpConfigPage::IPinforBtnClick() {
    const DeviceCommand command =
        AutoIPRB->isChecked()
            ? AutomaticAddressCommand()
            : StaticAddressCommand({ToText(IPAddressEdit->text()), ToText(SubMaskEdit->text()),
                                    ToText(GatewayEdit->text()), ToText(PrimaryDnsEdit->text()),
                                    ToText(SecondDnsEdit->text())});
    IPinforBtn->setEnabled(false);
    m_console.SendCommand(command);
    IPinforBtn->setEnabled(true);
    m_console.ShowDeviceCaption();
    TForm1* deviceList = m_context.forms.Form1;
    if (!deviceList->CheckSubNet(Login().CurrentDeviceAddress)) {
        m_context.message("Subnet differ, Connection fail", "Search for Remote Devices",
                          MessageIcon::Information);
        m_console.close();
        deviceList->ScanBtnClick();
        m_context.forms.Form4->close();
    }
}

} // namespace tessel
