/*
 * Tests the drive mapping window by working its widgets as a user would and comparing what reaches
 * the drive service and the message box with what is expected. The fixture's m_drives holds the
 * PC's letters, records each mapping asked for and can be scripted with a result code, while
 * m_messages collects the messages shown. A test sets up drives, language file or drive service
 * first, then calls openAfterLogin(), which starts the app and shows the window, and then clicks
 * "Set". Order matters because the letter list is built when the window is shown: a drive changed
 * later leaves the open list as it is.
 */
#include "access/Mountform.h"
#include "core/login_state.h"
#include "tests/support/gui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <condition_variable>
#include <mutex>

namespace tessel::testing {
namespace {

// Written to the login state by openAfterLogin(). The share names expected below repeat it as
// plain text, so a change here has to be made there too.
constexpr const char* BoxAddress = "192.168.1.30";

// The message expected once the drive service has answered. Failures carry the same caption and
// information icon as a success; only the text differs.
ShownMessage Result(const std::string& text) {
    return {text, "Connect", MessageIcon::Information, MessageButtons::Ok};
}

// The message expected when "Set" stops before asking the drive service at all, told apart from
// Result() by its caption and its question icon.
ShownMessage Refusal(const std::string& text) {
    return {text, "Connection Error", MessageIcon::Question, MessageButtons::Ok};
}

// The fake PC's drives as the system keeps them: a letter mapped is connected to its share from
// then on. A mapping may be held until the test lets it go, as a box that is slow to answer holds
// it.
class SystemDrives final : public NetworkDriveService {
  public:
    // Only a reference is kept, so mappings made through this object land in the fixture's own
    // m_drives, where the tests look for them.
    explicit SystemDrives(FakeNetworkDrives& drives) : m_drives(drives) {}

    DriveType driveType(const std::string& rootPath) override { return m_drives.driveType(rootPath); }
    std::optional<std::string> remoteNameOf(const std::string& localName) override {
        return m_drives.remoteNameOf(localName);
    }
    // Waits first while mappings are held, then passes the call on, so a held mapping is not yet
    // recorded in m_drives. The caller's thread is blocked for that long.
    uint32_t addConnection(const DriveConnection& connection, const std::string& password,
                           bool remember) override {
        {
            std::unique_lock lock(m_mutex);
            // The predicate lets a call through at once when nothing is held, and also when the
            // release came before the wait began, so no wake-up can be missed.
            m_released.wait(lock, [this] { return !m_held; });
        }
        // Runs after the lock is given up: m_mutex guards m_held alone, not the drives.
        const uint32_t code = m_drives.addConnection(connection, password, remember);
        // Only a success takes the letter; a refused mapping leaves the drive as it was. The drive
        // is keyed by the first character of the local name, so "Z:" marks 'Z', and the name must
        // not be empty.
        if (code == DriveResult::NoError)
            m_drives.setDrive(connection.localName.front(), {DriveType::Remote, connection.remoteName});
        return code;
    }

    // Each hold needs a releaseMappings() from another thread than the one mapping, or the waiting
    // call never returns.
    void holdMappings() {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void releaseMappings() {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        // Notified after the lock is gone, so that a woken thread can take the mutex straight
        // away.
        m_released.notify_all();
    }

  private:
    FakeNetworkDrives& m_drives;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
};

// Both ends are included and the order is descending, as in the combo box: Letters('Y', 'D') gives
// 22 entries from "Y" to "D". A start below the end gives an empty list.
QStringList Letters(char from, char downTo) {
    QStringList letters;
    for (char letter = from; letter >= downTo; --letter)
        letters << QString(QChar(letter));
    return letters;
}

// The drive mapping window as the login window leaves it: logged into the box, the box's folders
// listed and none selected.
class DriveMappingWindow : public AppFixture {
  protected:
    TForm5& mapping() const { return form<TForm5>("Form5"); }

    // The tests pick folders by their place in this default list: 0 is PUBLIC, 1 is MUSIC, 2 is
    // BACKUP.
    void openAfterLogin(const QStringList& folders = {"PUBLIC", "MUSIC", "BACKUP"}) {
        startApp();
        Login().endpoint.address = BoxAddress;
        control<QComboBox>("Form5", "FolderCB")->addItems(folders);
        // A combo box that was empty selects its first item when items are added; -1 takes that
        // selection away again.
        control<QComboBox>("Form5", "FolderCB")->setCurrentIndex(-1);
        // The closing tests expect the login window to come back, which would prove nothing if it
        // were still visible from the start.
        window("Form4").hide();
        mapping().showAndRaise();
    }

    // Reads the items as they stand and does not cause a rebuild, so a test can show that an open
    // window still offers an outdated letter.
    QStringList offeredLetters() const {
        QStringList letters;
        for (int i = 0; i < control<QComboBox>("Form5", "CmbDrive")->count(); ++i)
            letters << control<QComboBox>("Form5", "CmbDrive")->itemText(i);
        return letters;
    }

    // The click is delivered directly, and the tests check the outcome right after it, so the
    // window has to finish the mapping and show its message before the click returns. A disabled
    // button would ignore it.
    void clickSet() const { QTest::mouseClick(control<QPushButton>("Form5", "MountSetBtn"), Qt::LeftButton); }
};

struct LetterCase {
    const char* what;
    std::map<char, FakeDrive> drives;
    QStringList offered;
};

// On another host than BoxAddress, so that a letter taken by it cannot be mistaken for a mapping
// the window made.
const std::string OtherShare = "\\\\192.168.1.31\\PUBLIC";

// Fills the 23 letters from Z down to D, the whole range the window offers; A to C are left out
// because they are not offered anyway.
std::map<char, FakeDrive> EveryLetterMapped() {
    std::map<char, FakeDrive> drives;
    for (char letter = 'Z'; letter >= 'D'; --letter)
        drives[letter] = {DriveType::Remote, OtherShare};
    return drives;
}

TEST_F(DriveMappingWindow, OffersTheFreeLettersFromZDownToD) {
    const LetterCase cases[] = {
        {"a fixed C: and a mapped Z:",
         {{'C', {DriveType::Fixed, std::nullopt}}, {'Z', {DriveType::Remote, OtherShare}}},
         Letters('Y', 'D')},
        {"drives of the PC are never offered",
         {{'Z', {DriveType::Removable, std::nullopt}},
          {'Y', {DriveType::Optical, std::nullopt}},
          {'X', {DriveType::RamDisk, std::nullopt}},
          {'W', {DriveType::Fixed, std::nullopt}}},
         Letters('V', 'D')},
        // The provider's question fails for a remembered share that cannot be reached now, or
        // answers with an empty name: the letter is free again.
        {"unavailable remembered connections are offered",
         {{'Z', {DriveType::Remote, std::nullopt}},
          {'Y', {DriveType::Unknown, ""}},
          {'D', {DriveType::Remote, OtherShare}}},
         Letters('Z', 'E')},
        {"every letter mapped", EveryLetterMapped(), {}},
    };
    for (const LetterCase& c : cases) {
        // Starts each case with a fresh set of drives; otherwise the Z: mapped in the first case
        // would still be there in the next. The drives are set before the window is shown, since
        // that is when it reads them.
        m_drives = FakeNetworkDrives();
        for (const auto& [letter, drive] : c.drives)
            m_drives.setDrive(letter, drive);
        startApp();
        mapping().showAndRaise();
        EXPECT_EQ(offeredLetters(), c.offered) << c.what;
        // The first free letter is preselected; an empty list has no current item, which Qt
        // reports as -1.
        EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentIndex(), c.offered.isEmpty() ? -1 : 0)
            << c.what;
    }
}

TEST_F(DriveMappingWindow, AsksAboutEachLetterAsTheNetworkProviderWantsIt) {
    m_drives.setDrive('Z', {DriveType::Remote, OtherShare});
    m_drives.setDrive('C', {DriveType::Fixed, std::nullopt});
    openAfterLogin();
    std::vector<std::string> rootPaths;
    // The drive type is asked with a lower-case root path such as "z:\", while the connection's
    // name is asked with an upper-case "Z:" and no backslash.
    for (char letter = 'z'; letter >= 'd'; --letter)
        rootPaths.push_back(std::string{letter, ':', '\\'});
    EXPECT_EQ(m_drives.typeQuestions(), rootPaths);
    EXPECT_EQ(m_drives.remoteNameQuestions().front(), "Z:");
    // Z down to D makes 23 letters, each asked about once in a single showing. A list built twice
    // would give 46 questions, and C: is not among them.
    EXPECT_EQ(m_drives.remoteNameQuestions().size(), 23u);
}

// A letter another program takes while the window is open is left out when it is shown again.
TEST_F(DriveMappingWindow, RebuildsTheLetterListOnEveryShowing) {
    openAfterLogin();
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "Z");
    m_drives.setDrive('Z', {DriveType::Remote, OtherShare});
    // Z is already taken here, but the open window has not looked again; only hiding and showing
    // it does that.
    EXPECT_EQ(offeredLetters(), Letters('Z', 'D'));
    mapping().hide();
    mapping().showAndRaise();
    EXPECT_EQ(offeredLetters(), Letters('Y', 'D'));
}

// The letter just mapped is no longer offered, neither right after "Set" nor when the window is
// shown again: a second "Set" takes the next free letter instead of failing on the mapped one.
TEST_F(DriveMappingWindow, NoLongerOffersTheLetterItMapped) {
    SystemDrives drives(m_drives);
    // Set before openAfterLogin() starts the app, so the window works through the service that
    // marks mapped letters as taken.
    m_driveService = &drives;
    openAfterLogin();
    clickSet();
    EXPECT_EQ(offeredLetters(), Letters('Y', 'D'));
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "Y");
    // Moves on to MUSIC, as the first success has put the selection on folder 0, and so the second
    // mapping differs in both letter and folder.
    control<QComboBox>("Form5", "FolderCB")->setCurrentIndex(1);
    clickSet();
    EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{Result("Remote Device Connected"),
                                                             Result("Remote Device Connected")}));
    ASSERT_EQ(m_drives.connections().size(), 2u);
    EXPECT_EQ(m_drives.connections().back().connection.localName, "Y:");
    mapping().close();
    window("Form4").hide();
    mapping().showAndRaise();
    // Z and Y are both taken by now, so the list starts at X.
    EXPECT_EQ(offeredLetters(), Letters('X', 'D'));
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "X");
}

// Another program took the letter while the window was open: the system refuses it, and the list
// no longer offers it.
TEST_F(DriveMappingWindow, DropsALetterFoundTakenFromTheList) {
    openAfterLogin();
    // Taken only after the list was built, so Z is still the selected letter when "Set" is
    // clicked. The scripted result then stands in for the system's refusal.
    m_drives.setDrive('Z', {DriveType::Remote, OtherShare});
    m_drives.scriptResult(DriveResult::AlreadyAssigned);
    clickSet();
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Result(
                                      "The local device is already connected to a network resource.")});
    EXPECT_EQ(offeredLetters(), Letters('Y', 'D'));
}

// While the box is slow to answer, the window says what it connects, beside the greyed "Set";
// the line is gone once the result is there.
TEST_F(DriveMappingWindow, SaysWhatItConnectsWhileTheMappingWaits) {
    writeLanguageFile("Connecting the drive...=Verbinde Laufwerk...\r\n");
    SystemDrives drives(m_drives);
    m_driveService = &drives;
    openAfterLogin();
    control<QComboBox>("Form5", "FolderCB")->setCurrentIndex(1);
    const QLabel* notice = control<QLabel>("Form5", "MountWaitLabel");
    EXPECT_FALSE(notice->isVisible());
    bool shownWhileWaiting = false;
    QString textWhileWaiting;
    // The three values start as the opposite of what is expected, so the test fails if the timer's
    // function never runs during the click.
    bool setEnabledWhileWaiting = true;
    drives.holdMappings();
    // Fires when events are next processed, which has to happen inside clickSet() while the
    // mapping waits. If the window mapped on its own thread without processing events, the release
    // below would not be reached and the test would hang.
    QTimer::singleShot(0, [&] {
        shownWhileWaiting = notice->isVisible();
        textWhileWaiting = notice->text();
        setEnabledWhileWaiting = control<QPushButton>("Form5", "MountSetBtn")->isEnabled();
        // Comes after the readings, so that they are taken while the mapping is certainly still
        // held.
        drives.releaseMappings();
    });
    clickSet();
    EXPECT_TRUE(shownWhileWaiting);
    // The share as far as the room beside the button holds it.
    const QString share =
        notice->fontMetrics().elidedText("\\\\192.168.1.30\\MUSIC", Qt::ElideMiddle, notice->width());
    EXPECT_EQ(textWhileWaiting, "Verbinde Laufwerk...\n" + share);
    EXPECT_FALSE(setEnabledWhileWaiting);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Result("Remote Device Connected")});
}

// A window the user restores from its minimised state was never hidden: nothing is rebuilt.
TEST_F(DriveMappingWindow, RestoringTheWindowIsNoNewShowing) {
    openAfterLogin();
    // Index 3 is W. A rebuilt list would select its first letter again, so a choice other than 0
    // makes a rebuild visible.
    control<QComboBox>("Form5", "CmbDrive")->setCurrentIndex(3);
    const size_t questions = m_drives.typeQuestions().size();
    QShowEvent restored;
    // Qt marks events coming from the window system as spontaneous, and that flag is how a restore
    // differs from a showing by the program. It has no public setter, hence the helper from
    // QtTest.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    // As the window system delivers it: sendEvent would mark it as the program's own.
    QApplication::instance()->notify(&mapping(), &restored);
    EXPECT_EQ(m_drives.typeQuestions().size(), questions);
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentIndex(), 3);
}

TEST_F(DriveMappingWindow, EscapeClosesItAsTheCloseBoxDoes) {
    openAfterLogin();
    QLineEdit* password = control<QLineEdit>("Form5", "FolderPassEdit");
    password->setFocus();
    // Sent to the password field rather than to the window, so the key must also work while the
    // user is typing there.
    QTest::keyClick(password, Qt::Key_Escape);
    EXPECT_FALSE(mapping().isVisible());
    EXPECT_TRUE(window("Form4").isVisible());
}

// Every caption stands level with its field, in the same face.
TEST_F(DriveMappingWindow, CaptionsStandLevelWithTheirFields) {
    openAfterLogin();
    const std::pair<const char*, const char*> rows[] = {
        {"Label1", "CmbDrive"}, {"Label2", "FolderCB"}, {"Label3", "FolderPassEdit"}};
    for (const auto& [label, field] : rows) {
        const QWidget* caption = control<QLabel>("Form5", label);
        const QWidget* input = control<QWidget>("Form5", field);
        // geometry() is relative to the parent widget, so the centres can be compared only as long
        // as a caption and its field share the same parent.
        EXPECT_EQ(caption->geometry().center().y(), input->geometry().center().y()) << label;
        EXPECT_EQ(caption->font().pixelSize(), input->font().pixelSize()) << label;
    }
}

TEST_F(DriveMappingWindow, ShowsTheCaptionsTranslatedWhenShown) {
    writeLanguageFile(
        "Connect Disk=Laufwerk verbinden\r\nDisk Number=Laufwerk\r\nFolder=Ordner\r\n"
        "Password=Kennwort\r\nReconnect at logon=Bei Anmeldung wiederherstellen\r\nSet=Setzen\r\n");
    openAfterLogin();
    EXPECT_EQ(mapping().windowTitle(), "Laufwerk verbinden");
    EXPECT_EQ(control<QLabel>("Form5", "Label1")->text(), "Laufwerk");
    EXPECT_EQ(control<QLabel>("Form5", "Label2")->text(), "Ordner");
    EXPECT_EQ(control<QLabel>("Form5", "Label3")->text(), "Kennwort");
    EXPECT_EQ(control<QCheckBox>("Form5", "LoginConn_CheckBox")->text(), "Bei Anmeldung wiederherstellen");
    EXPECT_EQ(control<QPushButton>("Form5", "MountSetBtn")->text(), "Setzen");
    // From here on the checks concern the window's initial state rather than the translation:
    // reconnecting is off, the password is masked and the size stays the same with the longer
    // German texts.
    EXPECT_FALSE(control<QCheckBox>("Form5", "LoginConn_CheckBox")->isChecked());
    EXPECT_EQ(control<QLineEdit>("Form5", "FolderPassEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(mapping().size(), QSize(241, 175));
}

TEST_F(DriveMappingWindow, MapsTheChosenFolderOfTheBoxLoggedInto) {
    openAfterLogin();
    // The device list still shows the box's old address, as after it was given a static one.
    QTableWidget* devices = control<QTableWidget>("Form1", "HDListView");
    devices->setRowCount(1);
    devices->setItem(0, 0, new QTableWidgetItem("192.168.1.99"));
    devices->selectRow(0);
    // Counted from Z, index 2 is X; in the folder list, index 1 is MUSIC. Neither is the default,
    // so the mapping below can only come from these choices.
    control<QComboBox>("Form5", "CmbDrive")->setCurrentIndex(2);
    control<QComboBox>("Form5", "FolderCB")->setCurrentIndex(1);
    // The space shows that the password is passed on whole, neither trimmed nor cut.
    control<QLineEdit>("Form5", "FolderPassEdit")->setText("pa ss");
    control<QCheckBox>("Form5", "LoginConn_CheckBox")->setChecked(true);
    clickSet();
    // An assertion that ends the test, because front() on an empty list would be undefined.
    ASSERT_EQ(m_drives.connections().size(), 1u);
    const AddConnectionCall& call = m_drives.connections().front();
    EXPECT_EQ(call.connection.localName, "X:");
    EXPECT_EQ(call.connection.remoteName, "\\\\192.168.1.30\\MUSIC");
    EXPECT_EQ(call.password, "pa ss");
    EXPECT_TRUE(call.remember);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Result("Remote Device Connected")});
    // After a success the first folder is selected for the next mapping.
    EXPECT_EQ(control<QComboBox>("Form5", "FolderCB")->currentIndex(), 0);
}

// No folder is selected here, yet the mapping goes to PUBLIC, on the preselected letter Z and
// without being remembered.
TEST_F(DriveMappingWindow, MapsPublicWithAnEmptyPasswordWhenNothingIsChosen) {
    openAfterLogin();
    clickSet();
    ASSERT_EQ(m_drives.connections().size(), 1u);
    const AddConnectionCall& call = m_drives.connections().front();
    EXPECT_EQ(call.connection.localName, "Z:");
    EXPECT_EQ(call.connection.remoteName, "\\\\192.168.1.30\\PUBLIC");
    EXPECT_EQ(call.password, "");
    EXPECT_FALSE(call.remember);
}

TEST_F(DriveMappingWindow, AFailedMappingLeavesTheChoicesAlone) {
    openAfterLogin();
    // Folder 2 and letter 3 are not the defaults, so a reset to index 0, as a success does for the
    // folder, would be noticed.
    control<QComboBox>("Form5", "FolderCB")->setCurrentIndex(2);
    control<QComboBox>("Form5", "CmbDrive")->setCurrentIndex(3);
    m_drives.scriptResult(DriveResult::InvalidPassword);
    clickSet();
    EXPECT_EQ(control<QComboBox>("Form5", "FolderCB")->currentIndex(), 2);
    // Nothing was mapped: the letter chosen stays chosen for another try.
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentIndex(), 3);
    EXPECT_EQ(offeredLetters(), Letters('Z', 'D'));
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Result("The password is invalid.")});
}

struct RefusalCase {
    const char* what;
    // False means that every letter from Z to D is mapped before the window opens, which leaves
    // the combo box empty.
    bool letterFree;
    std::string address;
    ShownMessage message;
};

TEST_F(DriveMappingWindow, RefusesToMapWithoutALetterOrABox) {
    // The second case lacks both letter and box and expects the message about the letter, which
    // fixes the order of the two checks.
    const RefusalCase cases[] = {
        {"no free letter", false, BoxAddress, Refusal("Please Select Disk Name!")},
        {"no letter and no box", false, "", Refusal("Please Select Disk Name!")},
        {"no box logged into", true, "", Refusal("Please Select Remote Device!")},
    };
    for (const RefusalCase& c : cases) {
        m_drives = FakeNetworkDrives();
        if (!c.letterFree) {
            for (const auto& [letter, drive] : EveryLetterMapped())
                m_drives.setDrive(letter, drive);
        }
        // The recorder keeps its messages from case to case, so without this the second case would
        // also see the first one's refusal.
        m_messages.clear();
        openAfterLogin();
        // Has to follow openAfterLogin(), which writes BoxAddress into the login state and would
        // overwrite the case's address.
        Login().endpoint.address = c.address;
        clickSet();
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{c.message}) << c.what;
        EXPECT_TRUE(m_drives.connections().empty()) << c.what;
    }
}

TEST_F(DriveMappingWindow, ClosingGoesBackToTheLoginWindow) {
    openAfterLogin();
    mapping().close();
    EXPECT_FALSE(mapping().isVisible());
    EXPECT_TRUE(window("Form4").isVisible());
}

struct ResultCase {
    uint32_t code;
    const char* text;
};

// Built on the window's fixture, so that each code is tried in a newly started app with
// openAfterLogin() and clickSet() at hand.
class DriveMappingResult : public DriveMappingWindow, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DriveMappingResult, IsReportedInTheWordsOfTheResultTable) {
    openAfterLogin();
    m_drives.scriptResult(GetParam().code);
    clickSet();
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Result(GetParam().text)});
}

// Codes 2, 53 and 1207 share the general text "Exception Error."; 1207 shows that a code lying
// between listed ones is not taken for its neighbour. 170 and 1204 share one text as well.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, DriveMappingResult,
    ::testing::Values(
        ResultCase{0, "Remote Device Connected"}, ResultCase{5, "Access to the network resource was denied."},
        ResultCase{66, "The type of local device and the type of network resource do not match."},
        ResultCase{67, "The resource name is invalid, or the named resource cannot be located."},
        ResultCase{85, "The local device is already connected to a network resource."},
        ResultCase{86, "The password is invalid."},
        ResultCase{170, "The value specified by provider does not match any provider."},
        ResultCase{1200, "The value specified by Disk Number is invalid."},
        ResultCase{1202, "An entry for the device specified in Disk Number is already in the user profile."},
        ResultCase{1203, "A network component has not started."},
        ResultCase{1204, "The value specified by provider does not match any provider."},
        ResultCase{1205, "The system is unable to open the user profile."},
        ResultCase{1206, "The user profile is in an incorrect format."},
        ResultCase{1208, "A network-specific error occurred."}, ResultCase{1222, "No network."},
        ResultCase{1223, "The connection was cancelled by the user."}, ResultCase{2, "Exception Error."},
        ResultCase{53, "Exception Error."}, ResultCase{1207, "Exception Error."}),
    [](const ::testing::TestParamInfo<ResultCase>& info) {
        // Names the tests after their codes, such as "Code1202". GoogleTest needs these names to
        // be unique, so a code may be listed only once.
        return "Code" + std::to_string(info.param.code);
    });

} // namespace
} // namespace tessel::testing
