#include "core/console/page_tabs.h"
#include "platform/qt_text.h"
#include "tests/gui/console/canned_state_box.h"
#include "tests/gui/console/console_fixture.h"

#include <QListWidget>
#include <QTest>
#include <array>
#include <functional>
#include <optional>

namespace tessel::testing {
namespace {

constexpr const char* BoxAddress = "127.0.0.12";
constexpr const char* CannedAddress = "127.0.0.13";
// The two names sit on either side of the 12-byte limit: the first is the longest that is still
// sent, the second is one byte over and brings up OverMaximum. The first is also a prefix of the
// second, so a list lookup for it has to match the whole text.
constexpr const char* TwelveBytes = "abcdefghijkl";
constexpr const char* ThirteenBytes = "abcdefghijklm";

// Enabled: Create, Rename, Delete, "-->", "<--", Password.
using ButtonStates = std::array<bool, 6>;
// The flags are positional and must keep the order of the names array in buttonStates(). With a
// folder chosen Create stays enabled, with a share chosen it does not: ShareChosen has just the
// last two flags set, "<--" and Password.
constexpr ButtonStates OnlyCreate{true, false, false, false, false, false};
constexpr ButtonStates FolderChosen{true, true, true, true, false, false};
constexpr ButtonStates ShareChosen{false, false, false, false, true, true};
// Value-initialised, so all six flags are false. This is the state while a dialog is open, and
// also after a folder name that is too long was refused.
constexpr ButtonStates NoneEnabled{};

const ShownMessage OverMaximum{"Over Maximum (12 characters).", "File Server", MessageIcon::Information,
                               MessageButtons::Ok};
const ShownMessage DeleteQuestion{"Selected folder and its contents will be deleted!\nAre you sure?",
                                  "File Server", MessageIcon::Question,
                                  MessageButtons::OkCancelDefaultCancel};

class FileServer : public ConsoleFixture {
  protected:
    // Gives the box five folders, with PUBLIC already shared, then opens the console on it and
    // moves to the File Server tab. The box has to be running before the console is opened on its
    // address. The folder list is one comma-separated argument, so a folder name used here cannot
    // contain a comma.
    void openPage() {
        startBox(BoxAddress, {"--folders", QString("PUBLIC,music,docs,") + TwelveBytes + "," + ThirteenBytes,
                              "--shares", "PUBLIC"});
        openConsole(BoxAddress);
        chooseTab(FileServerPageIndex);
    }

    // Buttons and lists are looked up below this tab page, while the dialogs are separate forms
    // that are reached by their own names.
    QWidget& page() const { return *control<QWidget>("Form2", "TabSheet4"); }
    QListWidget* folders() const { return ControlOf<QListWidget>(page(), "SMBFolderLB"); }
    QListWidget* shares() const { return ControlOf<QListWidget>(page(), "SMBPublicFolderLB"); }

    // Clicks the entry that shows this text, as the user does.
    static void pick(QListWidget* list, const QString& shown) {
        // An exact match is required because "abcdefghijkl" would otherwise also find
        // "abcdefghijklm" and the count below would be 2.
        const QList<QListWidgetItem*> items = list->findItems(shown, Qt::MatchExactly);
        // Keeps front() from being called on an empty list. The assertion returns from pick()
        // alone: the calling test goes on, and its later checks may then fail as a consequence.
        ASSERT_EQ(items.size(), 1) << shown.toStdString();
        // An item view takes its mouse events on the viewport, and visualItemRect() gives viewport
        // coordinates, so both have to be used together.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
    }
    void press(const char* button) const {
        // A real click, so a disabled button ignores it. A button that is wrongly disabled
        // therefore shows up as a command that was never sent.
        QTest::mouseClick(ControlOf<QPushButton>(page(), button), Qt::LeftButton);
    }
    void pressIn(const char* dialog, const char* button) const {
        QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
    }
    ButtonStates buttonStates() const {
        ButtonStates states{};
        // Same order as the ButtonStates constants: names[i] fills states[i]. A new button needs a
        // name here, a larger array and a flag in each constant.
        const char* names[] = {"ShowCreateBtn",   "ShowRenameBtn", "ShowDeleteBtn",
                               "MovetoPublicBtn", "MovetoSMBBtn",  "ShowPublicPassBtn"};
        for (size_t i = 0; i < states.size(); ++i)
            states[i] = ControlOf<QPushButton>(page(), names[i])->isEnabled();
        return states;
    }
    // Returns an empty string when nothing is selected, which is what the step table writes as "".
    // If several entries were selected, only the first would be reported.
    static QString selectedText(const QListWidget* list) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? QString() : selected.front()->text();
    }
    // The one command to nas.cgi sent since `before`, none when nothing was sent.
    std::optional<QJsonObject> commandSince(size_t before) const {
        // The log since `before` also holds page reads, so the commands are counted by their path.
        // A plain request count would be wrong for an action that is followed by a reload.
        const std::vector<QJsonObject> sent = requestsSince(before);
        const auto commands = std::count_if(sent.begin(), sent.end(), [](const QJsonObject& request) {
            return request.value("path").toString() == "/nas.cgi";
        });
        if (commands == 0)
            return std::nullopt;
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. A second command is recorded as a failure and the function still returns a
        // result.
        EXPECT_EQ(commands, 1);
        // Gets the unfiltered list, with the page reads that came around the command, and not just
        // the command that was counted.
        return CommandThenReload(sent, "/nas.cgi");
    }
};

TEST_F(FileServer, ButtonsFollowEachStepOfTheUser) {
    openPage();
    // The steps form one session and cannot be reordered. Sharing "music" in the third row is what
    // later puts it into the share list, and the delete row needs the folder that the row before
    // it left selected. An empty text means that nothing may be selected in that list.
    const struct {
        const char* step;
        std::function<void()> action;
        ButtonStates enabled;
        QString selectedFolder;
        QString selectedShare;
    } steps[] = {
        {"page loaded", [] {}, OnlyCreate, "", ""},
        {"folder selected", [&] { pick(folders(), "music"); }, FolderChosen, "music", ""},
        {"share finished", [&] { press("MovetoPublicBtn"); }, OnlyCreate, "", ""},
        {"shared folder selected", [&] { pick(shares(), "PUBLIC"); }, ShareChosen, "", "PUBLIC"},
        {"folder selected clears the share", [&] { pick(folders(), "docs"); }, FolderChosen, "docs", ""},
        {"share selected clears the folder", [&] { pick(shares(), "PUBLIC"); }, ShareChosen, "", "PUBLIC"},
        {"stop-share finished", [&] { press("MovetoSMBBtn"); }, OnlyCreate, "", ""},
        {"13 bytes refused: the selection stays",
         [&] {
             // The refusal happens before anything is sent, so no reload clears the lists. The
             // folder stays selected with its buttons off, and the next row shows that a click on
             // the same entry turns them on again.
             pick(folders(), ThirteenBytes);
             press("MovetoPublicBtn");
         },
         NoneEnabled, ThirteenBytes, ""},
        {"the same folder clicked again", [&] { pick(folders(), ThirteenBytes); }, FolderChosen,
         ThirteenBytes, ""},
        {"delete cancelled",
         [&] {
             // The answer has to be queued before the click, because the question is asked and
             // answered while the click is still being handled.
             m_messages.scriptAnswer(MessageAnswer::Cancel);
             press("ShowDeleteBtn");
         },
         OnlyCreate, "", ""},
        {"rename dialog opened",
         [&] {
             pick(folders(), "music");
             press("ShowRenameBtn");
         },
         NoneEnabled, "", ""},
        {"rename dialog closed", [&] { window("Form7").close(); }, OnlyCreate, "", ""},
        {"password dialog opened",
         [&] {
             // "music" is the share left at this point: it was shared in the third row, and PUBLIC
             // was taken out of the list by the stop-share row.
             pick(shares(), "music");
             press("ShowPublicPassBtn");
         },
         NoneEnabled, "", ""},
        {"password dialog closed", [&] { window("Form8").close(); }, OnlyCreate, "", ""},
        {"create dialog opened", [&] { press("ShowCreateBtn"); }, NoneEnabled, "", ""},
        {"create dialog closed by Escape", [&] { QTest::keyClick(&window("Form6"), Qt::Key_Escape); },
         OnlyCreate, "", ""},
    };
    for (const auto& [step, action, enabled, selectedFolder, selectedShare] : steps) {
        // Adds the step's name to each failure below. Without it a failed comparison would not
        // tell which of the rows it belongs to.
        SCOPED_TRACE(step);
        action();
        EXPECT_EQ(buttonStates(), enabled);
        EXPECT_EQ(selectedText(folders()), selectedFolder);
        EXPECT_EQ(selectedText(shares()), selectedShare);
    }
}

// Each action's command as the box receives it, sent with the File Server page's name and
// followed by a fresh read of the page.
TEST_F(FileServer, EachActionSendsItsCommand) {
    openPage();
    // setText() replaces the whole content, so text left by an earlier row cannot mix with the new
    // one. It sends no key events, so it does not test typing itself.
    const auto typeIn = [this](const char* dialog, const char* edit, const QString& text) {
        control<QLineEdit>(dialog, edit)->setText(text);
    };
    // A query of nullopt means that no command may be sent, and an empty message list means that
    // nothing may be shown. The box keeps its changes between rows, which fixes parts of the
    // order: the password row needs PUBLIC while it is still shared, and the cancelled delete has
    // to come before the real one, as both pick "docs".
    const struct {
        const char* name;
        std::function<void()> action;
        std::optional<QString> query;
        std::vector<ShownMessage> messages;
    } cases[] = {
        {"share 12 bytes",
         [&] {
             pick(folders(), TwelveBytes);
             press("MovetoPublicBtn");
         },
         "redirect=smb.htm&failure=fail.htm&type=nas_apply&share_list=abcdefghijkl&add=New",
         {}},
        {"share 13 bytes",
         [&] {
             pick(folders(), ThirteenBytes);
             press("MovetoPublicBtn");
         },
         std::nullopt,
         {OverMaximum}},
        {"share password, blanks trimmed (the simulator's log hides its bytes)",
         [&] {
             pick(shares(), "PUBLIC");
             press("ShowPublicPassBtn");
             // As typed the two entries differ, one with a leading and one with a trailing blank.
             // They are equal only once the outer blanks are gone, so comparing them before
             // trimming would refuse the password and no command would be sent.
             typeIn("Form8", "PublicPassEdit", " pa ss&1");
             typeIn("Form8", "VerifyPassEdit", "pa ss&1 ");
             pressIn("Form8", "PublicPassBtn");
         },
         "redirect=smb.htm&failure=fail.htm&type=nas_mod&folder=PUBLIC&password1=<redacted>&password2=<"
         "redacted>",
         {}},
        {"stop sharing",
         [&] {
             pick(shares(), "PUBLIC");
             press("MovetoSMBBtn");
         },
         "redirect=smb.htm&failure=fail.htm&type=nas_apply&allow_share=PUBLIC&del=Remove",
         {}},
        {"delete cancelled",
         [&] {
             m_messages.scriptAnswer(MessageAnswer::Cancel);
             pick(folders(), "docs");
             press("ShowDeleteBtn");
         },
         std::nullopt,
         {DeleteQuestion}},
        {"delete",
         [&] {
             // No answer is scripted here, and the command is expected to go out: an unscripted
             // question counts as confirmed.
             pick(folders(), "docs");
             press("ShowDeleteBtn");
         },
         "redirect=smb.htm&failure=fail.htm&type=fm_rmdir_apply&folder=docs&to_name=",
         {DeleteQuestion}},
        {"create",
         [&] {
             press("ShowCreateBtn");
             // The hyphen is sent as an escape, so "new-1" appears as "new%2D1" in the query.
             typeIn("Form6", "FoldernameEdit", "new-1");
             pressIn("Form6", "CreateFBtn");
         },
         "redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply&folder=new%2D1&to_name=",
         {}},
        {"rename: the new name first, the old one after",
         [&] {
             pick(folders(), "music");
             press("ShowRenameBtn");
             typeIn("Form7", "NewFoldernameEdit", "songs");
             pressIn("Form7", "RenameFBtn");
         },
         "redirect=smb.htm&failure=fail.htm&type=fm_rename_apply&folder=songs&to_name=music",
         {}},
    };
    for (const auto& [name, action, query, messages] : cases) {
        SCOPED_TRACE(name);
        // Messages pile up across rows. Without this a row that expects none would still see those
        // of the row before it.
        m_messages.clear();
        const size_t before = requestCount();
        action();
        const std::optional<QJsonObject> command = commandSince(before);
        // Both must be present or both absent. The check has to stop the test on a mismatch, since
        // the block below dereferences query on the strength of command alone.
        ASSERT_EQ(command.has_value(), query.has_value());
        if (command) {
            EXPECT_EQ(command->value("query").toString(), *query);
            EXPECT_EQ(command->value("headers").toObject().value("Referer").toString(),
                      QString("http://%1/smb.htm").arg(BoxAddress));
            EXPECT_EQ(command->value("auth").toString(), "ok");
        }
        EXPECT_EQ(m_messages.shown(), messages);
        // Rows that open a dialog end with a command, which closes it again, and the other rows
        // open none. So after each row all three dialogs must be hidden.
        for (const char* dialog : {"Form6", "Form7", "Form8"})
            EXPECT_FALSE(window(dialog).isVisible()) << dialog;
    }
}

// One row of a dialog's check table: what is typed into its editable fields, what the user is
// told or what goes out, and all its fields afterwards.
struct DialogCase {
    const char* name;
    // Matched by position with the typedFields argument of checkRows(), so it may not have more
    // entries than that list.
    std::vector<QString> typed;
    // In each row exactly one of told and sentQuery is set: an input is either refused with a
    // message or sent without one.
    std::optional<ShownMessage> told;
    std::optional<QString> sentQuery;
    // Follows the order of the fields argument, which may include fields the user cannot edit,
    // such as the old folder name.
    std::vector<QString> fieldsAfter;
};

class FileServerDialogs : public FileServer {
  protected:
    // Opens the dialog for each row, types into its fields, presses its Set and checks the outcome.
    void checkRows(const char* dialog, const std::function<void()>& open,
                   const std::vector<const char*>& typedFields, const std::vector<const char*>& fields,
                   const char* setButton, const std::vector<DialogCase>& rows) {
        for (const DialogCase& row : rows) {
            SCOPED_TRACE(row.name);
            // A refused row leaves its dialog open, so from the second row on this may run while
            // the window is still showing. The row only relies on it being visible afterwards, not
            // on it being newly opened.
            open();
            ASSERT_TRUE(window(dialog).isVisible());
            for (size_t i = 0; i < row.typed.size(); ++i)
                control<QLineEdit>(dialog, typedFields[i])->setText(row.typed[i]);
            // Done after opening and typing, so that just the messages and requests caused by the
            // Set button are judged.
            m_messages.clear();
            const size_t before = requestCount();
            pressIn(dialog, setButton);
            EXPECT_EQ(m_messages.shown(),
                      row.told ? std::vector<ShownMessage>{*row.told} : std::vector<ShownMessage>{});
            const std::optional<QJsonObject> command = commandSince(before);
            ASSERT_EQ(command.has_value(), row.sentQuery.has_value());
            if (command) {
                EXPECT_EQ(command->value("query").toString(), *row.sentQuery);
            }
            // Doubles as the rule for refusals: a message without a command must leave the dialog
            // open, so the user can try again.
            EXPECT_EQ(window(dialog).isVisible(), !row.sentQuery) << "a dialog closes after its command";
            std::vector<QString> after;
            after.reserve(fields.size());
            for (const char* field : fields)
                after.push_back(control<QLineEdit>(dialog, field)->text());
            EXPECT_EQ(after, row.fieldsAfter);
            // Once the command has gone out and the dialog is closed, the page has to be usable
            // again, which shows in its Create button.
            if (row.sentQuery) {
                EXPECT_TRUE(ControlOf<QPushButton>(page(), "ShowCreateBtn")->isEnabled());
            }
        }
    }
};

// The default title fits most rows. The rename dialog's refusal of a character comes under a
// different title, which is passed explicitly.
ShownMessage Told(const char* text, const char* title = "File Server") {
    return {text, title, MessageIcon::Information, MessageButtons::Ok};
}

TEST_F(FileServerDialogs, CreateChecksTheNameInOrder) {
    openPage();
    const char* refused = "Only alpha-numberic characters accepted (a-z, 0-9).";
    // Only one arg() call may be applied. The inserted name can contain escapes such as %2D, and a
    // further arg() would take the %2 in it for a place marker.
    const QString sent = "redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply&folder=%1&to_name=";
    // The rows pin the order of the checks. Blanks are trimmed first, so "   " is reported as
    // empty and not as a refused character, while " ab " is sent as "ab". A blank between two
    // words is still refused. In "A-z_0=9" the three marks are accepted and go out as %2D, %5F and
    // %3D. The field ends up empty whether the name was refused or sent.
    checkRows("Form6", [&] { press("ShowCreateBtn"); }, {"FoldernameEdit"}, {"FoldernameEdit"}, "CreateFBtn",
              {
                  {"blanks only", {"   "}, Told("Value is empty"), std::nullopt, {""}},
                  {"blank between words", {"my docs"}, Told(refused), std::nullopt, {""}},
                  {"dot", {"a.b"}, Told(refused), std::nullopt, {""}},
                  {"mark at the end", {"ab!"}, Told(refused), std::nullopt, {""}},
                  {"non-ASCII letter", {"caf\u00e9"}, Told(refused), std::nullopt, {""}},
                  {"blanks around", {" ab "}, std::nullopt, sent.arg("ab"), {""}},
                  {"every accepted mark", {"A-z_0=9"}, std::nullopt, sent.arg("A%2Dz%5F0%3D9"), {""}},
              });
}

TEST_F(FileServerDialogs, RenameChecksTheNewNameAndKeepsTheOldOne) {
    openPage();
    const QString sent = "redirect=smb.htm&failure=fail.htm&type=fm_rename_apply&folder=%1&to_name=music";
    // Every row picks "music" again, so the row that really renames it has to stay last: after it
    // the folder has another name. The old name survives a refusal and is cleared together with
    // the new one after the command.
    checkRows("Form7",
              [&] {
                  pick(folders(), "music");
                  press("ShowRenameBtn");
              },
              {"NewFoldernameEdit"}, {"OldFoldernameEdit", "NewFoldernameEdit"}, "RenameFBtn",
              {
                  {"empty", {""}, Told("Value is empty"), std::nullopt, {"music", ""}},
                  {"blank between words",
                   {"my songs"},
                   Told("Only English characters or numbers accepted.", "SMB Server"),
                   std::nullopt,
                   {"music", ""}},
                  {"new name", {"songs"}, std::nullopt, sent.arg("songs"), {"", ""}},
              });
    // The old name goes out as to_name and tells the box which folder is meant, so the user must
    // not be able to edit it.
    EXPECT_FALSE(control<QLineEdit>("Form7", "OldFoldernameEdit")->isEnabled());
}

// A refused password empties only the passwords: the folder it was opened for stays, read-only.
TEST_F(FileServerDialogs, SharePasswordChecksBothEntriesAndKeepsTheFolder) {
    openPage();
    // Both passwords use the marker %1, so a single arg() fills the two of them.
    const QString sent =
        "redirect=smb.htm&failure=fail.htm&type=nas_mod&folder=PUBLIC&password1=%1&password2=%1";
    // The first row also has entries that differ, yet the length message is expected, so length is
    // checked before equality. The second row shows that letter case counts, the third that an
    // outer blank does not. Two empty entries are equal and are sent, and the log then shows empty
    // values without the redaction mark.
    checkRows("Form8",
              [&] {
                  pick(shares(), "PUBLIC");
                  press("ShowPublicPassBtn");
              },
              {"PublicPassEdit", "VerifyPassEdit"}, {"PublicFolderEdit", "PublicPassEdit", "VerifyPassEdit"},
              "PublicPassBtn",
              {
                  {"13 bytes",
                   {ThirteenBytes, TwelveBytes},
                   Told("Over Maximum (12 characters)."),
                   std::nullopt,
                   {"PUBLIC", "", ""}},
                  {"letters of another case",
                   {"Secret", "secret"},
                   Told("New password entries do not match!"),
                   std::nullopt,
                   {"PUBLIC", "", ""}},
                  {"a trailing blank only",
                   {"secret ", "secret"},
                   std::nullopt,
                   sent.arg("<redacted>"),
                   {"", "", ""}},
                  {"both empty", {"", ""}, std::nullopt, sent.arg(""), {"", "", ""}},
              });
    EXPECT_FALSE(control<QLineEdit>("Form8", "PublicFolderEdit")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("Form8", "VerifyPassEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control<QLineEdit>("Form8", "PublicPassEdit")->echoMode(), QLineEdit::Password);
}

TEST_F(FileServerDialogs, SharePasswordIsSentByEnterAndNeverWithoutItsFolder) {
    openPage();
    pick(shares(), "PUBLIC");
    press("ShowPublicPassBtn");
    QTest::keyClicks(control<QLineEdit>("Form8", "PublicPassEdit"), "pw");
    QTest::keyClicks(control<QLineEdit>("Form8", "VerifyPassEdit"), "pw");
    // Counted after the typing and right before the key, so that anything found since then was
    // caused by Enter alone.
    size_t before = requestCount();
    QTest::keyClick(control<QLineEdit>("Form8", "VerifyPassEdit"), Qt::Key_Return);
    const std::optional<QJsonObject> command = commandSince(before);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->value("query").toString(), "redirect=smb.htm&failure=fail.htm&type=nas_mod&folder="
                                                  "PUBLIC&password1=<redacted>&password2=<redacted>");

    // Shown again without a folder, as a window restored by the user: Set does nothing.
    window("Form8").show();
    // Sending cleared the folder field along with the passwords, and showing the window directly
    // does not fill it in again. The passwords themselves are valid, so the absent folder is what
    // has to hold the command back.
    QTest::keyClicks(control<QLineEdit>("Form8", "PublicPassEdit"), "pw");
    QTest::keyClicks(control<QLineEdit>("Form8", "VerifyPassEdit"), "pw");
    before = requestCount();
    // Both ways to send are tried, Enter and the button, and the single check below covers them
    // together.
    QTest::keyClick(control<QLineEdit>("Form8", "VerifyPassEdit"), Qt::Key_Return);
    pressIn("Form8", "PublicPassBtn");
    EXPECT_FALSE(commandSince(before));
    // The messages are not cleared anywhere in this test, so this covers the successful send as
    // well as the two attempts without a folder.
    EXPECT_TRUE(m_messages.shown().empty());
}

// Lists a box should never send, and names that are not valid UTF-8: each name is shown whole and
// goes back as the bytes the box sent.
TEST_F(FileServer, FolderNamesGoBackAsTheBoxesOwnBytes) {
    CannedStateBox box(CannedAddress);
    ASSERT_TRUE(box.listening());
    const std::string longName(600, 'x');
    // Each option's value differs from its label, which shows that the lists are filled from the
    // values. The last option of each list breaks off before its closing quote and must not
    // produce an entry: three folders remain, and no share.
    box.setPage(
        Line("share_list", "<option value=\"m\xc3\xbasica\">m</option><option value=\"" + longName +
                               "\">x</option><option value=\"caf\xe9\">c</option><option value=\"cut") +
        Line("allow_share", "<option value=\"broken"));
    openConsole(CannedAddress);
    chooseTab(FileServerPageIndex);

    QStringList shown;
    for (int row = 0; row < folders()->count(); ++row)
        shown << folders()->item(row)->text();
    // The single byte E9 is not valid UTF-8 and is displayed as the replacement character U+FFFD.
    // The original byte cannot be recovered from that text, so a command built from the displayed
    // name would be wrong.
    EXPECT_EQ(shown, (QStringList{QString::fromUtf8("m\u00fasica"), QString::fromStdString(longName),
                                  QString::fromUtf8("caf\ufffd")}));
    EXPECT_EQ(shares()->count(), 0);

    // Returns the first command the box received during the action, or an empty string when there
    // was none. Searching from the old count on skips commands of earlier calls.
    const auto sentTarget = [&box](const std::function<void()>& action) {
        const size_t before = box.targets().size();
        action();
        const std::vector<std::string> targets = box.targets();
        const auto command =
            std::find_if(targets.begin() + std::ptrdiff_t(before), targets.end(),
                         [](const std::string& target) { return target.starts_with("/nas.cgi"); });
        return command == targets.end() ? std::string() : *command;
    };
    // 7 bytes of UTF-8 for 6 letters.
    EXPECT_EQ(sentTarget([&] {
                  pick(folders(), QString::fromUtf8("m\u00fasica"));
                  press("MovetoPublicBtn");
              }),
              "/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_apply&share_list=m%C3%BAsica&add=New");
    // The canned page does not change after a command, so this folder is still listed. It is
    // picked by its displayed text, but the old name has to go out as %E9, the byte the box sent.
    EXPECT_EQ(sentTarget([&] {
                  pick(folders(), QString::fromUtf8("caf\ufffd"));
                  press("ShowRenameBtn");
                  control<QLineEdit>("Form7", "NewFoldernameEdit")->setText("cafe");
                  pressIn("Form7", "RenameFBtn");
              }),
              "/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_rename_apply&folder=cafe&to_name=caf%E9");
    m_messages.clear();
    // With 600 bytes the name is far over the limit: nothing may be sent, and the same message
    // appears as for a name that is one byte too long.
    EXPECT_EQ(sentTarget([&] {
                  pick(folders(), QString::fromStdString(longName));
                  press("MovetoPublicBtn");
              }),
              "");
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{OverMaximum});
}

} // namespace
} // namespace tessel::testing
