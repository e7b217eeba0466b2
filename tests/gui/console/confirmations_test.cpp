// The questions before actions that lose data or settings, answered from the keyboard in real
// message boxes: Enter and Space go on only after the user chose OK.
#include "app/startup.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "core/translation.h"
#include "platform/qt_message_box.h"
#include "platform/qt_text.h"
#include "platform/system_transports.h"
#include "tests/gui/console/canned_state_box.h"
#include "tests/gui/console/console_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace tessel::testing {
namespace {

constexpr const char* SimulatedAddress = "127.0.0.21";
constexpr const char* CannedAddress = "127.0.0.22";

// The buttons that start an action losing data or settings.
const QStringList DestructiveButtons = {"UploadBtn", "RebootBtn", "ResetBtn",      "ShowDeleteBtn",
                                        "AccDelBtn", "ModDelBtn", "DiskFormatBtn", "DiskDelMsgBtn"};

// What a message box was like when the user answered it with a key.
struct KeyedBox {
    bool shown = false;
    QString text;
    bool cancelIsDefault = false;
    bool cancelHasFocus = false;
    // Each line of the text fits the width the box gives it, unwrapped.
    bool linesWhole = false;
    // The width of each line the text is shown in, wrapped as the box wraps it.
    std::vector<int> shownLineWidths;
};

bool LinesWhole(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (!label)
        return false;
    const QStringList lines = box.text().split('\n');
    return std::ranges::all_of(lines, [label](const QString& line) {
        return label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width();
    });
}

std::vector<int> ShownLineWidths(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (!label)
        return {};
    std::vector<int> widths;
    for (const QString& paragraph : box.text().split('\n')) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            widths.push_back(int(line.naturalTextWidth()));
        }
        layout.endLayout();
    }
    return widths;
}

// Presses a key in the next message box, into the focused control of the active window as the
// keyboard does, once Qt has shown and activated the box. It looks for the box on each turn of the
// event loop, a bounded number of times, and stops looking when it is destroyed. A box the key did
// not close is closed with Cancel, so that a failing case cannot hang the test.
class KeyboardUser final : public QObject {
  public:
    explicit KeyboardUser(Qt::Key key) : m_key(key) {
        m_look.setInterval(0);
        connect(&m_look, &QTimer::timeout, this, [this] { look(); });
        m_look.start();
    }
    const KeyedBox& box() const { return m_box; }
    // Whether the key closed the box.
    bool answeredByKey() const { return m_box.shown && !m_closedByTest; }

  private:
    static constexpr int Looks = 20000;

    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (++m_looks >= Looks) {
            m_look.stop();
            if (box) {
                m_closedByTest = true;
                box->reject();
            }
            return;
        }
        if (m_pressed) {
            if (box == m_pressed && m_looks - m_pressedAt > 100) {
                m_closedByTest = true;
                m_look.stop();
                box->reject();
            } else if (box != m_pressed) {
                m_look.stop();
            }
            return;
        }
        if (!box || QApplication::activeWindow() != box)
            return;
        const QAbstractButton* cancel = box->button(QMessageBox::Cancel);
        QWidget* focused = QApplication::focusWidget();
        m_box = {true,
                 box->text(),
                 cancel && box->defaultButton() == cancel,
                 cancel && focused == cancel,
                 LinesWhole(*box),
                 ShownLineWidths(*box)};
        m_pressed = box;
        m_pressedAt = m_looks;
        QTest::keyClick(focused ? focused : box, m_key);
    }

    Qt::Key m_key;
    QTimer m_look;
    int m_looks = 0;
    QMessageBox* m_pressed = nullptr;
    int m_pressedAt = 0;
    bool m_closedByTest = false;
    KeyedBox m_box;
};

TEST(QtMessageBoxKeys, KeysAnswerWithTheDefaultButton) {
    const struct {
        const char* name;
        MessageButtons buttons;
        Qt::Key key;
        MessageAnswer answer;
    } cases[] = {
        {"Enter, Cancel the default", MessageButtons::OkCancelDefaultCancel, Qt::Key_Return,
         MessageAnswer::Cancel},
        {"Space, Cancel the default", MessageButtons::OkCancelDefaultCancel, Qt::Key_Space,
         MessageAnswer::Cancel},
        {"Escape, Cancel the default", MessageButtons::OkCancelDefaultCancel, Qt::Key_Escape,
         MessageAnswer::Cancel},
        {"Enter, OK the default", MessageButtons::OkCancel, Qt::Key_Return, MessageAnswer::Ok},
        {"Escape, OK the default", MessageButtons::OkCancel, Qt::Key_Escape, MessageAnswer::Cancel},
        {"Enter, OK alone", MessageButtons::Ok, Qt::Key_Return, MessageAnswer::Ok},
    };
    QtMessageBox messages;
    for (const auto& [name, buttons, key, answer] : cases) {
        SCOPED_TRACE(name);
        const KeyboardUser user(key);
        EXPECT_EQ(messages.show("Are you sure?", "Disk Tools", MessageIcon::Question, buttons), answer);
        EXPECT_TRUE(user.answeredByKey());
        EXPECT_EQ(user.box().cancelHasFocus, buttons == MessageButtons::OkCancelDefaultCancel);
    }
}

// A message of a line or two keeps each line whole, in Japanese too, where Qt on a screen of 800
// pixels would wrap it and leave "す。" or "disk!" alone on the last line.
TEST(QtMessageBoxLines, EachLineOfAShortMessageStaysWhole) {
    const struct {
        const char* name;
        std::string text;
        std::string title;
    } cases[] = {
        {"English", "This will format the hard disk and erase all data from the disk!\nAre you sure?",
         "Disk Tools"},
        {"Japanese",
         "ハード ディスクをフォーマットし、ディスク上のすべてのデータを消去します。\nよろしいですか？",
         "ディスク ツール"},
    };
    QtMessageBox messages;
    for (const auto& [name, text, title] : cases) {
        SCOPED_TRACE(name);
        const KeyboardUser user(Qt::Key_Escape);
        messages.show(text, title, MessageIcon::Question, MessageButtons::OkCancelDefaultCancel);
        EXPECT_TRUE(user.box().shown);
        EXPECT_TRUE(user.box().linesWhole);
    }
}

// A sentence longer than a readable line is not shown on one line as wide as the screen: it wraps
// into lines of about even length, none of them a fragment.
TEST(QtMessageBoxLines, ALongSentenceWrapsIntoEvenLines) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"German", "Der Befehl wurde gesendet, aber das Gerät hat ihn nicht bestätigt. Prüfen Sie seine "
                   "Einstellungen, bevor Sie ihn erneut senden."},
        {"Japanese", "コマンドは送信されましたが、デバイスから確認が得られませんでした。"
                     "再送信する前にデバイスの設定を確認してください。"},
    };
    QtMessageBox messages;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const KeyboardUser user(Qt::Key_Escape);
        messages.show(text, "Connect", MessageIcon::Error, MessageButtons::Ok);
        const std::vector<int>& widths = user.box().shownLineWidths;
        ASSERT_GE(widths.size(), 2U);
        const auto [shortest, longest] = std::ranges::minmax(widths);
        EXPECT_GE(shortest * 3, longest) << "a line of " << shortest << " beside one of " << longest;
    }
}

// The whole program with real message boxes, in a working directory of its own.
class KeyboardConsole : public ::testing::Test {
  protected:
    KeyboardConsole() : m_password(MadeUpPassword()) {
        m_previousDirectory = QDir::currentPath();
        QDir::setCurrent(m_workingDirectory.path());
        Login() = DeviceCredentials{};
        TranslationEnabled = false;
    }
    ~KeyboardConsole() override {
        m_app.reset();
        QDir::setCurrent(m_previousDirectory);
    }

    // Logs in to the box at the address through "Management" of the login window.
    void openConsole(const QString& address) {
        m_app = std::make_unique<ScanTesselApp>(
            PlatformServices{
                .messages = m_messages,
                .drives = m_drives,
                .adapters =
                    [] { return std::vector<NetworkAdapter>{{.address = "127.0.0.1", .mask = "255.0.0.0"}}; },
                .endProcess = [](int) {},
                .chooseFile = [this](QWidget*, const QString&) { return m_firmware; }},
            std::make_unique<FakeDiscoverySocket>(), NewSystemCommandTransport(), NewSystemUploadTransport());
        m_app->start();
        Login().endpoint.address = ToText(address);
        logIn();
    }
    void logIn() const {
        ControlOf<QLineEdit>(ProgramWindow("Form4"), "UserEdit")->setText("admin");
        ControlOf<QLineEdit>(ProgramWindow("Form4"), "PassEdit")->setText(m_password);
        QTest::mouseClick(ControlOf<QPushButton>(ProgramWindow("Form4"), "MenBtn"), Qt::LeftButton);
        ASSERT_TRUE(console().isVisible()) << "the login was not accepted";
    }
    QWidget& console() const { return ProgramWindow("Form2"); }
    template <typename Control> Control* control(const char* name) const {
        return ControlOf<Control>(console(), name);
    }
    void chooseTab(size_t pageIndex) const {
        ConsoleTabBar* tabs = control<ConsolePageControl>("PageControl1")->consoleTabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(pageIndex)).center());
        ASSERT_EQ(control<ConsolePageControl>("PageControl1")->currentIndex(), int(pageIndex));
    }
    // Presses a key into the console's focused control, as the keyboard does; a message box it
    // opens is answered with `answer`.
    KeyedBox pressAnswering(Qt::Key key, Qt::Key answer) const {
        const KeyboardUser user(answer);
        QWidget* focused = console().focusWidget();
        EXPECT_NE(focused, nullptr);
        if (focused)
            QTest::keyClick(focused, key);
        return user.box();
    }

    QtMessageBox m_messages;
    FakeNetworkDrives m_drives;
    std::optional<std::string> m_firmware;
    QString m_password;

  private:
    QTemporaryDir m_workingDirectory;
    QString m_previousDirectory;
    std::unique_ptr<ScanTesselApp> m_app;
};

// The walk that formatted a disk with two keys: "Set" on the FTP Server page, its message
// dismissed, the Disk Utility tab clicked, then Space and Enter.
TEST_F(KeyboardConsole, EnterInTheFormatQuestionDoesNotFormat) {
    const SimulatedBox box(SimulatedAddress, {}, m_password);
    openConsole(SimulatedAddress);
    chooseTab(FtpServerPageIndex);
    control<QLineEdit>("FTPPortEdit")->setText("80");
    control<QPushButton>("FTPStatusBtn")->setFocus();
    const KeyedBox refusal = pressAnswering(Qt::Key_Space, Qt::Key_Return);
    EXPECT_TRUE(refusal.shown) << "the port was not refused";
    chooseTab(DiskUtilityPageIndex);
    auto* format = control<QPushButton>("DiskFormatBtn");
    EXPECT_NE(console().focusWidget(), format);
    const KeyedBox afterTab = pressAnswering(Qt::Key_Space, Qt::Key_Return);
    EXPECT_FALSE(afterTab.shown) << afterTab.text.toStdString();

    // Even on the Format button itself, Space asks, and Enter answers Cancel.
    format->setFocus();
    const KeyedBox question = pressAnswering(Qt::Key_Space, Qt::Key_Return);
    EXPECT_TRUE(question.shown);
    EXPECT_TRUE(question.cancelIsDefault);
    EXPECT_TRUE(question.cancelHasFocus);
    for (const QJsonObject& request : box.requests())
        EXPECT_FALSE(request.value("query").toString().contains("IDE_init"))
            << request.value("query").toString().toStdString();
}

// A state page with something in every list a destructive button acts on.
std::string FilledPage() {
    const std::string folder = "<option value=\"music\">music</option>";
    const std::string account = "<option value=\"3\">anna&nbsp;secret&nbsp;Read only&nbsp;Enable</option>";
    return Line("share_list", folder) + Line("allow_share", "") + Line("ftps_status", "ENABLE") +
           Line("ftps_port", "21") + Line("ftp_ac_list", account) + Line("ftps_dir_list", folder) +
           Line("ftps_account", "anna") + Line("ftps_share_list", "") + Line("disk_idle_value", "15\";") +
           Line("disk_fix_enable", "ENABLE") + Line("disk_scan", "");
}

// Every question before an action that loses data or settings, asked with the button in focus
// and answered with Enter: Cancel is the default and nothing is sent.
TEST_F(KeyboardConsole, EveryDestructiveQuestionAnswersEnterWithCancel) {
    CannedStateBox box(CannedAddress);
    ASSERT_TRUE(box.listening());
    box.setPage(FilledPage());
    QTemporaryDir files;
    const QString image = QDir(files.path()).filePath("image.bin");
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("image");
    file.close();
    m_firmware = ToText(image);
    openConsole(CannedAddress);
    const auto choose = [this](const char* list) {
        auto* folders = control<QListWidget>(list);
        folders->setCurrentRow(0);
    };
    const struct {
        const char* button;
        size_t page;
        std::function<void()> prepare;
        QString question;
    } cases[] = {
        {"UploadBtn", MaintenancePageIndex, [this] { control<QPushButton>("BrowseBtn")->click(); },
         "This will flash the firmware. Continue?"},
        {"RebootBtn", MaintenancePageIndex, [] {},
         "This will reboot the device.\nAll open connections will reset. Continue?"},
        {"ResetBtn", MaintenancePageIndex, [] {}, "This will restore device's default settings. Continue?"},
        {"ShowDeleteBtn", FileServerPageIndex, [&] { choose("SMBFolderLB"); },
         "Selected folder and its contents will be deleted!\nAre you sure?"},
        {"AccDelBtn", FtpServerPageIndex, [this] { control<QTableWidget>("AccountLV")->selectRow(0); },
         "Selected account will be deleted. Are you sure?"},
        {"ModDelBtn", ModifyFtpPageIndex, [&] { choose("FTPSFLB"); },
         "Selected folder and its contents will be deleted!\nAre you sure?"},
        {"DiskFormatBtn", DiskUtilityPageIndex, [] {},
         "This will format the hard disk and erase all data from the disk!\nAre you sure?"},
        {"DiskDelMsgBtn", DiskUtilityPageIndex, [] {}, "Are you sure to clear scan result?"},
    };
    auto* pages = control<ConsolePageControl>("PageControl1");
    for (const auto& [button, page, prepare, question] : cases) {
        SCOPED_TRACE(button);
        if (page == ModifyFtpPageIndex) {
            // The Modify button opens it for the selected account.
            chooseTab(FtpServerPageIndex);
            control<QTableWidget>("AccountLV")->selectRow(0);
            control<QPushButton>("AccModifyBtn")->click();
            ASSERT_EQ(pages->currentIndex(), int(ModifyFtpPageIndex));
        } else {
            chooseTab(page);
        }
        prepare();
        auto* pressed = control<QPushButton>(button);
        ASSERT_TRUE(pressed->isEnabled());
        pressed->setFocus();
        const size_t before = box.targets().size();
        const KeyedBox asked = pressAnswering(Qt::Key_Space, Qt::Key_Return);
        EXPECT_EQ(asked.text, question);
        EXPECT_TRUE(asked.cancelIsDefault);
        EXPECT_TRUE(asked.cancelHasFocus);
        const std::vector<std::string> targets = box.targets();
        for (size_t sent = before; sent < targets.size(); ++sent)
            EXPECT_TRUE(targets[sent].starts_with("/utility_use.htm")) << targets[sent];
    }
}

// Shown by its tab, no page has the focus on a destructive button: not when Qt moves the focus
// to the page's first control, nor when the page was left with the focus on such a button.
TEST_F(KeyboardConsole, NoPageIsShownWithTheFocusOnADestructiveButton) {
    CannedStateBox box(CannedAddress);
    ASSERT_TRUE(box.listening());
    box.setPage(FilledPage());
    openConsole(CannedAddress);
    const auto focusedName = [this] {
        const QWidget* focused = console().focusWidget();
        return focused ? focused->objectName() : QString();
    };
    // The Modify FTP page has no tab of its own to click; its Delete is off after every load.
    const size_t pages[] = {StatusPageIndex,     IpConfigPageIndex,  MaintenancePageIndex,
                            FileServerPageIndex, FtpServerPageIndex, DiskUtilityPageIndex};
    for (const size_t page : pages) {
        SCOPED_TRACE(page);
        chooseTab(StatusPageIndex);
        control<QLineEdit>("HostEdit")->setFocus();
        chooseTab(page);
        EXPECT_FALSE(DestructiveButtons.contains(focusedName())) << focusedName().toStdString();
        QWidget* shown = control<ConsolePageControl>("PageControl1")->widget(int(page));
        for (const QString& name : DestructiveButtons) {
            auto* button = shown->findChild<QPushButton*>(name);
            if (!button || !button->isEnabled())
                continue;
            button->setFocus();
            chooseTab(StatusPageIndex);
            chooseTab(page);
            EXPECT_FALSE(DestructiveButtons.contains(focusedName())) << "left on " << name.toStdString();
        }
    }
    // Closed with the focus on Reboot, the console opens again on the Maintenance page.
    chooseTab(MaintenancePageIndex);
    control<QPushButton>("RebootBtn")->setFocus();
    console().close();
    logIn();
    ASSERT_EQ(control<ConsolePageControl>("PageControl1")->currentIndex(), int(MaintenancePageIndex));
    EXPECT_FALSE(DestructiveButtons.contains(focusedName())) << focusedName().toStdString();
}

} // namespace
} // namespace tessel::testing
