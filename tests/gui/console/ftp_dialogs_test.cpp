/*
 * Checks the dialogs that ask for an account or folder name on the FTP side of the console. A
 * table pairs each dialog with typed names and with either the message that refuses them or the
 * command that carries them. The shared runner fills the field, clicks Set and then looks at the
 * message, the request log, the window and the field. Two further tests cover closing a dialog
 * without sending and a box that refuses every command. The dialogs are opened directly from code
 * and not through the buttons of their pages.
 */
#include "console/console_dialogs.h"
#include "core/console/page_tabs.h"
#include "tests/gui/console/console_fixture.h"

#include <QTest>
#include <algorithm>

namespace tessel::testing {
namespace {

// The Referer values in the dialog constants below spell this address out, so they have to change
// along with it.
constexpr const char* BoxAddress = "127.0.0.11";

// What a click on a dialog's Set did: the message it showed or the command it sent, and what the
// name field holds afterwards.
struct SetCase {
    const char* name;
    QString typed;
    std::optional<ShownMessage> message; // none: the command went out
    QString query;                       // the command, when one went out
    // Empty in every row of the table: the name is cleared after a refusal as well as after a
    // command.
    QString fieldAfter;
};

// Starts the box before each test and then opens the console on it. No tab is chosen, because the
// dialogs can be reached without their pages being shown.
class FtpDialogs : public ConsoleFixture {
  protected:
    void SetUp() override {
        startBox(BoxAddress);
        openConsole(BoxAddress);
    }

    // Types into the dialog's field, clicks Set and checks what followed. The box may ask for an
    // account command again; each time it gets the very same one.
    void runCase(const SetCase& setCase, QWidget& dialog, const char* field, const char* button,
                 const QString& referer) {
        SCOPED_TRACE(setCase.name);
        m_messages.clear();
        auto* edit = ControlOf<QLineEdit>(dialog, field);
        edit->setText(setCase.typed);
        const size_t before = requestCount();
        QTest::mouseClick(ControlOf<QPushButton>(dialog, button), Qt::LeftButton);

        // Collects every command and not just the first, since the same one may arrive several
        // times and each copy has to be checked.
        std::vector<QJsonObject> commands;
        for (const QJsonObject& request : requestsSince(before)) {
            if (request.value("path").toString() == "/nas.cgi")
                commands.push_back(request);
        }
        // A refusal and a command exclude each other. With a message nothing is sent and the
        // dialog stays open for another try; without one the command goes out and the dialog
        // closes.
        if (setCase.message) {
            EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{*setCase.message});
            EXPECT_TRUE(commands.empty());
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(m_messages.shown().empty());
            // Needed ahead of the loop: over an empty list it would check nothing and pass. On
            // failure it leaves runCase() and so skips the field check below.
            ASSERT_FALSE(commands.empty());
            for (const QJsonObject& command : commands) {
                EXPECT_EQ(command.value("query").toString(), setCase.query);
                EXPECT_EQ(command.value("headers").toObject().value("Referer").toString(), referer);
            }
            EXPECT_FALSE(dialog.isVisible());
        }
        EXPECT_EQ(edit->text(), setCase.fieldAfter);
    }
};

ShownMessage Told(const char* text, const char* title) {
    return {text, title, MessageIcon::Information, MessageButtons::Ok};
}

// Seven two-byte letters and one more make thirteen bytes in twelve places or fewer.
const QString ThirteenBytes = QString::fromUtf8("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
                                                "a");

// The FTP dialogs that take a name: the account dialog, and the folder dialogs of Modify FTP.
struct NameDialogControls {
    // Names of one dialog's parts and the page its commands must give as Referer. The table refers
    // to these objects by address, and the test loop recognises the rename dialog by comparing
    // that address, so a copy of RenameDialog would not be recognised.
    const char* objectName;
    const char* field;
    const char* button;
    const char* referer;
};
const NameDialogControls AccountDialog{"Form9", "FTPAddAccEdit", "FTPAddAccBtn", "http://127.0.0.11/ftp.htm"};
const NameDialogControls CreateFolderDialog{"Form10", "ModCreateFEdit", "ModCreateFBtn",
                                            "http://127.0.0.11/ftp_mod.htm"};
const NameDialogControls RenameDialog{"Form11", "ModRenNewnameEdit", "ModRenameFBtn",
                                      "http://127.0.0.11/ftp_mod.htm"};

TEST_F(FtpDialogs, EachNameDialogChecksInItsOrderThenSends) {
    const char* accountTitle = "FTP Server";
    const char* foldersTitle = "Modify FTP Account Folder List";
    const char* refused = "Only alpha-numberic characters accepted (a-z, 0-9).";
    const char* same = "New name entries do not match!";
    // Takes one arg() call only: an inserted name such as "A%2Dz%5F0%3D9" holds text that a second
    // call would read as place markers.
    const QString accountSent = "redirect=ftp.htm&failure=fail.htm&type=ftps_user_add&Account=%1&ftp_att=R";
    const QString folderSent = "redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply&folder=%1&to_name=";
    // The rows fix the order of the checks. ThirteenBytes is seven characters but 13 bytes and
    // contains refused letters, yet the length message is expected, so length counts bytes and
    // comes before the character check. In the rename dialog the comparison with the old name also
    // comes first: "my.dir" against itself is reported as the same name and not for its full stop.
    // That comparison ignores outer blanks but not letter case, so "public" for PUBLIC is sent.
    const struct {
        const NameDialogControls* dialog;
        // Only read for rows of the rename dialog; the others leave it empty.
        std::string oldName; // the folder the rename dialog is opened for
        SetCase setCase;
    } cases[] = {
        {&AccountDialog, "", {"blanks only", "   ", Told("Value is empty", accountTitle), {}, ""}},
        {&AccountDialog,
         "",
         {"thirteen bytes, a refused character among them",
          ThirteenBytes,
          Told("Over Maximum (12 characters).", accountTitle),
          {},
          ""}},
        {&AccountDialog, "", {"full stop", "ab.c", Told(refused, accountTitle), {}, ""}},
        {&AccountDialog, "", {"blank between two letters", "a b", Told(refused, accountTitle), {}, ""}},
        {&AccountDialog,
         "",
         {"only the last character refused", "abc!", Told(refused, accountTitle), {}, ""}},
        {&AccountDialog,
         "",
         {"blanks around are trimmed", "  anna  ", std::nullopt, accountSent.arg("anna"), ""}},
        {&AccountDialog,
         "",
         {"every accepted kind", "A-z_0=9", std::nullopt, accountSent.arg("A%2Dz%5F0%3D9"), ""}},
        {&AccountDialog,
         "",
         {"twelve characters", "twelve_chars", std::nullopt, accountSent.arg("twelve%5Fchars"), ""}},

        {&CreateFolderDialog, "", {"empty", "", Told("Value is empty", foldersTitle), {}, ""}},
        {&CreateFolderDialog,
         "",
         {"thirteen bytes", ThirteenBytes, Told("Over Maximum (12 characters).", foldersTitle), {}, ""}},
        {&CreateFolderDialog, "", {"exclamation mark", "new!", Told(refused, foldersTitle), {}, ""}},
        {&CreateFolderDialog,
         "",
         {"blanks around are trimmed", " NEW1 ", std::nullopt, folderSent.arg("NEW1"), ""}},
        {&CreateFolderDialog,
         "",
         {"twelve characters", "abcdefghijkl", std::nullopt, folderSent.arg("abcdefghijkl"), ""}},

        {&RenameDialog, "PUBLIC", {"empty", "", Told("Value is empty", foldersTitle), {}, ""}},
        {&RenameDialog,
         "PUBLIC",
         {"thirteen bytes", ThirteenBytes, Told("Over Maximum (12 characters).", foldersTitle), {}, ""}},
        {&RenameDialog, "PUBLIC", {"its own name", " PUBLIC ", Told(same, foldersTitle), {}, ""}},
        {&RenameDialog,
         "my.dir",
         {"its own name, refused character and all", "my.dir", Told(same, foldersTitle), {}, ""}},
        {&RenameDialog, "PUBLIC", {"blank inside", "PUB LIC", Told(refused, foldersTitle), {}, ""}},
        {&RenameDialog,
         "PUBLIC",
         {"its name in other letter case", "public", std::nullopt,
          "redirect=smb.htm&failure=fail.htm&type=fm_rename_apply&folder=public&to_name=PUBLIC", ""}},
        {&RenameDialog,
         "Caf\xC3\xA9",
         {"the old name goes back as the box sent it", "Cafe", std::nullopt,
          "redirect=smb.htm&failure=fail.htm&type=fm_rename_apply&folder=Cafe&to_name=Caf%C3%A9", ""}},
    };
    for (const auto& [controls, oldName, setCase] : cases) {
        QWidget& dialog = window(controls->objectName);
        if (controls == &RenameDialog) {
            // The old name is handed over as the box's bytes and displayed as UTF-8. For
            // "Caf\xC3\xA9" the command has to return the same two bytes, as %C3%A9.
            form<TForm11>(controls->objectName).OpenFor(oldName);
            EXPECT_EQ(ControlOf<QLineEdit>(dialog, "ModRenOldnameEdit")->text(),
                      QString::fromUtf8(oldName.c_str()));
        } else {
            form<NewNameDialog>(controls->objectName).Open();
        }
        runCase(setCase, dialog, controls->field, controls->button, controls->referer);
        if (controls == &RenameDialog) {
            // The old name is cleared exactly when the command went out. For the row "its own
            // name" there is a message, so the field must not be empty; for "public" there is
            // none, so it must be.
            EXPECT_EQ(ControlOf<QLineEdit>(dialog, "ModRenOldnameEdit")->text().isEmpty(), !setCase.message);
        }
    }
}

// Closing sends nothing, keeps the typed text and gives the page its Create button back.
TEST_F(FtpDialogs, ClosingSendsNothingAndEnablesCreate) {
    const struct {
        const char* dialog;
        const char* field;
        const char* pageButton;
    } cases[] = {{"Form9", "FTPAddAccEdit", "AccAddBtn"}, {"Form10", "ModCreateFEdit", "ShowModCreateBtn"}};
    for (const auto& [name, field, pageButton] : cases) {
        SCOPED_TRACE(name);
        QWidget& dialog = window(name);
        // Searched from the console's window, since the button belongs to a page and not to the
        // dialog.
        auto* create = console().findChild<QPushButton*>(pageButton);
        ASSERT_NE(create, nullptr);
        // Disabled first, as the page would have it while the dialog is open. Otherwise the button
        // might be enabled all along and the check after closing would prove nothing.
        create->setEnabled(false);
        dialog.show();
        ControlOf<QLineEdit>(dialog, field)->setText("kept");
        const size_t before = requestCount();
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(create->isEnabled());
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, field)->text(), "kept");
        EXPECT_TRUE(requestsSince(before).empty());
    }
}

// Built on ConsoleFixture and not on FtpDialogs, whose SetUp() would already have started a box
// that accepts commands.
class FtpDialogsRefused : public ConsoleFixture {};

// A box that answers every command with its failure page: the account command is sent fifteen
// times and the FTP Server page read again; a folder command once, reloading as usual.
TEST_F(FtpDialogsRefused, AccountCommandIsTriedFifteenTimesThenThePageIsRead) {
    startBox(BoxAddress, {"--fail-commands"});
    openConsole(BoxAddress);
    chooseTab(FtpServerPageIndex);
    const struct {
        const char* dialog;
        const char* field;
        const char* button;
        // Expected number of identical sends: 15 for the account command, and 1 for the folder
        // command.
        int sent;
    } cases[] = {{"Form9", "FTPAddAccEdit", "FTPAddAccBtn", 15},
                 {"Form10", "ModCreateFEdit", "ModCreateFBtn", 1}};
    for (const auto& [name, field, button, sent] : cases) {
        SCOPED_TRACE(name);
        QWidget& dialog = window(name);
        dialog.show();
        ControlOf<QLineEdit>(dialog, field)->setText("new1");
        const size_t before = requestCount();
        QTest::mouseClick(ControlOf<QPushButton>(dialog, button), Qt::LeftButton);
        const std::vector<QJsonObject> requests = requestsSince(before);
        const auto commands = std::count_if(requests.begin(), requests.end(), [](const QJsonObject& request) {
            return request.value("path").toString() == "/nas.cgi";
        });
        EXPECT_EQ(commands, sent);
        // Protects back() from an empty list. The last request has to be the read of the state
        // page, so no command may follow it.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().value("path").toString(), "/utility_use.htm");
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
} // namespace tessel::testing
