#include "access/Logindisk.h"
#include "console/console_dialogs.h"
#include "core/console/command_builders.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "platform/qt_text.h"
#include "platform/system_transports.h"
#include "tests/gui/console/console_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

namespace tessel::testing {
namespace {

constexpr const char* BoxAddress = "127.0.0.14";
const QString StatePage = "/utility_use.htm";

const ShownMessage ConnectionFail{"Connection Fail", "Connect", MessageIcon::Error, MessageButtons::Ok};
const ShownMessage LoginNoConnection{"Connection fail", "Connect", MessageIcon::Error, MessageButtons::Ok};
const ShownMessage LoginRefused{"Login failed, please check your username and password", "Login",
                                MessageIcon::Information, MessageButtons::Ok};
const ShownMessage FlashQuestion{"This will flash the firmware. Continue?", "Firmware Upload",
                                 MessageIcon::Question, MessageButtons::OkCancelDefaultCancel};
const ShownMessage UploadSucceeded{"Firmware Upload Successful.\nReboot...", "Firmware Upload",
                                   MessageIcon::Question, MessageButtons::OkCancel};
const ShownMessage UploadFail{"Upload fail!", "Firmware Upload", MessageIcon::Information,
                              MessageButtons::Ok};
const ShownMessage TooLarge{"Kernel Size is too large.", "Firmware Upload", MessageIcon::Information,
                            MessageButtons::Ok};

// How the box at the address misbehaves once the window is open on it.
struct Fault {
    enum class Box { Serving, WrongPassword, Stopped, Restarting };
    const char* name;
    QStringList switches;
    Box box = Box::Serving;
};

const Fault NoAnswer{"no answer", {"--no-answer"}};
const Fault Drip{"drip", {"--drip"}};
const Fault WrongPassword{"wrong password", {}, Fault::Box::WrongPassword};
const Fault WrongPasswordBare{
    "wrong password, 401 without HTML", {"--auth-no-html"}, Fault::Box::WrongPassword};
const Fault FailurePage{"failure page", {"--fail-commands"}};
const Fault Stopped{"stopped box", {}, Fault::Box::Stopped};
const Fault Restarting{"restarting box", {"--reboot-seconds", "3"}, Fault::Box::Restarting};
const Fault ImageRefused{"image refused", {"--refuse-images"}};
const Fault ImageTooLarge{"image cut at 4096 bytes", {"--max-image", "4096"}};

// What the window shows and what the box logged of it.
struct Row {
    const Fault& fault;
    std::vector<ShownMessage> messages;
    int sent;
};

// The hex form /proc/net/tcp gives an address of this machine.
QString ProcHex(const QString& address) {
    // The kernel prints the address's bytes, kept in network order, as one number of this
    // (little-endian) machine: the octets come out reversed.
    QString hex;
    for (const QString& octet : address.split('.'))
        hex.prepend(QString("%1").arg(octet.toUInt(), 2, 16, QChar('0')).toUpper());
    return hex;
}

// Every TCP connection to port 80 of the address that this namespace knows, open or closed within
// the last minute (TIME_WAIT), by its client end. Hung boxes log no request, so their connections
// tell what reached them.
std::set<QString> ConnectionsTo(const QString& address) {
    const QString box = ProcHex(address) + ":0050";
    QFile table("/proc/net/tcp");
    std::set<QString> clients;
    if (!table.open(QIODevice::ReadOnly))
        return clients;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(' ');
        if (fields.size() < 4)
            continue;
        const QString& local = fields[1];
        const QString& remote = fields[2];
        if (remote == box)
            clients.insert(local);
        else if (local == box && !remote.endsWith(":0000"))
            clients.insert(remote);
    }
    return clients;
}

size_t NewConnections(const std::set<QString>& before) {
    const std::set<QString> now = ConnectionsTo(BoxAddress);
    return size_t(
        std::count_if(now.begin(), now.end(), [&](const QString& c) { return !before.contains(c); }));
}

class BoxFaults : public ConsoleFixture {
  protected:
    BoxFaults() {
        // A dripping box is cut off at this deadline rather than the ten seconds of the real one.
        m_limits.deadline = std::chrono::milliseconds(1500);
    }

    // The console on a box that works, on the page it opens with (Maintenance).
    void openOnWorkingBox() {
        openConsoleOnNewBox(BoxAddress);
        useFetchLimits(m_limits);
    }

    void openLoginOnly() {
        startApp();
        useFetchLimits(m_limits);
        Login().endpoint.address = BoxAddress;
        window("Form1").hide();
        form<TForm4>("Form4").showAndRaise();
    }

    // Puts a box with the fault at the address in place of the one there.
    void bringIn(const Fault& fault) {
        m_box.reset();
        m_messages.clear();
        m_loggedBefore = 0;
        if (fault.box == Fault::Box::Stopped)
            return;
        m_box = std::make_unique<SimulatedBox>(BoxAddress, fault.switches,
                                               fault.box == Fault::Box::WrongPassword ? MadeUpPassword()
                                                                                      : m_password);
        if (fault.box == Fault::Box::Restarting) {
            const DeviceCommand reboot = RebootCommand();
            const DeviceCredentials box{{BoxAddress}, "admin", ToText(m_password)};
            NewSystemCommandTransport()->get(box, reboot.pathAndQuery, box.endpoint.url("/" + reboot.page));
            m_loggedBefore = m_box->requests().size();
        }
    }

    // The requests the box logged since the fault was brought in.
    std::vector<QJsonObject> received() const {
        if (!m_box)
            return {};
        std::vector<QJsonObject> all = m_box->requests();
        all.erase(all.begin(), all.begin() + qsizetype(m_loggedBefore));
        return all;
    }

    // How often the box logged a request to the path, of the type when one is given.
    int logged(const QString& path, const QString& type = {}) const {
        int count = 0;
        for (const QJsonObject& request : received()) {
            const QString query = request.value("query").toString();
            count += request.value("path").toString() == path &&
                             (type.isEmpty() || query.section("type=", 1).section('&', 0, 0) == type)
                         ? 1
                         : 0;
        }
        return count;
    }

    // The box may log a request it cut off only after the client saw the cut.
    void expectLogged(int expected, const QString& path, const QString& type = {}) const {
        (void)QTest::qWaitFor([&] { return logged(path, type) == expected; }, 2000);
        EXPECT_EQ(logged(path, type), expected) << ToText(path + " " + type);
    }

    std::string writeFirmware() const {
        const QString path = QDir(m_files.path()).filePath("fw.bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(ImageBytes, 'f'));
        return ToText(path);
    }

    void chooseFirmware() {
        m_chosenFile = writeFirmware();
        QTest::mouseClick(control<QPushButton>("Form2", "BrowseBtn"), Qt::LeftButton);
    }

    // OK to flash (the answer when none is scripted); Cancel to the reboot after a success.
    void clickUpload(bool succeeds = false) {
        if (succeeds) {
            m_messages.scriptAnswer(MessageAnswer::Ok);
            m_messages.scriptAnswer(MessageAnswer::Cancel);
        }
        QTest::mouseClick(control<QPushButton>("Form2", "UploadBtn"), Qt::LeftButton);
    }

    void createFolder() {
        auto& dialog = ProgramWindowOf<TForm6>("Form6");
        dialog.Open();
        ControlOf<QLineEdit>(dialog, "FoldernameEdit")->setText("new1");
        QTest::mouseClick(ControlOf<QPushButton>(dialog, "CreateFBtn"), Qt::LeftButton);
    }

    // Presses Escape in the console as soon as the box holds a connection made after `before`.
    void escapeOnceConnected(const std::set<QString>& before) {
        m_escapeWatch = std::make_unique<QTimer>();
        QTimer* watch = m_escapeWatch.get();
        QObject::connect(watch, &QTimer::timeout, [this, watch, before] {
            if (NewConnections(before) == 0)
                return;
            watch->stop();
            QTest::keyClick(console().windowHandle(), Qt::Key_Escape);
        });
        watch->start(20);
    }

    static constexpr qsizetype ImageBytes = 300000;
    FetchLimits m_limits;
    QTemporaryDir m_files;
    std::unique_ptr<QTimer> m_escapeWatch;
    size_t m_loggedBefore = 0;
};

// The Status page reads the box's state when its tab is picked: one read unless nothing answered.
TEST_F(BoxFaults, TheStatusPageTellsABoxItCannotRead) {
    const Row rows[] = {
        {WrongPassword, {ConnectionFail}, 1}, {WrongPasswordBare, {ConnectionFail}, 8}, {FailurePage, {}, 1},
        {Stopped, {ConnectionFail}, 0},       {Restarting, {ConnectionFail}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault.name);
        openOnWorkingBox();
        bringIn(row.fault);
        chooseTab(StatusPageIndex);
        EXPECT_EQ(m_messages.shown(), row.messages);
        expectLogged(row.sent, StatePage);
        EXPECT_EQ(received().size(), size_t(row.sent)) << "nothing but the page read";
    }
}

// A box that starts its answer and never ends it is read once, up to the deadline.
TEST_F(BoxFaults, TheStatusPageReadsADrippingBoxOnce) {
    openOnWorkingBox();
    const std::set<QString> before = ConnectionsTo(BoxAddress);
    bringIn(Drip);
    chooseTab(StatusPageIndex);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{ConnectionFail});
    EXPECT_EQ(NewConnections(before), 1u);
}

// The create-folder command goes out once per click; the page is read again after it whenever the
// box was there to take it.
TEST_F(BoxFaults, CreateFolderAgainstAFaultyBox) {
    const struct {
        Row row;
        int reloads;
    } rows[] = {
        {{FailurePage, {}, 1}, 1},
        {{WrongPassword, {ConnectionFail}, 1}, 1},
        {{WrongPasswordBare, {ConnectionFail}, 1}, 8},
        {{Stopped, {ConnectionFail}, 0}, 0},
        {{Restarting, {ConnectionFail}, 0}, 0},
    };
    for (const auto& [row, reloads] : rows) {
        SCOPED_TRACE(row.fault.name);
        openOnWorkingBox();
        chooseTab(FileServerPageIndex);
        bringIn(row.fault);
        createFolder();
        EXPECT_EQ(m_messages.shown(), row.messages);
        expectLogged(row.sent, "/nas.cgi", "fm_mkdir_apply");
        expectLogged(reloads, StatePage);
        EXPECT_FALSE(ProgramWindow("Form6").isVisible());
        EXPECT_TRUE(console().isEnabled());
    }
}

TEST_F(BoxFaults, UploadAgainstAFaultyBox) {
    const Row rows[] = {
        {ImageRefused, {FlashQuestion, UploadFail}, 1},      {ImageTooLarge, {FlashQuestion, TooLarge}, 1},
        {FailurePage, {FlashQuestion, UploadSucceeded}, 1},  {WrongPassword, {FlashQuestion, UploadFail}, 1},
        {WrongPasswordBare, {FlashQuestion, UploadFail}, 1}, {Stopped, {FlashQuestion, UploadFail}, 0},
        {Restarting, {FlashQuestion, TooLarge}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault.name);
        openOnWorkingBox();
        chooseFirmware();
        bringIn(row.fault);
        clickUpload(row.messages.back() == UploadSucceeded);
        EXPECT_EQ(m_messages.shown(), row.messages);
        expectLogged(row.sent, "/man.cgi");
        EXPECT_FALSE(control<QTimer>("Form2", "Timer1")->isActive()) << "no restart is waited for";
        EXPECT_TRUE(console().isEnabled());
    }
}

// Management in the login window checks the login up to eight times while nothing usable comes.
TEST_F(BoxFaults, TheLoginWindowTellsWhyItCannotLogIn) {
    const Row rows[] = {
        {Drip, {LoginNoConnection}, 0},
        {WrongPassword, {LoginRefused}, 8},
        {WrongPasswordBare, {LoginNoConnection}, 8},
        {Stopped, {LoginNoConnection}, 0},
        {Restarting, {LoginNoConnection}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault.name);
        openLoginOnly();
        bringIn(row.fault);
        control<QLineEdit>("Form4", "PassEdit")->setText(m_password);
        QTest::mouseClick(control<QPushButton>("Form4", "MenBtn"), Qt::LeftButton);
        EXPECT_EQ(m_messages.shown(), row.messages);
        expectLogged(row.sent, StatePage);
        EXPECT_TRUE(window("Form4").isVisible());
        EXPECT_FALSE(console().isVisible());
    }
}

// Escape while a box holds the exchange without answering ends the wait: the socket is closed,
// nothing is told and no further try, probe or reload reaches the box.
TEST_F(BoxFaults, EscapeEndsAWaitOnAHungBoxWithoutAMessageOrAFurtherTry) {
    const struct {
        const char* window;
        const Fault& fault;
        std::function<void()> prepare;
        std::function<void()> act;
        std::vector<ShownMessage> asked;
    } cases[] = {
        {"Status page", NoAnswer, [] {}, [this] { chooseTab(StatusPageIndex); }, {}},
        {"Create", NoAnswer, [this] { chooseTab(FileServerPageIndex); }, [this] { createFolder(); }, {}},
        {"Create", Drip, [this] { chooseTab(FileServerPageIndex); }, [this] { createFolder(); }, {}},
        {"Upload", NoAnswer, [this] { chooseFirmware(); }, [this] { clickUpload(); }, {FlashQuestion}},
#ifndef _WIN32
        // WinHTTP ends an upload at the reply's headers, which a dripping box sends at once: nothing
        // holds that exchange, and it may be over before Escape could end it. libcurl reads the
        // reply to its end, which never comes.
        {"Upload", Drip, [this] { chooseFirmware(); }, [this] { clickUpload(); }, {FlashQuestion}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", " + c.fault.name);
        openOnWorkingBox();
        c.prepare();
        const std::set<QString> before = ConnectionsTo(BoxAddress);
        bringIn(c.fault);
        escapeOnceConnected(before);
        c.act();
        EXPECT_FALSE(m_escapeWatch->isActive()) << "the box was never reached";
        EXPECT_EQ(NewConnections(before), 1u);
        QTest::qWait(1000);
        EXPECT_EQ(NewConnections(before), 1u) << "no further connection after the cancel";
        EXPECT_EQ(m_messages.shown(), c.asked);
        EXPECT_TRUE(console().isEnabled());
    }
}

} // namespace
} // namespace tessel::testing
