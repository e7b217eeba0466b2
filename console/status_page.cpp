#include "console/status_page.h"

#include "console/page_controls.h"
#include "core/console/status_rules.h"
#include "core/login_state.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int NameLength = int(NameFieldLength);
constexpr int PasswordLength = int(AdminPasswordFieldLength);
constexpr int YearLength = int(YearFieldLength);
constexpr int TwoDigitLength = int(DatePartFieldLength);
constexpr int TimeServerLength = int(TimeServerFieldLength);

// Left column of captions, right column of values, in every group.
constexpr int CaptionX = 12;
constexpr int CaptionWidth = 116;
// Captions end at 12 + 116 = 128, which leaves 4 pixels before the values.
constexpr int ValueX = 132;
constexpr int SetWidth = 80;
constexpr int SetHeight = 26;

// Callers pass a y about 2 pixels below that of the field beside it (26 for a field at 24), so
// that the caption lines up with the text inside the field.
QRect CaptionAt(int y) {
    return {CaptionX, y, CaptionWidth, 20};
}

// Writes only a changed text, because setText moves the cursor to the end and clears the undo
// history even when the text stays the same.
void ReplaceText(QLineEdit* edit, const std::string& text) {
    const QString replacement = ToQString(text);
    if (edit->text() != replacement)
        edit->setText(replacement);
}

// Reads the entry at the current index, not the edit line, so text typed into the editable combo
// box is not what gets sent. No selection gives an empty string.
std::string SelectedText(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? std::string() : ToText(combo->itemText(combo->currentIndex()));
}

} // namespace

StatusPage::StatusPage(AppContext& context, ConsoleHost& host, WindowFlow& flow, const QString& setCaption)
    : ConsolePage(context, host, "TabSheet1"), m_flow(flow) {
    createIdentification(setCaption);
    createAdministration(setCaption);
    createDateAndTime(setCaption);
    createNetworkInformation(setCaption);
    createDiskInformation(setCaption);
    // Comes last: the control pointers have no value until the five functions above have set them,
    // and connecting reads them.
    connectHandlers();
}

void StatusPage::createIdentification(const QString& setCaption) {
    QGroupBox* group = NewGroup(this, "IdenGB", Tr("Identification"), {6, 2, 272, 130});
    QLabel* hostName = NewLabel(group, "Label1", Tr("Host Name"), CaptionAt(26));
    HostEdit = NewEdit(group, "HostEdit", {ValueX, 24, 128, 22}, NameLength);
    NameByCaption(hostName, {HostEdit});
    QLabel* groupName = NewLabel(group, "Label2", Tr("Group Name"), CaptionAt(54));
    GroupEdit = NewEdit(group, "GroupEdit", {ValueX, 52, 128, 22}, NameLength);
    NameByCaption(groupName, {GroupEdit});
    identBtn = NewButton(group, "identBtn", setCaption, {180, 98, SetWidth, SetHeight});
}

void StatusPage::createAdministration(const QString& setCaption) {
    QGroupBox* group = NewGroup(this, "AdminGB", Tr("Administration"), {286, 2, 272, 130});
    QLabel* administrator = NewLabel(group, "Label3", Tr("Administrator"), CaptionAt(26));
    AdminEdit = NewEdit(group, "AdminEdit", {ValueX, 24, 128, 22}, NameLength);
    // For display only: the password command carries no user name, so a changed name here would
    // have no effect.
    AdminEdit->setEnabled(false);
    NameByCaption(administrator, {AdminEdit});
    QLabel* password = NewLabel(group, "Label4", Tr("Password"), CaptionAt(50));
    PassEdit = NewEdit(group, "PassEdit", {ValueX, 48, 128, 22}, PasswordLength);
    PassEdit->setEchoMode(QLineEdit::Password);
    NameByCaption(password, {PassEdit});
    QLabel* verification = NewLabel(group, "Label5", Tr("Verify Password"), CaptionAt(74));
    VerifyEdit = NewEdit(group, "VerifyEdit", {ValueX, 72, 128, 22}, PasswordLength);
    VerifyEdit->setEchoMode(QLineEdit::Password);
    NameByCaption(verification, {VerifyEdit});
    adminBtn = NewButton(group, "adminBtn", setCaption, {180, 98, SetWidth, SetHeight});
}

void StatusPage::createDateAndTime(const QString& setCaption) {
    QGroupBox* group = NewGroup(this, "DatatimeGB", Tr("Date and Time"), {6, 138, 552, 170});
    NewLabel(group, "Label6", Tr("Current Time"), CaptionAt(24));
    CurrenttimeLB = NewValueLabel(group, "CurrenttimeLB", {ValueX, 24, 220, 20});

    // yyyy / mm / dd - hh : mm : ss, the separators never translated.
    QLabel* dateAndTime = NewLabel(group, "Label7", Tr("Date and Time"), CaptionAt(50));
    YearEdit = NewEdit(group, "YearEdit", {ValueX, 48, 40, 22}, YearLength);
    NewLabel(group, "Label8", "/", {174, 50, 8, 20});
    MonthEdit = NewEdit(group, "MonthEdit", {184, 48, 26, 22}, TwoDigitLength);
    NewLabel(group, "Label9", "/", {212, 50, 8, 20});
    DataEdit = NewEdit(group, "DataEdit", {222, 48, 26, 22}, TwoDigitLength);
    NewLabel(group, "Label10", "-", {251, 50, 8, 20});
    HourEdit = NewEdit(group, "HourEdit", {260, 48, 26, 22}, TwoDigitLength);
    NewLabel(group, "Label11", ":", {289, 50, 8, 20});
    MinuteEdit = NewEdit(group, "MinuteEdit", {298, 48, 26, 22}, TwoDigitLength);
    NewLabel(group, "Label12", ":", {327, 50, 8, 20});
    SecondEdit = NewEdit(group, "SecondEdit", {336, 48, 26, 22}, TwoDigitLength);
    NewLabel(group, "Label13", Tr("(yyyy/mm/dd - hh:mm:ss)"), {372, 50, 172, 20});
    NameByCaption(dateAndTime, {YearEdit, MonthEdit, DataEdit, HourEdit, MinuteEdit, SecondEdit});

    NewLabel(group, "Label14", Tr("SNTP"), CaptionAt(78));
    SntpAutoRB = NewRadio(group, "SntpAutoRB", Tr("Auto"), {ValueX, 76, 110, 22});
    SntpDisRB = NewRadio(group, "SntpDisRB", Tr("Disable"), {248, 76, 120, 22});
    // Both radio pairs of this group share one parent. Without the pairing, choosing a time server
    // mode would clear the SNTP choice.
    PairRadios(SntpAutoRB, SntpDisRB);

    // Each server field lies over the caption of its radio button, so a radio button shows its
    // caption exactly while its field is hidden.
    QLabel* timeServer = NewLabel(group, "Label15", Tr("Time Server"), CaptionAt(106));
    TimeSSelRB = NewRadio(group, "TimeSSelRB", Tr("Select Time Server"), {ValueX, 104, 196, 22});
    // Starting 20 pixels to the right keeps the round indicator of the radio button visible and
    // clickable beside the field.
    TimeSSelCB = NewCombo(group, "TimeSSelCB", {ValueX + 20, 104, 176, 22});
    for (const char* server : TimeServerNames)
        TimeSSelCB->addItem(server);
    TimeSMakeRB = NewRadio(group, "TimeSMakeRB", Tr("Manually Set Time Server"), {336, 104, 208, 22});
    MantimeSEdit = NewEdit(group, "MantimeSEdit", {356, 104, 188, 22}, TimeServerLength);
    PairRadios(TimeSSelRB, TimeSMakeRB);
    MantimeSEdit->hide();
    NameByCaption(timeServer, {TimeSSelCB, MantimeSEdit});

    QLabel* timeZone = NewLabel(group, "Label16", Tr("Time Zone"), CaptionAt(134));
    TimezoneCB = NewCombo(group, "TimezoneCB", {ValueX, 132, 320, 22});
    NameByCaption(timeZone, {TimezoneCB});
    // An entry's position is what the date and time command turns into the zone number, so the
    // order of these texts must match the box's numbering.
    for (const char* zone : TimeZoneTexts)
        TimezoneCB->addItem(zone);
    DatatimeBtn = NewButton(group, "DatatimeBtn", setCaption, {460, 130, SetWidth, SetHeight});
}

void StatusPage::createNetworkInformation(const QString& setCaption) {
    QGroupBox* group = NewGroup(this, "NetinfoGB", Tr("Network Information"), {6, 314, 272, 178});
    NewLabel(group, "Label17", Tr("IP Address"), CaptionAt(26));
    IPAddressLB = NewValueLabel(group, "IPAddressLB", {ValueX, 26, 134, 20});
    NewLabel(group, "Label33", "MAC Address", CaptionAt(52));
    MSCAddrLB = NewValueLabel(group, "MSCAddrLB", {ValueX, 52, 134, 20});
    NewLabel(group, "Label18", Tr("DHCP Server"), CaptionAt(78));
    DhcpsERB = NewRadio(group, "DhcpsERB", Tr("Enable"), {ValueX, 76, 64, 22});
    DhcpsDRB = NewRadio(group, "DhcpsDRB", Tr("Disable"), {198, 76, 74, 22});
    PairRadios(DhcpsERB, DhcpsDRB);
    NetinfoBtn = NewButton(group, "NetinfoBtn", setCaption, {180, 144, SetWidth, SetHeight});
}

void StatusPage::createDiskInformation(const QString& setCaption) {
    QGroupBox* group = NewGroup(this, "DiskinfoGB", Tr("Disk Information"), {286, 314, 272, 178});
    NewLabel(group, "Label19", Tr("Disk ID"), CaptionAt(26));
    DiskidLB = NewValueLabel(group, "DiskidLB", {ValueX, 26, 134, 20});
    NewLabel(group, "Label20", Tr("Firmware Version"), CaptionAt(48));
    FirmverLB = NewValueLabel(group, "FirmverLB", {ValueX, 48, 134, 20});
    NewLabel(group, "Label21", Tr("Free Size"), CaptionAt(70));
    FreesizeLB = NewValueLabel(group, "FreesizeLB", {ValueX, 70, 134, 20});
    NewLabel(group, "Label22", Tr("Total Size"), CaptionAt(92));
    TotalsizeLB = NewValueLabel(group, "TotalsizeLB", {ValueX, 92, 134, 20});
    QLabel* language = NewLabel(group, "Label60", Tr("Language"), CaptionAt(118));
    LangCB = NewCombo(group, "LangCB", {ValueX, 116, 128, 22});
    NameByCaption(language, {LangCB});
    LangBtn = NewButton(group, "LangBtn", setCaption, {180, 144, SetWidth, SetHeight});
}

void StatusPage::connectHandlers() {
    // The clicked signal comes from the user's action and not from setChecked, so filling the page
    // runs neither of these two handlers and has to switch the server fields itself.
    on(TimeSSelRB, &QRadioButton::clicked, [this] { TimeSSelRBClick(); });
    on(TimeSMakeRB, &QRadioButton::clicked, [this] { TimeSMakeRBClick(); });
    on(identBtn, &QPushButton::clicked, [this] { identBtnClick(); });
    on(adminBtn, &QPushButton::clicked, [this] { adminBtnClick(); });
    on(DatatimeBtn, &QPushButton::clicked, [this] { DatatimeBtnClick(); });
    on(NetinfoBtn, &QPushButton::clicked, [this] { NetinfoBtnClick(); });
    on(LangBtn, &QPushButton::clicked, [this] { LangBtnClick(); });
}

// Filling the page leaves both password fields alone, so leftovers from an earlier session are
// removed here.
void StatusPage::consoleOpened() {
    PassEdit->clear();
    VerifyEdit->clear();
}

// A page that could not be read fills the controls as an empty page would.
void StatusPage::TabSheet1Show() {
    AdminEdit->setText(ToQString(Login().user));
    const BoxState box = m_host.readState().value_or(BoxState{});
    const auto fill = [](auto* control, const std::string& value) { control->setText(ToQString(value)); };

    fill(HostEdit, box.hostName);
    fill(GroupEdit, box.groupName);
    fill(CurrenttimeLB, box.currentTime);
    fill(YearEdit, box.year);
    fill(MonthEdit, box.month);
    fill(DataEdit, box.day);
    fill(HourEdit, box.hour);
    fill(MinuteEdit, box.minute);
    fill(SecondEdit, box.second);
    (box.sntpEnabled ? SntpAutoRB : SntpDisRB)->setChecked(true);
    (box.listedTimeServer() ? TimeSSelRB : TimeSMakeRB)->setChecked(true);
    TimeSSelCB->setCurrentIndex(TimeServerEntry(box.timeServer));
    showTimeServerChoice(TimeSSelRB->isChecked());
    // In list mode the typed server stays as the user left it.
    if (!TimeSSelRB->isChecked())
        fill(MantimeSEdit, box.timeServer);
    m_boxZone = box.timeZone;
    TimezoneCB->setCurrentIndex(TimeZoneEntry(box.timeZone));

    fill(IPAddressLB, box.ipAddress);
    (box.dhcpServerEnabled ? DhcpsERB : DhcpsDRB)->setChecked(true);
    fill(MSCAddrLB, box.macAddress);
    fill(FirmverLB, box.firmwareVersion);
    fill(DiskidLB, box.diskId);
    fill(FreesizeLB, TrimSpaceAndControls(box.freeSize));
    fill(TotalsizeLB, box.totalSize);

    const int language = LanguageNumber(box.defaultLanguage);
    LangCB->clear();
    for (const std::string& entry : LanguageEntries(box.languageList))
        LangCB->addItem(ToQString(entry));
    LangCB->setCurrentIndex(ListedEntry(language, size_t(LangCB->count())));
    m_boxLanguage = box.defaultLanguage;
}

void StatusPage::TimeSSelRBClick() {
    showTimeServerChoice(true);
}

void StatusPage::TimeSMakeRBClick() {
    showTimeServerChoice(false);
}

// Exactly one of the two fields is visible afterwards. The hidden one keeps its content, so
// switching back and forth loses nothing the user typed or selected.
void StatusPage::showTimeServerChoice(bool listed) {
    TimeSSelCB->setVisible(listed);
    MantimeSEdit->setVisible(!listed);
}

// The checked names go back into the fields before a refusal is shown, so the user sees the names
// that the message is about. On success the command gets these same names and not a second reading
// of the fields.
void StatusPage::identBtnClick() {
    const IdentityCheck check = CheckIdentity(ToText(HostEdit->text()), ToText(GroupEdit->text()));
    ReplaceText(HostEdit, check.hostName);
    ReplaceText(GroupEdit, check.groupName);
    if (check.refusal) {
        m_context.show(*check.refusal);
        return;
    }
    m_host.send(IdentityCommand(check.hostName, check.groupName));
}

// Both texts are read once, so the pair that was checked is the pair that is sent. A refusal ends
// here, with the console enabled and the login window not shown.
void StatusPage::adminBtnClick() {
    const std::string password = ToText(PassEdit->text());
    const std::string verification = ToText(VerifyEdit->text());
    if (const std::optional<Refusal> refusal = CheckNewPassword(password, verification)) {
        m_context.show(*refusal);
        m_host.setConsoleEnabled(true);
        return;
    }
    m_host.send(AdminPasswordCommand(password, verification));
    // The login window enables the console again when it shows, so the user logs in anew in
    // front of a console that still works.
    m_host.setConsoleEnabled(false);
    // Must follow the disabling: in the reverse order the console would be disabled after the
    // login window had enabled it, and would stay so.
    m_flow.showLogin();
}

// The members are filled by position, and most of them are strings, so a swapped pair would still
// compile; keep the order of DateTimeSettings. Both servers are handed over in either mode, with
// the flag before them telling which one counts. The zone is given twice, as list position and as
// the box's own text, for the builder to choose from.
DateTimeSettings StatusPage::dateTimeSettings() const {
    return {ToText(YearEdit->text()),     ToText(MonthEdit->text()),  ToText(DataEdit->text()),
            ToText(HourEdit->text()),     ToText(MinuteEdit->text()), ToText(SecondEdit->text()),
            SntpAutoRB->isChecked(),      TimeSSelRB->isChecked(),    SelectedText(TimeSSelCB),
            ToText(MantimeSEdit->text()), TimezoneCB->currentIndex(), m_boxZone};
}

// The settings are gathered once, so the typed server that passed the check is the one that goes
// out. The check is also told whether manual mode is chosen.
void StatusPage::DatatimeBtnClick() {
    const DateTimeSettings settings = dateTimeSettings();
    if (const std::optional<Refusal> refusal =
            CheckTimeServer(TimeSMakeRB->isChecked(), settings.typedServer)) {
        m_context.show(*refusal);
        return;
    }
    m_host.send(DateTimeCommand(settings));
}

// The reload fills the whole page and not just this group, so an unsent edit such as a new host
// name gives way to the box's value. Any other result leaves the controls as they are.
void StatusPage::NetinfoBtnClick() {
    // Asked to send it again every time: the page shows what the box has now.
    if (m_host.send(DhcpServerCommand(DhcpsERB->isChecked())).result == CommandResult::SendAgain)
        TabSheet1Show();
}

// The list position is itself the language number: the third entry sends 2. With no selection the
// builder falls back on the language the box reported.
void StatusPage::LangBtnClick() {
    m_host.send(LanguageCommand(LangCB->currentIndex(), m_boxLanguage));
    m_host.message("Please restart system to apply changes!", "Language", MessageIcon::Question);
}

} // namespace tessel
