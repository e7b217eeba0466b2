#include "core/console/page_tabs.h"
#include "tests/gui/console/canned_state_box.h"
#include "tests/gui/console/console_fixture.h"
#include "tests/support/ftp_account_list.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>

namespace tessel::testing {
namespace {

// A selection the box refused every time.
const ShownMessage NotSelected{"The device did not select the account; please try again.", "FTP Server",
                               MessageIcon::Information, MessageButtons::Ok};

constexpr const char* SimulatedAddress = "127.0.0.11";
constexpr const char* CannedAddress = "127.0.0.12";

using ftp_account_list::Account;
using ftp_account_list::Spaces;

std::string Folder(const std::string& name) {
    return "<option value=\"" + name + "\">" + name + "</option>";
}

// Differs from Folder() by a blank after the label. The share list is still expected to show the
// name without it.
std::string SharedFolder(const std::string& name) {
    return "<option value=\"" + name + "\">" + name + " </option>";
}

const std::string Cafe = "Caf\xC3\xA9";
const std::string ThirteenBytes = "thirteen_char";
// Longer than any buffer a folder name could have been squeezed through.
const std::string LongFolder(600, 'L');

// The FTP part of a box's state page, each value replaceable.
struct FtpState {
    // One test fills this structure with eleven empty strings by position, so a member that is
    // added or removed has to be matched there. The defaults describe a page with every part
    // present.
    std::string status = "ENABLE";
    std::string port = "2121";
    std::string anonymous = "checked";
    // Empty stands for read/write: the flag is either "checked" or missing, and there is no
    // separate value for write access.
    std::string anonymousReadOnly;
    std::string folders =
        Folder("PUBLIC") + Folder("music") + Folder(Cafe) + Folder(ThirteenBytes) + Folder(LongFolder);
    std::string home = "music";
    // The values 3, 7 and 9 differ from the row numbers 0, 1 and 2 on purpose, so a test can tell
    // which of the two a command carries.
    std::string accounts = Account("3", "anna", "secret", "Read only", "Enable") +
                           Account("7", "bob", "pw", "Read/Write", "Disable") +
                           Account("9", "cleo", "abcde", "Read only", "Enable");
    // The account the Modify FTP page shows. On a canned page it stays "bob" whichever row of the
    // account list was clicked.
    std::string account = "bob";
    std::string password = "pw";
    std::string accountReadOnly = "checked";
    std::string shared = SharedFolder("PUBLIC") + SharedFolder(ThirteenBytes);

    std::string page() const {
        return Line("ftps_status", status) + Line("ftps_port", port) + Line("ftp_anon_stu", anonymous) +
               Line("ftp_a_att", anonymousReadOnly) + Line("ftps_dir_list", folders) +
               Line("ftps_home_def", home) + Line("ftp_ac_list", accounts) + Line("ftps_account", account) +
               Line("ftps_account_passwd", password) + Line("ftps_att", accountReadOnly) +
               Line("ftps_share_list", shared);
    }
};

std::vector<QString> Texts(const QListWidget* list) {
    std::vector<QString> texts;
    texts.reserve(size_t(list->count()));
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text());
    return texts;
}

// Expects an item in each cell. A field missing from the option must still give a cell with empty
// text, and a test below relies on that.
std::vector<QString> RowTexts(const QTableWidget* table, int row) {
    std::vector<QString> texts;
    texts.reserve(size_t(table->columnCount()));
    for (int column = 0; column < table->columnCount(); ++column)
        texts.push_back(table->item(row, column)->text());
    return texts;
}

class FtpPages : public ConsoleFixture {
  protected:
    // The two tabs have their own controls, so lookups start from the page they belong to. ftp()
    // and modify() do this for any type of control.
    QWidget& ftpPage() const { return *control<QWidget>("Form2", "TabSheet5"); }
    QWidget& modifyPage() const { return *control<QWidget>("Form2", "TabSheet6"); }
    template <typename Control> Control* ftp(const char* name) const {
        return ControlOf<Control>(ftpPage(), name);
    }
    template <typename Control> Control* modify(const char* name) const {
        return ControlOf<Control>(modifyPage(), name);
    }
    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    bool modifyTabShown() const { return pageControl()->isTabVisible(int(ModifyFtpPageIndex)); }

    // The console on the canned box, on the FTP Server page.
    void openOnCannedBox(const FtpState& state = {}) {
        // The box has to listen and hold its page before the console is opened, because the
        // console reads the state from it. The assertion returns from this helper alone and does
        // not end the test.
        m_canned = std::make_unique<CannedStateBox>(CannedAddress);
        ASSERT_TRUE(m_canned->listening());
        m_canned->setPage(state.page());
        openConsole(CannedAddress);
        chooseTab(FtpServerPageIndex);
    }
    // Selects a row of the account list as a click on it does.
    void chooseAccount(int row) const {
        // Clicks in the middle of the first cell. The rectangle is in viewport coordinates, so the
        // viewport is also what gets the event.
        auto* accounts = ftp<QTableWidget>("AccountLV");
        const QRect cell = accounts->visualItemRect(accounts->item(row, 0));
        QTest::mouseClick(accounts->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void chooseModify(int row) const {
        chooseAccount(row);
        click(ftp<QPushButton>("AccModifyBtn"));
    }
    void chooseFolder(const char* list, const std::string& shown) const {
        auto* folders = modify<QListWidget>(list);
        const QList<QListWidgetItem*> found =
            folders->findItems(QString::fromUtf8(shown.c_str()), Qt::MatchExactly);
        // Exactly one entry must match. Stopping here keeps front() from running on an empty list.
        ASSERT_EQ(found.size(), 1) << shown;
        // Near the left end: a long name reaches far beyond the list.
        const QRect item = folders->visualItemRect(found.front());
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                          QPoint(item.left() + 10, item.center().y()));
    }

    // Taken before an action and passed on as `skip`. Like the other canned helpers it needs
    // m_canned, which only openOnCannedBox() creates.
    size_t cannedCount() const { return m_canned->targets().size(); }
    // The commands the canned box received after the first `skip` requests.
    std::vector<std::string> cannedCommandsSince(size_t skip) const {
        // Anything with ".cgi" in its target counts as a command; the page reads end in .htm and
        // are left out. The order of arrival is kept, so the result can be compared with an
        // expected list.
        std::vector<std::string> commands;
        const std::vector<std::string> targets = m_canned->targets();
        for (size_t index = skip; index < targets.size(); ++index) {
            if (targets[index].find(".cgi") != std::string::npos)
                commands.push_back(targets[index]);
        }
        return commands;
    }
    // Whether the state page was read after the last command.
    bool cannedReadAfterCommands() const {
        // Walks the log backwards. The search for the read stops at the last command, so only
        // later requests count: a command followed by a read gives true, a read followed by a
        // command gives false. With no command at all the whole log is searched, so a caller
        // should first know that one was sent.
        const std::vector<std::string> targets = m_canned->targets();
        const auto lastCommand =
            std::find_if(targets.rbegin(), targets.rend(),
                         [](const std::string& target) { return target.find(".cgi") != std::string::npos; });
        return std::find(targets.rbegin(), lastCommand, "/utility_use.htm") != lastCommand;
    }

    std::unique_ptr<CannedStateBox> m_canned;
};

TEST_F(FtpPages, FtpServerPageShowsWhatTheBoxSends) {
    openOnCannedBox();
    // The same widgets serve for all rows: a reload changes their content and does not replace
    // them, so these pointers stay valid through the loop.
    auto* accounts = ftp<QTableWidget>("AccountLV");
    auto* homes = ftp<QComboBox>("AnonyHDCB");
    // Each row starts from a fresh default state, alters it through change() and is judged by
    // expectShown(). The expectations run in lambdas, so an ASSERT in one ends that lambda and not
    // the loop.
    const struct {
        const char* name;
        std::function<void(FtpState&)> change;
        std::function<void()> expectShown;
    } cases[] = {
        {"the usual page", [](FtpState&) {},
         [&] {
             EXPECT_EQ(ftp<QComboBox>("FTPStatusCB")->currentText(), "Enable");
             EXPECT_EQ(ftp<QLineEdit>("FTPPortEdit")->text(), "2121");
             EXPECT_TRUE(ftp<QRadioButton>("AnonyEnRB")->isChecked());
             EXPECT_TRUE(ftp<QRadioButton>("AnonyWriteRB")->isChecked());
             EXPECT_EQ(homes->count(), 5);
             EXPECT_EQ(homes->currentText(), "music");
             EXPECT_EQ(homes->itemText(2), QString::fromUtf8("Caf\xC3\xA9"));
             EXPECT_EQ(homes->itemText(4), QString::fromStdString(LongFolder));
             ASSERT_EQ(accounts->rowCount(), 3);
             // The password is masked with one asterisk per character: "secret" gives six and
             // "abcde" five. The last column holds the option's value, which the page needs for
             // its commands but does not show.
             EXPECT_EQ(RowTexts(accounts, 0),
                       (std::vector<QString>{"anna", "******", "Read only", "Enable", "3"}));
             EXPECT_EQ(RowTexts(accounts, 2),
                       (std::vector<QString>{"cleo", "*****", "Read only", "Enable", "9"}));
         }},
        {"status in lower case, anonymous read only",
         [](FtpState& state) {
             // Both words are compared with their case: "enable" is shown as Disable, and
             // "CHECKED" does not turn anonymous access on, while "checked" does select read only.
             state.status = "enable";
             state.anonymous = "CHECKED";
             state.anonymousReadOnly = "checked";
         },
         [&] {
             EXPECT_EQ(ftp<QComboBox>("FTPStatusCB")->currentText(), "Disable");
             EXPECT_TRUE(ftp<QRadioButton>("AnonyDisRB")->isChecked());
             EXPECT_TRUE(ftp<QRadioButton>("AnonyReadORB")->isChecked());
         }},
        {"a home that matches no folder", [](FtpState& state) { state.home = "gone"; },
         [&] { EXPECT_EQ(homes->currentIndex(), 0); }},
        {"a home named in UTF-8", [](FtpState& state) { state.home = Cafe; },
         [&] { EXPECT_EQ(homes->currentIndex(), 2); }},
        {"rows with fields missing, an option without entities",
         [](FtpState& state) {
             // Three damaged options. The first ends after the password, so access and status come
             // out empty. The second has no entities to split it and is dropped. The third lacks
             // its closing tag but still has a name and one entity, and is kept with three empty
             // fields.
             state.accounts = "<option value=\"5\">carl" + Spaces(17) + "pw" + Spaces(11) + "</option>" +
                              "<option value=\"6\">plain</option>" + "<option value=\"8\">dora&nbsp;";
         },
         [&] {
             ASSERT_EQ(accounts->rowCount(), 2);
             EXPECT_EQ(RowTexts(accounts, 0), (std::vector<QString>{"carl", "**", "", "", "5"}));
             EXPECT_EQ(RowTexts(accounts, 1), (std::vector<QString>{"dora", "", "", "", "8"}));
         }},
        {"nothing of the FTP server on the page",
         [](FtpState& state) { state = FtpState{"", "", "", "", "", "", "", "", "", "", ""}; },
         [&] {
             // Missing values lead to the defaults Disable, no port, anonymous off and read/write,
             // with both lists empty. It is the same picture as after a failed read of the page.
             EXPECT_EQ(ftp<QComboBox>("FTPStatusCB")->currentText(), "Disable");
             EXPECT_EQ(ftp<QLineEdit>("FTPPortEdit")->text(), "");
             EXPECT_TRUE(ftp<QRadioButton>("AnonyDisRB")->isChecked());
             EXPECT_TRUE(ftp<QRadioButton>("AnonyWriteRB")->isChecked());
             EXPECT_EQ(homes->count(), 0);
             EXPECT_EQ(accounts->rowCount(), 0);
         }},
    };
    for (const auto& [name, change, expectShown] : cases) {
        SCOPED_TRACE(name);
        FtpState state;
        change(state);
        m_canned->setPage(state.page());
        // The page is read when its tab is entered, so the test has to leave it and come back for
        // the new state to be shown.
        chooseTab(StatusPageIndex);
        chooseTab(FtpServerPageIndex);
        expectShown();
        // A load leaves no account selected, so the three buttons that act on one must be off
        // after each row, whatever the page contained.
        for (const char* button : {"AccModifyBtn", "AccStatusBtn", "AccDelBtn"})
            EXPECT_FALSE(ftp<QPushButton>(button)->isEnabled()) << button;
    }
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_TRUE(accounts->isColumnHidden(4));
    EXPECT_EQ(accounts->horizontalHeaderItem(3)->text(), "Enable/Disable");
    EXPECT_EQ(ftp<QPushButton>("AccStatusBtn")->text(), "Enable/Disable");
}

TEST_F(FtpPages, AccountButtonsFollowTheRowSelection) {
    openOnCannedBox();
    auto* accounts = ftp<QTableWidget>("AccountLV");
    const auto buttonsEnabled = [&] {
        std::vector<bool> enabled;
        for (const char* button : {"AccModifyBtn", "AccStatusBtn", "AccDelBtn"})
            enabled.push_back(ftp<QPushButton>(button)->isEnabled());
        return enabled;
    };
    chooseAccount(1);
    EXPECT_EQ(buttonsEnabled(), (std::vector<bool>{true, true, true}));
    // Below the last row: the selection is gone and so are the buttons.
    QTest::mouseClick(accounts->viewport(), Qt::LeftButton, {},
                      QPoint(10, accounts->viewport()->height() - 4));
    // The click lands 4 pixels above the bottom edge, so this holds as long as the three rows do
    // not fill the viewport.
    EXPECT_EQ(buttonsEnabled(), (std::vector<bool>{false, false, false}));
}

// Each command of the FTP Server page, against a box that takes it and one that answers with its
// failure page: what goes out, how often, and whether the page is read again afterwards.
TEST_F(FtpPages, AccountCommandsGoOutAsOftenAsTheBoxAsks) {
    openOnCannedBox();
    const struct {
        const char* name;
        bool refused;
        std::function<void()> act;
        std::string command;
        size_t sent;
        bool readAgain;
        std::function<void()> expectAfter;
    } cases[] = {
        {"Create selects a new entry and opens the dialog", false,
         [&] { click(ftp<QPushButton>("AccAddBtn")); },
         "/nas.cgi?redirect=ftp_add.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=255", 1, true,
         [&] {
             EXPECT_TRUE(window("Form9").isVisible());
             window("Form9").close();
         }},
        {"Modify selects the row's account and opens its page", false, [&] { chooseModify(1); },
         "/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=7", 1, true,
         [&] {
             EXPECT_EQ(pageControl()->currentIndex(), int(ModifyFtpPageIndex));
             EXPECT_TRUE(modifyTabShown());
             chooseTab(FtpServerPageIndex);
         }},
        {"En/Disable names the row, not its value", false,
         [&] {
             chooseAccount(2);
             click(ftp<QPushButton>("AccStatusBtn"));
         },
         "/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_enabled&FTP_AC_LIST=2", 1, true, [] {}},
        {"Delete after OK names the row's value", false,
         [&] {
             chooseAccount(0);
             click(ftp<QPushButton>("AccDelBtn"));
         },
         "/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_del&FTP_AC_LIST=3", 1, true,
         [&] {
             EXPECT_EQ(m_messages.shown(),
                       (std::vector<ShownMessage>{{"Selected account will be deleted. Are you sure?",
                                                   "Account List", MessageIcon::Question,
                                                   MessageButtons::OkCancelDefaultCancel}}));
         }},
        {"Delete after Cancel sends nothing", false,
         [&] {
             chooseAccount(0);
             m_messages.scriptAnswer(MessageAnswer::Cancel);
             click(ftp<QPushButton>("AccDelBtn"));
         },
         "", 0, false, [] {}},
        {"refused Create: fifteen selections, the page read again, no dialog", true,
         [&] { click(ftp<QPushButton>("AccAddBtn")); },
         "/nas.cgi?redirect=ftp_add.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=255", 15, true,
         [&] {
             EXPECT_FALSE(window("Form9").isVisible());
             EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NotSelected});
         }},
        {"refused Modify: fifteen selections, the page read again, no Modify page", true,
         [&] { chooseModify(2); },
         "/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=9", 15, true,
         [&] {
             EXPECT_EQ(pageControl()->currentIndex(), int(FtpServerPageIndex));
             EXPECT_FALSE(modifyTabShown());
             EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NotSelected});
         }},
        {"refused En/Disable is never asked again", true,
         [&] {
             chooseAccount(0);
             click(ftp<QPushButton>("AccStatusBtn"));
         },
         "/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_enabled&FTP_AC_LIST=0", 1, true, [] {}},
        {"refused Delete: fifteen tries, then the page read again", true,
         [&] {
             chooseAccount(1);
             click(ftp<QPushButton>("AccDelBtn"));
         },
         "/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_del&FTP_AC_LIST=7", 15, true, [] {}},
    };
    for (const auto& [name, refused, act, command, sent, readAgain, expectAfter] : cases) {
        SCOPED_TRACE(name);
        if (refused)
            m_canned->failCommands();
        m_messages.clear();
        const size_t before = cannedCount();
        act();
        const std::vector<std::string> commands = cannedCommandsSince(before);
        EXPECT_EQ(commands.size(), sent);
        for (const std::string& each : commands)
            EXPECT_EQ(each, command);
        if (sent > 0) {
            EXPECT_EQ(cannedReadAfterCommands(), readAgain);
        }
        expectAfter();
    }
}

// The page's own commands against a simulator that answers each with its failure page: the
// server command goes out once, the others up to fifteen times; only Create reads the page again,
// and its dialog stays closed.
TEST_F(FtpPages, RefusedCommandsAreSentAsOftenAsTheirTries) {
    startBox(SimulatedAddress, {"--fail-commands"});
    openConsole(SimulatedAddress);
    chooseTab(FtpServerPageIndex);
    // Checks the starting point the rows depend on: the server is enabled, and PUBLIC is the home
    // folder that the anonymous command is expected to send.
    EXPECT_EQ(ftp<QComboBox>("FTPStatusCB")->currentText(), "Enable");
    EXPECT_EQ(ftp<QComboBox>("AnonyHDCB")->currentText(), "PUBLIC");
    const struct {
        const char* name;
        std::function<void()> act;
        QString query;
        int sent;
        bool readAgain;
    } cases[] = {
        {"server off on port 65500",
         [&] {
             // Index 1 is the entry that is sent as ftps_set=DISABLE. The port 65500 is the
             // highest one the page accepts.
             ftp<QComboBox>("FTPStatusCB")->setCurrentIndex(1);
             ftp<QLineEdit>("FTPPortEdit")->setText("65500");
             click(ftp<QPushButton>("FTPStatusBtn"));
         },
         "redirect=ftp.htm&failure=fail.htm&type=ftps_state_apply&ftps_set=DISABLE&ftps_port=65500", 1,
         false},
        {"anonymous on, read/write, home PUBLIC",
         [&] {
             click(ftp<QRadioButton>("AnonyEnRB"));
             click(ftp<QRadioButton>("AnonyWriteRB"));
             click(ftp<QPushButton>("AnonyBtn"));
         },
         "redirect=ftp.htm&failure=fail.htm&type=ftps_anonymous_apply&ftp_anon_stu=ENABLE&ftp_a_att=RW&home="
         "PUBLIC&anony_Apply=Apply",
         15, false},
        {"Create", [&] { click(ftp<QPushButton>("AccAddBtn")); },
         "redirect=ftp_add.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=255", 15, true},
    };
    for (const auto& [name, act, query, sent, readAgain] : cases) {
        SCOPED_TRACE(name);
        const size_t before = requestCount();
        act();
        const std::vector<QJsonObject> requests = requestsSince(before);
        int commands = 0;
        for (const QJsonObject& request : requests) {
            if (request.value("path").toString() != "/nas.cgi")
                continue;
            ++commands;
            // Checked for every try, so a repeated command may not change its query or lose its
            // Referer.
            EXPECT_EQ(request.value("query").toString(), query);
            EXPECT_EQ(request.value("headers").toObject().value("Referer").toString(),
                      "http://127.0.0.11/ftp.htm");
        }
        EXPECT_EQ(commands, sent);
        ASSERT_FALSE(requests.empty());
        // Looks at the last request: it is a read of the state page after Create, and must be
        // something else after the other two commands.
        EXPECT_EQ(requests.back().value("path").toString() == "/utility_use.htm", readAgain);
        EXPECT_FALSE(window("Form9").isVisible());
    }
}

TEST_F(FtpPages, OnlyDigitsInRangeMakeAPort) {
    startBox(SimulatedAddress);
    openConsole(SimulatedAddress);
    chooseTab(FtpServerPageIndex);
    const ShownMessage invalid{"Invalid port number", "FTP Configuration", MessageIcon::Information,
                               MessageButtons::Ok};
    // Text that is not a plain number gets a message of its own that quotes the input unchanged.
    // Neither a leading blank nor a plus sign is tolerated, so " 21" and "+21" are refused
    // although 21 is accepted.
    const auto noNumber = [](const char* typed) {
        return ShownMessage{std::string("'") + typed + "' is not a valid integer value", "Scan Tessel",
                            MessageIcon::Error, MessageButtons::Ok};
    };
    // The values sit at the borders: 21 passes and 20 does not, 1025 passes and 1024 does not,
    // 65500 passes and 65501 does not. "0021" is judged as 21 but sent with its zeros, since the
    // text goes out as typed.
    const struct {
        const char* typed;
        std::optional<ShownMessage> message; // none: sent as typed
    } cases[] = {
        {"21", std::nullopt},     {"1025", std::nullopt},   {"65500", std::nullopt},  {"0021", std::nullopt},
        {"20", invalid},          {"1024", invalid},        {"65501", invalid},       {"0", invalid},
        {"abc", noNumber("abc")}, {" 21", noNumber(" 21")}, {"+21", noNumber("+21")}, {"", noNumber("")},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        m_messages.clear();
        ftp<QLineEdit>("FTPPortEdit")->setText(typed);
        const size_t before = requestCount();
        click(ftp<QPushButton>("FTPStatusBtn"));
        std::vector<QString> queries;
        for (const QJsonObject& request : requestsSince(before)) {
            if (request.value("path").toString() == "/nas.cgi")
                queries.push_back(request.value("query").toString());
        }
        // A refused port must not reach the box. An accepted one must be sent exactly once, which
        // comparing with a list of one query checks along with its text.
        if (message) {
            EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{*message});
            EXPECT_TRUE(queries.empty());
        } else {
            EXPECT_TRUE(m_messages.shown().empty());
            EXPECT_EQ(queries,
                      (std::vector<QString>{
                          QString("redirect=ftp.htm&failure=fail.htm&type=ftps_state_apply&ftps_set=ENABLE"
                                  "&ftps_port=") +
                          typed}));
        }
    }
}

TEST_F(FtpPages, AnEmptyFolderListSendsAnEmptyHome) {
    FtpState state;
    // The page still names "music" as the home folder, but with no folder to match it the box has
    // nothing to choose from. The command must then keep the home parameter and leave its value
    // empty.
    state.folders.clear();
    openOnCannedBox(state);
    ASSERT_EQ(ftp<QComboBox>("AnonyHDCB")->count(), 0);
    const size_t before = cannedCount();
    click(ftp<QPushButton>("AnonyBtn"));
    EXPECT_EQ(cannedCommandsSince(before),
              std::vector<std::string>{"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_anonymous_apply"
                                       "&ftp_anon_stu=ENABLE&ftp_a_att=RW&home=&anony_Apply=Apply"});
}

TEST_F(FtpPages, AnUnreadableStatePageLeavesTheFtpPageEmpty) {
    startBox(SimulatedAddress);
    openConsole(SimulatedAddress);
    // Stops the box after the console was opened on it, so the next page load fails. The messages
    // are cleared afterwards, so that only the failure of that load is compared.
    m_box.reset();
    m_messages.clear();
    chooseTab(FtpServerPageIndex);
    EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{{"Connection Fail", "Connect",
                                                              MessageIcon::Error, MessageButtons::Ok}}));
    EXPECT_EQ(ftp<QComboBox>("FTPStatusCB")->currentText(), "Disable");
    EXPECT_EQ(ftp<QLineEdit>("FTPPortEdit")->text(), "");
    EXPECT_TRUE(ftp<QRadioButton>("AnonyDisRB")->isChecked());
    EXPECT_TRUE(ftp<QRadioButton>("AnonyWriteRB")->isChecked());
    EXPECT_EQ(ftp<QComboBox>("AnonyHDCB")->count(), 0);
    EXPECT_EQ(ftp<QTableWidget>("AccountLV")->rowCount(), 0);
}

// The Modify FTP tab is there only from Modify until Back or the next load of the FTP Server page.
TEST_F(FtpPages, ModifyFtpTabComesWithModifyAndGoesWithTheFtpPage) {
    openOnCannedBox();
    EXPECT_FALSE(modifyTabShown());

    // The label reads "bob" and read only is set because the canned page says so. The share list
    // is shown without the blank that the page has after each name.
    chooseModify(1);
    EXPECT_EQ(pageControl()->currentIndex(), int(ModifyFtpPageIndex));
    EXPECT_TRUE(modifyTabShown());
    EXPECT_TRUE(modifyPage().isVisible());
    EXPECT_EQ(modify<QLabel>("ModFTPAccLabel")->text(), "bob");
    EXPECT_TRUE(modify<QRadioButton>("ModFTPReadRB")->isChecked());
    EXPECT_EQ(Texts(modify<QListWidget>("FTPSFLB")),
              (std::vector<QString>{"PUBLIC", "music", QString::fromUtf8("Caf\xC3\xA9"), "thirteen_char",
                                    QString::fromStdString(LongFolder)}));
    EXPECT_EQ(Texts(modify<QListWidget>("FTPSSharLB")), (std::vector<QString>{"PUBLIC", "thirteen_char"}));

    const size_t beforeBack = cannedCount();
    click(modify<QPushButton>("BackBtn"));
    EXPECT_EQ(pageControl()->currentIndex(), int(FtpServerPageIndex));
    EXPECT_FALSE(modifyTabShown());
    const std::vector<std::string> afterBack = m_canned->targets();
    // Back causes exactly two reads of the state page. A change that adds or saves a read on the
    // way back will show up here.
    EXPECT_EQ(std::count(afterBack.begin() + qsizetype(beforeBack), afterBack.end(), "/utility_use.htm"), 2);

    // Besides Back, two more ways have to hide the tab: reloading the FTP Server page from code
    // and leaving for another tab. The tab is brought back through Modify before each, and that is
    // asserted, so the check afterwards means something.
    chooseModify(0);
    ASSERT_TRUE(modifyTabShown());
    console().reloadPage(FtpServerPageIndex);
    EXPECT_FALSE(modifyTabShown());

    chooseModify(0);
    ASSERT_TRUE(modifyTabShown());
    chooseTab(StatusPageIndex);
    EXPECT_FALSE(modifyTabShown());
}

// The Modify FTP page's commands against a box that takes them: each is sent once and the page
// read again; folders go back as the box's bytes.
TEST_F(FtpPages, ModifyFtpCommandsNameTheAccountAndTheBoxsFolders) {
    openOnCannedBox();
    chooseModify(1);
    const std::string account = "/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=";
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> commands;
        std::vector<ShownMessage> messages;
    } cases[] = {
        {"Set with read/write",
         [&] {
             modify<QLineEdit>("ModFTPPassEdit")->setText("new pw");
             click(modify<QRadioButton>("ModFTPWriteRB"));
             click(modify<QPushButton>("ModFTPBtn"));
         },
         {account + "ftps_user_add&Account=bob&Account_passwd=new+pw&ftp_att=W"},
         {}},
        {"Set with read only and an empty password",
         [&] {
             modify<QLineEdit>("ModFTPPassEdit")->clear();
             click(modify<QRadioButton>("ModFTPReadRB"));
             click(modify<QPushButton>("ModFTPBtn"));
         },
         {account + "ftps_user_add&Account=bob&Account_passwd=&ftp_att=R"},
         {}},
        {"--> with a UTF-8 folder",
         [&] {
             chooseFolder("FTPSFLB", Cafe);
             click(modify<QPushButton>("ModMovetoSharBtn"));
         },
         {account + "ftps_add_share&account=bob&account_List=Caf%C3%A9&op_add=Add"},
         {}},
        {"--> with thirteen bytes",
         [&] {
             chooseFolder("FTPSFLB", ThirteenBytes);
             click(modify<QPushButton>("ModMovetoSharBtn"));
         },
         {},
         {{"Over Maximum (12 characters).", "Modify FTP Account Folder List", MessageIcon::Information,
           MessageButtons::Ok}}},
        {"<-- with thirteen bytes",
         [&] {
             chooseFolder("FTPSSharLB", ThirteenBytes);
             click(modify<QPushButton>("ModMovetoFolderBtn"));
         },
         {account + "ftps_del_share&account=bob&account_List=thirteen%5Fchar&op_del=Delete"},
         {}},
        {"--> with a long folder, whole",
         [&] {
             chooseFolder("FTPSFLB", LongFolder);
             click(modify<QPushButton>("ModMovetoSharBtn"));
         },
         {},
         {{"Over Maximum (12 characters).", "Modify FTP Account Folder List", MessageIcon::Information,
           MessageButtons::Ok}}},
        {"Delete after Cancel",
         [&] {
             chooseFolder("FTPSFLB", "music");
             m_messages.scriptAnswer(MessageAnswer::Cancel);
             click(modify<QPushButton>("ModDelBtn"));
         },
         {},
         {{"Selected folder and its contents will be deleted!\nAre you sure?",
           "Modify FTP Account Folder List", MessageIcon::Question, MessageButtons::OkCancelDefaultCancel}}},
        {"Delete after OK",
         [&] {
             chooseFolder("FTPSFLB", "music");
             click(modify<QPushButton>("ModDelBtn"));
         },
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_rmdir_apply&folder=music&to_name="},
         {{"Selected folder and its contents will be deleted!\nAre you sure?",
           "Modify FTP Account Folder List", MessageIcon::Question, MessageButtons::OkCancelDefaultCancel}}},
    };
    for (const auto& [name, act, commands, messages] : cases) {
        SCOPED_TRACE(name);
        m_messages.clear();
        const size_t before = cannedCount();
        act();
        EXPECT_EQ(cannedCommandsSince(before), commands);
        if (!commands.empty()) {
            EXPECT_TRUE(cannedReadAfterCommands());
        }
        EXPECT_EQ(m_messages.shown(), messages);
        // Every handler ends with no folder selected; only Create is left to click.
        EXPECT_TRUE(modify<QListWidget>("FTPSFLB")->selectedItems().isEmpty());
        EXPECT_TRUE(modify<QListWidget>("FTPSSharLB")->selectedItems().isEmpty());
        EXPECT_TRUE(modify<QPushButton>("ShowModCreateBtn")->isEnabled());
        EXPECT_EQ(pageControl()->currentIndex(), int(ModifyFtpPageIndex));
    }
}

TEST_F(FtpPages, FolderButtonsFollowTheListSelections) {
    openOnCannedBox();
    chooseModify(0);
    // The flags come in the order Create, "-->", Rename, Delete, "<--". Create is true in every
    // expected list, as it needs no selection.
    const auto enabled = [&] {
        std::vector<bool> states;
        for (const char* button :
             {"ShowModCreateBtn", "ModMovetoSharBtn", "ShowModRenameBtn", "ModDelBtn", "ModMovetoFolderBtn"})
            states.push_back(modify<QPushButton>(button)->isEnabled());
        return states;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));
    chooseFolder("FTPSFLB", "music");
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, false}));
    // The two lists share one selection: choosing a share clears the folder, so the folder buttons
    // go off in the same step as "<--" comes on.
    chooseFolder("FTPSSharLB", "PUBLIC");
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_TRUE(modify<QListWidget>("FTPSFLB")->selectedItems().isEmpty());

    // Rename hands the folder to its dialog whole.
    chooseFolder("FTPSFLB", LongFolder);
    click(modify<QPushButton>("ShowModRenameBtn"));
    EXPECT_TRUE(window("Form11").isVisible());
    EXPECT_EQ(ControlOf<QLineEdit>(window("Form11"), "ModRenOldnameEdit")->text(),
              QString::fromStdString(LongFolder));
    // Opening the rename dialog clears the selection but leaves Create enabled, which differs from
    // the File Server page, where an open dialog switches all its buttons off.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));
    window("Form11").close();
    click(modify<QPushButton>("ShowModCreateBtn"));
    EXPECT_TRUE(window("Form10").isVisible());
    window("Form10").close();
}

// Set sends nothing about an account the page does not have, and refuses a password too long.
TEST_F(FtpPages, SetNeedsAnAccountAndAShortPassword) {
    // Both rows must send nothing, but only the second gives a reason. Without an account there is
    // nobody to change, so the click is ignored silently; a password of 13 characters is refused
    // with a message, even though it came from the box itself.
    const struct {
        const char* name;
        std::string account;
        std::string password;
        std::vector<ShownMessage> messages;
    } cases[] = {
        {"no account on the page", "", "pw", {}},
        {"thirteen characters from the box",
         "bob",
         "abcdefghijklm",
         {{"Over Maximum (12 characters).", "Modify FTP Account", MessageIcon::Information,
           MessageButtons::Ok}}},
    };
    openOnCannedBox();
    for (const auto& [name, accountName, password, messages] : cases) {
        SCOPED_TRACE(name);
        FtpState state;
        state.account = accountName;
        state.password = password;
        // Set before Modify is clicked, because the account and the password are taken from the
        // page that is read at that moment. Which row is clicked makes no difference to them here.
        m_canned->setPage(state.page());
        chooseModify(0);
        // Confirms that the password arrived in the field at full length. If it were cut to 12
        // characters, the refusal below would not be tested.
        EXPECT_EQ(modify<QLineEdit>("ModFTPPassEdit")->text(), QString::fromStdString(password));
        m_messages.clear();
        const size_t before = cannedCount();
        click(modify<QPushButton>("ModFTPBtn"));
        EXPECT_TRUE(cannedCommandsSince(before).empty());
        EXPECT_EQ(m_messages.shown(), messages);
        // Returns to the FTP Server page, where the next row has to click into the account list.
        click(modify<QPushButton>("BackBtn"));
    }
}

} // namespace
} // namespace tessel::testing
