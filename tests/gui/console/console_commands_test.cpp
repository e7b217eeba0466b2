/*
 * Drives the console's Status and IP configuration pages as a user would, by filling controls and
 * clicking buttons, against a simulated box. A typical test starts the box, opens the console,
 * chooses a tab, notes the request count, clicks, and then compares the requests sent since, the
 * messages shown and what the page displays. The login data behind Login() is shared with the
 * console, so tests that change the password or the address check it too. Where a box must behave
 * differently once the console is open, the running one is destroyed before another starts on the
 * same address.
 */
#include "access/Logindisk.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "platform/qt_text.h"
#include "tests/gui/console/console_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tessel::testing {
namespace {

// Expected Referer values and one window title repeat loopback addresses as literals, so a change
// here has to be carried through the cases.
constexpr const char* BoxAddress = "127.0.0.2";

class ConsoleCommands : public ConsoleFixture {};

// The cases run in order on one box and one page, so each starts from the state the last one left.
// The group HOME set by the first case, for example, is still in the query of the second.
TEST_F(ConsoleCommands, EachSetOfTheStatusPageSendsItsCommandAndShowsTheNewState) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(StatusPageIndex);
    QWidget& page = statusPage();
    // Proves that the page has loaded the box's state before anything is edited; the commands also
    // send fields the cases leave alone.
    ASSERT_EQ(ToText(ControlOf<QLineEdit>(page, "HostEdit")->text()), "TESSEL");

    // The buttons are looked up once, while the table is built, so they have to outlive the reload
    // that follows each command. The edits and checks look their controls up anew when they run.
    const struct {
        const char* name;
        std::function<void()> edit;
        QPushButton* button;
        QString program;
        QString query;
        QString referer;
        std::function<void()> expectShown;
    } cases[] = {
        {"host and group, blanks around the group",
         [&] {
             ControlOf<QLineEdit>(page, "HostEdit")->setText("NAS-2");
             // The blanks are dropped before sending: the query holds group_name=HOME, and the
             // page shows HOME after the reload.
             ControlOf<QLineEdit>(page, "GroupEdit")->setText(" HOME ");
         },
         ControlOf<QPushButton>(page, "identBtn"), "/nas.cgi",
         "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1&hostname=NAS-2&group_name=HOME",
         "http://127.0.0.2/id.htm",
         [&] {
             EXPECT_EQ(ControlOf<QLineEdit>(page, "HostEdit")->text(), "NAS-2");
             EXPECT_EQ(ControlOf<QLineEdit>(page, "GroupEdit")->text(), "HOME");
         }},
        {"sixteen typed characters",
         [&] {
             ControlOf<QLineEdit>(page, "HostEdit")->clear();
             // Typed key by key into an emptied field. Of the sixteen characters A to P only the
             // first fifteen, up to O, are kept, sent and shown.
             QTest::keyClicks(ControlOf<QLineEdit>(page, "HostEdit"), "ABCDEFGHIJKLMNOP");
         },
         ControlOf<QPushButton>(page, "identBtn"), "/nas.cgi",
         "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1&hostname=ABCDEFGHIJKLMNO&group_"
         "name=HOME",
         "http://127.0.0.2/id.htm",
         [&] { EXPECT_EQ(ControlOf<QLineEdit>(page, "HostEdit")->text(), "ABCDEFGHIJKLMNO"); }},
        {"date and time with a typed server",
         [&] {
             ControlOf<QLineEdit>(page, "YearEdit")->setText("2030");
             ControlOf<QLineEdit>(page, "MonthEdit")->setText("01");
             ControlOf<QLineEdit>(page, "DataEdit")->setText("02");
             ControlOf<QLineEdit>(page, "HourEdit")->setText("03");
             ControlOf<QLineEdit>(page, "MinuteEdit")->setText("04");
             ControlOf<QLineEdit>(page, "SecondEdit")->setText("05");
             clickRadio(ControlOf<QRadioButton>(page, "SntpDisRB"));
             // Selects the typed server over the listed one; the query then has R_sntp_server=1
             // and the typed name in sntp_input, while Sntp_ip still carries the listed server.
             clickRadio(ControlOf<QRadioButton>(page, "TimeSMakeRB"));
             ControlOf<QLineEdit>(page, "MantimeSEdit")->setText("ntp.example.net");
             // The position in the list is not the number the box gets: entry 13 is sent as
             // sntp_timezone=1, and the reload has to map 1 back to entry 13.
             ControlOf<QComboBox>(page, "TimezoneCB")->setCurrentIndex(13);
         },
         ControlOf<QPushButton>(page, "DatatimeBtn"), "/man.cgi",
         "redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=2030&day1=01&day2=02&time0="
         "03"
         "&time1=04&time2=05&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=pool.ntp.org&sntp_input=ntp.example.net"
         "&sntp_timezone=1",
         "http://127.0.0.2/sys_sntp.htm",
         [&] {
             EXPECT_EQ(ControlOf<QLineEdit>(page, "YearEdit")->text(), "2030");
             EXPECT_TRUE(ControlOf<QRadioButton>(page, "SntpDisRB")->isChecked());
             EXPECT_TRUE(ControlOf<QRadioButton>(page, "TimeSMakeRB")->isChecked());
             // Just one of the two server controls is on view, and after the reload it has to be
             // the one that fits the selected radio button.
             EXPECT_TRUE(ControlOf<QLineEdit>(page, "MantimeSEdit")->isVisible());
             EXPECT_FALSE(ControlOf<QComboBox>(page, "TimeSSelCB")->isVisible());
             EXPECT_EQ(ControlOf<QLineEdit>(page, "MantimeSEdit")->text(), "ntp.example.net");
             EXPECT_EQ(ControlOf<QComboBox>(page, "TimezoneCB")->currentIndex(), 13);
         }},
        {"DHCP server on", [&] { clickRadio(ControlOf<QRadioButton>(page, "DhcpsERB")); },
         ControlOf<QPushButton>(page, "NetinfoBtn"), "/dhcps.cgi",
         "redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins=&TF_ippoolmin=2"
         "&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
         "http://127.0.0.2/status.htm",
         [&] { EXPECT_TRUE(ControlOf<QRadioButton>(page, "DhcpsERB")->isChecked()); }},
        {"language", [&] { ControlOf<QComboBox>(page, "LangCB")->setCurrentIndex(2); },
         ControlOf<QPushButton>(page, "LangBtn"), "/nas.cgi",
         "redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=2", "http://127.0.0.2/status.htm",
         [&] { EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->currentIndex(), 2); }},
    };
    for (const auto& [name, edit, button, program, query, referer, expectShown] : cases) {
        SCOPED_TRACE(name);
        // Counted before the edit, so a request caused by editing alone would also be among those
        // examined.
        const size_t before = requestCount();
        edit();
        QTest::mouseClick(button, Qt::LeftButton);
        // The last argument is the program the command must go to; the returned object is that
        // command's request, whose fields are checked below.
        const QJsonObject command = CommandThenReload(requestsSince(before), program);
        EXPECT_EQ(command.value("method").toString(), "GET");
        EXPECT_EQ(command.value("query").toString(), query);
        EXPECT_EQ(command.value("headers").toObject().value("Referer").toString(), referer);
        EXPECT_EQ(command.value("auth_user").toString(), "admin");
        EXPECT_EQ(command.value("auth").toString(), "ok");
        // Runs last, since it reads what the page shows after the reload.
        expectShown();
    }
    // Checked once for all five cases: only the language change tells the user anything, and the
    // other four commands succeed silently.
    EXPECT_EQ(m_messages.shown(),
              (std::vector<ShownMessage>{{"Please restart system to apply changes!", "Language",
                                          MessageIcon::Question, MessageButtons::Ok}}));
}

// Input is checked before the network is touched: each refusal gives exactly one message and not
// even a page load. Edits stay in the fields from case to case, so a later case may have to repair
// what an earlier one typed.
TEST_F(ConsoleCommands, RefusedInputIsToldAndNothingIsSent) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(StatusPageIndex);
    QWidget& page = statusPage();
    // Shared by "1nas" and " 1nas": blanks in front do not hide the digit from the check.
    const ShownMessage leadingDigit{"First character cannot be a number (0~9)", "Identification",
                                    MessageIcon::Information, MessageButtons::Ok};
    const struct {
        const char* name;
        std::function<void()> edit;
        QPushButton* button;
        ShownMessage message;
    } cases[] = {
        {"leading digit", [&] { ControlOf<QLineEdit>(page, "HostEdit")->setText("1nas"); },
         ControlOf<QPushButton>(page, "identBtn"), leadingDigit},
        {"leading digit after a blank", [&] { ControlOf<QLineEdit>(page, "HostEdit")->setText(" 1nas"); },
         ControlOf<QPushButton>(page, "identBtn"), leadingDigit},
        {"blanks only",
         [&] { ControlOf<QLineEdit>(page, "HostEdit")->setText("   "); },
         ControlOf<QPushButton>(page, "identBtn"),
         {"Value is empty", "Identification", MessageIcon::Error, MessageButtons::Ok}},
        {"blank inside",
         [&] { ControlOf<QLineEdit>(page, "HostEdit")->setText("my nas"); },
         ControlOf<QPushButton>(page, "identBtn"),
         {"Invalid value  Host Name my nas", "Identification", MessageIcon::Information, MessageButtons::Ok}},
        {"# at the end",
         [&] {
             // The case before left "my nas" here, which would be refused in its own right, so a
             // valid host name is needed to reach the group name's "#".
             ControlOf<QLineEdit>(page, "HostEdit")->setText("nas");
             ControlOf<QLineEdit>(page, "GroupEdit")->setText("grp#");
         },
         ControlOf<QPushButton>(page, "identBtn"),
         {"Invalid value #Group Name grp#", "Identification", MessageIcon::Information, MessageButtons::Ok}},
        {"differing passwords",
         [&] {
             // The two entries differ only in the case of one letter, which must count as a
             // difference.
             ControlOf<QLineEdit>(page, "PassEdit")->setText("secret");
             ControlOf<QLineEdit>(page, "VerifyEdit")->setText("Secret");
         },
         ControlOf<QPushButton>(page, "adminBtn"),
         {"New password entries do not match!", "Administration", MessageIcon::Information,
          MessageButtons::Ok}},
        {"empty typed time server",
         [&] {
             // The typed server matters only while this choice is selected, so it comes before the
             // field is emptied.
             clickRadio(ControlOf<QRadioButton>(page, "TimeSMakeRB"));
             ControlOf<QLineEdit>(page, "MantimeSEdit")->clear();
         },
         ControlOf<QPushButton>(page, "DatatimeBtn"),
         {"Time server is empty", "Date and Time", MessageIcon::Information, MessageButtons::Ok}},
    };
    for (const auto& [name, edit, button, message] : cases) {
        SCOPED_TRACE(name);
        // Leaves only this case's message to compare.
        m_messages.clear();
        const size_t before = requestCount();
        edit();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{message});
        EXPECT_TRUE(requestsSince(before).empty());
    }
    // A refusal must not leave the window locked; after all seven the user can still correct the
    // input.
    EXPECT_TRUE(console().isEnabled());
}

// A command answered with the failure page must not be repeated, neither by itself nor by the
// clicks on other buttons that follow.
TEST_F(ConsoleCommands, BoxThatRefusesEveryCommandGetsEachCommandOnce) {
    startBox(BoxAddress, {"--fail-commands"});
    openConsole(BoxAddress);
    chooseTab(StatusPageIndex);
    QWidget& page = statusPage();
    const size_t before = requestCount();
    // No field is edited, so these four commands send back the values the page loaded.
    for (QPushButton* button :
         {ControlOf<QPushButton>(page, "identBtn"), ControlOf<QPushButton>(page, "DatatimeBtn"),
          ControlOf<QPushButton>(page, "NetinfoBtn"), ControlOf<QPushButton>(page, "LangBtn")})
        QTest::mouseClick(button, Qt::LeftButton);
    // The box kept its state, and the page shows it.
    EXPECT_EQ(ControlOf<QLineEdit>(page, "HostEdit")->text(), "TESSEL");
    // Unlike the others, this button needs input first: two equal entries, or it would be refused
    // without sending.
    ControlOf<QLineEdit>(page, "PassEdit")->setText("secret");
    ControlOf<QLineEdit>(page, "VerifyEdit")->setText("secret");
    QTest::mouseClick(ControlOf<QPushButton>(page, "adminBtn"), Qt::LeftButton);

    std::map<QString, int> sent;
    for (const QJsonObject& request : requestsSince(before)) {
        const QString query = request.value("query").toString();
        // Page loads are left out by their path. The key is the text between "type=" and the next
        // "&": "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1" counts under
        // cifs_config_apply.
        if (request.value("path").toString().endsWith(".cgi"))
            ++sent[query.section("type=", 1).section('&', 0, 0)];
    }
    // Comparing the whole map catches a repeat as a count of 2, a lost command as an absent key
    // and an unexpected one as an extra key.
    EXPECT_EQ(sent, (std::map<QString, int>{{"cifs_config_apply", 1},
                                            {"sntp_apply", 1},
                                            {"dhcps_apply", 1},
                                            {"nas_lang_apply", 1},
                                            {"auth_apply", 1}}));
}

TEST_F(ConsoleCommands, NewAdministratorPasswordIsUsedFromTheReloadOn) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(StatusPageIndex);
    QWidget& page = statusPage();
    const QString newPassword = MadeUpPassword();
    ControlOf<QLineEdit>(page, "PassEdit")->setText(newPassword);
    ControlOf<QLineEdit>(page, "VerifyEdit")->setText(newPassword);
    const size_t before = requestCount();
    QTest::mouseClick(ControlOf<QPushButton>(page, "adminBtn"), Qt::LeftButton);

    const QJsonObject command = CommandThenReload(requestsSince(before), "/man.cgi");
    // Only the command's type is compared, not the fields that follow it.
    EXPECT_EQ(command.value("query").toString().section("type=", 1).section('&', 0, 0), "auth_apply");
    EXPECT_EQ(command.value("auth").toString(), "ok");
    // Later requests log in with this shared value, so it has to change together with the box's
    // password.
    EXPECT_EQ(Login().password, ToText(newPassword));
    EXPECT_TRUE(m_messages.shown().empty());
    // The user is sent to log in again; the console behind the login window still works.
    EXPECT_TRUE(window("Form4").isVisible());
    EXPECT_TRUE(console().isEnabled());
}

// A click on a command button returns only when the command is over, so the windows stay alive
// only if events are handled during that wait. This test proves that they are.
TEST_F(ConsoleCommands, WindowsKeepWorkingWhileACommandWaitsForTheBox) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(StatusPageIndex);
    // From now on the box takes its time with every answer.
    m_box.reset();
    // Slowed only now, so that opening the console above is not delayed; each answer then takes
    // long enough for a pending event to get its turn.
    startBox(BoxAddress, {"--slow-ms", "300"});
    bool commandRunning = false;
    bool handledDuringCommand = false;
    // Queued before the click, the timer can fire only when an event loop runs. If the click
    // waited without one, the timer would find commandRunning false again, or not fire at all, and
    // the check below would fail.
    QTimer::singleShot(0, [&] { handledDuringCommand = commandRunning; });
    commandRunning = true;
    QTest::mouseClick(ControlOf<QPushButton>(statusPage(), "NetinfoBtn"), Qt::LeftButton);
    commandRunning = false;
    EXPECT_TRUE(handledDuringCommand);
    // Handling events during the wait must not send the command a second time.
    EXPECT_EQ(m_box->requestCount("/dhcps.cgi"), 1);
}

TEST_F(ConsoleCommands, StaticAddressInTheSameSubnetIsFollowed) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(IpConfigPageIndex);
    QWidget& page = ipConfigPage();
    EXPECT_TRUE(ControlOf<QRadioButton>(page, "AutoIPRB")->isChecked());
    // With an automatic address the field is locked but still shows the address in use.
    EXPECT_FALSE(ControlOf<QLineEdit>(page, "IPAddressEdit")->isEnabled());
    EXPECT_EQ(ControlOf<QLineEdit>(page, "IPAddressEdit")->text(), BoxAddress);

    clickRadio(ControlOf<QRadioButton>(page, "StaticIPRB"));
    // Text set from code would also enter a disabled field, so the test makes sure first that a
    // user could type here.
    ASSERT_TRUE(ControlOf<QLineEdit>(page, "IPAddressEdit")->isEnabled());
    ControlOf<QLineEdit>(page, "IPAddressEdit")->setText("127.0.0.3");
    ControlOf<QLineEdit>(page, "SubMaskEdit")->setText("255.0.0.0");
    ControlOf<QLineEdit>(page, "GatewayEdit")->setText("127.0.0.1");
    // Both DNS servers may stay empty; they are sent as "pdns=&sdns=" rather than left out.
    ControlOf<QLineEdit>(page, "PrimaryDnsEdit")->clear();
    ControlOf<QLineEdit>(page, "SecondDnsEdit")->clear();
    const size_t before = requestCount();
    QTest::mouseClick(ControlOf<QPushButton>(page, "IPinforBtn"), Qt::LeftButton);

    const std::vector<QJsonObject> sent = requestsSince(before);
    // Guards the front() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(sent.empty());
    // The command has to be the very first request of the click, ahead of anything sent to the new
    // address.
    EXPECT_EQ(sent.front().value("path").toString(), "/if.cgi");
    EXPECT_EQ(sent.front().value("query").toString(),
              "redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=127.0.0.3&submask=255.0.0.0"
              "&gateway=127.0.0.1&pdns=&sdns=");
    // The Referer names if_cgi.htm while the redirect names if_cfg.htm, so the one cannot be
    // derived from the other.
    EXPECT_EQ(sent.front().value("headers").toObject().value("Referer").toString(),
              "http://127.0.0.2/if_cgi.htm");
    EXPECT_EQ(m_messages.shown(),
              (std::vector<ShownMessage>{{"IP has been change, reconnect it success", "IP Infomation",
                                          MessageIcon::Question, MessageButtons::Ok}}));
    // The shared login, the window title and the open window have to agree on the new address.
    EXPECT_EQ(Login().endpoint.address, "127.0.0.3");
    EXPECT_EQ(console().windowTitle(), "Management 127.0.0.3");
    EXPECT_TRUE(console().isVisible());
    // The button has to be usable again once the change is through.
    EXPECT_TRUE(ControlOf<QPushButton>(page, "IPinforBtn")->isEnabled());

    // The console now talks to the box at its new address.
    chooseTab(StatusPageIndex);
    EXPECT_EQ(ControlOf<QLabel>(statusPage(), "IPAddressLB")->text(), "127.0.0.3");
}

// A box that answers with its failure page keeps its old address, and the console stays with it.
TEST_F(ConsoleCommands, StaticAddressTheBoxRefusesIsNotFollowed) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(IpConfigPageIndex);
    // The console and the page were loaded from a box that obeys; its replacement on the same
    // address fails commands, so the address change is what goes wrong.
    m_box.reset();
    startBox(BoxAddress, {"--fail-commands"});
    QWidget& page = ipConfigPage();
    clickRadio(ControlOf<QRadioButton>(page, "StaticIPRB"));
    // Only the address is changed; the other fields keep what the page loaded.
    ControlOf<QLineEdit>(page, "IPAddressEdit")->setText("127.0.0.3");
    m_messages.clear();
    QTest::mouseClick(ControlOf<QPushButton>(page, "IPinforBtn"), Qt::LeftButton);

    // One attempt only, counted by the new box alone.
    EXPECT_EQ(m_box->requestCount("/if.cgi"), 1);
    EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{
                                      {"The device did not take the new IP address; it keeps its old address",
                                       "IP Infomation", MessageIcon::Error, MessageButtons::Ok}}));
    // A refused change must leave both the login and the title on the old address; otherwise the
    // next requests would go where no box answers.
    EXPECT_EQ(Login().endpoint.address, BoxAddress);
    EXPECT_EQ(console().windowTitle(), QString("Management ") + BoxAddress);
    EXPECT_TRUE(console().isVisible());
}

TEST_F(ConsoleCommands, MalformedStaticAddressIsRefusedBeforeAnythingIsSent) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    chooseTab(IpConfigPageIndex);
    QWidget& page = ipConfigPage();
    // The address field can be edited only with the static choice selected.
    clickRadio(ControlOf<QRadioButton>(page, "StaticIPRB"));
    const ShownMessage refused{"The IP address must be four numbers from 0 to 255 separated by dots",
                               "IP Infomation", MessageIcon::Information, MessageButtons::Ok};
    // In turn: a number above 255, too few parts, too many parts, the letter O in place of a zero,
    // and nothing at all.
    for (const char* typed : {"192.168.78.300", "127.0.0", "127.0.0.1.5", "127.0.O.1", ""}) {
        ControlOf<QLineEdit>(page, "IPAddressEdit")->setText(typed);
        m_messages.clear();
        const size_t before = requestCount();
        QTest::mouseClick(ControlOf<QPushButton>(page, "IPinforBtn"), Qt::LeftButton);
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{refused}) << typed;
        EXPECT_TRUE(requestsSince(before).empty()) << typed;
        // The typed text must not reach the shared login either, or later requests would go to a
        // malformed address.
        EXPECT_EQ(Login().endpoint.address, BoxAddress) << typed;
    }
}

// A switched-off box is told once, not once for each of the page's eight loads.
TEST_F(ConsoleCommands, AnUnreadableIpConfigPageIsToldOnce) {
    startBox(BoxAddress);
    openConsole(BoxAddress);
    // Switched off only after the console has opened, so that the loads of the page chosen below
    // are the ones that fail.
    m_box.reset();
    // Drops messages from opening the console, so the comparison covers the tab change alone.
    m_messages.clear();
    chooseTab(IpConfigPageIndex);
    EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{{"Connection Fail", "Connect",
                                                              MessageIcon::Error, MessageButtons::Ok}}));
}

} // namespace
} // namespace tessel::testing
