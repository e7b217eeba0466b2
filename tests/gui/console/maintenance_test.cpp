#include "console/maintenance_page.h"
#include "core/console/page_tabs.h"
#include "platform/qt_text.h"
#include "tests/gui/console/console_fixture.h"
#include "tests/support/scripted_upload.h"

#include <QDir>
#include <QFile>
#include <QOperatingSystemVersion>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tessel::testing {
namespace {

// A loopback address, so the traffic stays on the machine that runs the tests.
constexpr const char* BoxAddress = "127.0.0.2";
constexpr int WaitTicks = 31;

const ShownMessage Success{"Firmware Upload Successful.\nReboot...", "Firmware Upload", MessageIcon::Question,
                           MessageButtons::OkCancel};
const ShownMessage UploadFail{"Upload fail!", "Firmware Upload", MessageIcon::Information,
                              MessageButtons::Ok};
const ShownMessage TooLarge{"Kernel Size is too large.", "Firmware Upload", MessageIcon::Information,
                            MessageButtons::Ok};
const ShownMessage FlashQuestion{"This will flash the firmware. Continue?", "Firmware Upload",
                                 MessageIcon::Question, MessageButtons::OkCancelDefaultCancel};

class Maintenance : public ConsoleFixture {
  protected:
    // The console opens on this page after a login.
    void open(const QStringList& switches = {}) {
        // Each call asks for a new box, so a loop can call open() per case with other switches and
        // without state from the case before.
        openConsoleOnNewBox(BoxAddress, switches);
        // ASSERT_EQ returns from open() only; the calling test carries on after a failure here.
        ASSERT_EQ(pageControl()->currentIndex(), int(MaintenancePageIndex));
    }

    std::string writeImage(const QString& name, qsizetype size) const {
        const QString path = QDir(m_files.path()).filePath(name);
        QFile file(path);
        // ASSERT_TRUE would not compile in a function that returns a value, so a failed open is
        // recorded and the function goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(size, '\0');
        // Gives a pattern that repeats after 253 bytes instead of a constant fill: index 8 gives
        // 248, index 9 gives 279 % 253 = 26. With size 0 the loop is skipped and the file stays
        // empty.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 31 % 253);
        file.write(bytes);
        return ToText(path);
    }

    void chooseFile(const std::optional<std::string>& path) {
        // Set before the click, because the click is what asks for a file. An empty optional
        // stands for a cancelled dialog.
        m_chosenFile = path;
        QTest::mouseClick(button("BrowseBtn"), Qt::LeftButton);
    }

    MaintenancePage& page() const { return *control<MaintenancePage>("Form2", "TabSheet3"); }
    QPushButton* button(const char* name) const { return control<QPushButton>("Form2", name); }
    QTimer* timer1() const { return control<QTimer>("Form2", "Timer1"); }
    QLabel* label(const char* name) const { return control<QLabel>("Form2", name); }

    // The requests to /man.cgi since `skip`, as their "type" or "upload".
    std::vector<std::string> maintenanceRequests(size_t skip) const {
        std::vector<std::string> kinds;
        for (const QJsonObject& request : requestsSince(skip)) {
            if (request.value("path").toString() != "/man.cgi")
                continue;
            const QString query = request.value("query").toString();
            // A POST counts as an upload whatever its query says. Otherwise the text after the
            // first "type=" up to the next '&' is taken, so "type=reboot&x=1" gives "reboot"; a
            // query without "type=" gives an empty string.
            kinds.push_back(request.value("method").toString() == "POST"
                                ? "upload"
                                : ToText(query.section("type=", 1).section('&', 0, 0)));
        }
        return kinds;
    }

    void uploadWith(const std::string& path) {
        chooseFile(path);
        // Tests queue their answers before calling uploadWith, so this has to drop only the
        // messages already shown and keep the queued answers.
        m_messages.clear();
        QTest::mouseClick(button("UploadBtn"), Qt::LeftButton);
    }

    // Deletes the directory and its images when the fixture is destroyed, which GoogleTest does
    // after each test.
    QTemporaryDir m_files;
};

TEST_F(Maintenance, UploadIsEnabledOnlyWithAFileAndACancelledDialogKeepsTheChoice) {
    open();
    EXPECT_FALSE(button("UploadBtn")->isEnabled());
    chooseFile(std::nullopt);
    EXPECT_FALSE(button("UploadBtn")->isEnabled());
    const std::string path = writeImage("fw.bin", 10);
    chooseFile(path);
    EXPECT_TRUE(button("UploadBtn")->isEnabled());
    // Cancelling with a file already chosen must change nothing: the path stays in the edit and
    // the upload stays possible.
    chooseFile(std::nullopt);
    EXPECT_EQ(ToText(control<QLineEdit>("Form2", "FirmFileEdit")->text()), path);
    EXPECT_TRUE(button("UploadBtn")->isEnabled());
    ASSERT_FALSE(m_fileFilters.empty());
    EXPECT_EQ(m_fileFilters.back(), "bin file (*.bin)");
}

TEST_F(Maintenance, EachUploadOutcomeLeadsToItsMessage) {
    const struct {
        const char* name;
        QStringList switches;
        qsizetype imageSize;
        ShownMessage expected;
        bool imageLogged;
    } cases[] = {
        {"accepted", {}, 200000, Success, true},
        {"empty image accepted", {}, 0, Success, true},
        {"refused with the failure page", {"--refuse-images"}, 1000, UploadFail, true},
        {"cut by the box", {"--max-image", "4096"}, 3000000, TooLarge, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.switches);
        const size_t before = requestCount();
        // Two answers are queued because each case shows two messages, which leaves none over for
        // the next case. The failure messages use up the second answer too.
        m_messages.scriptAnswer(MessageAnswer::Ok);     // flash
        m_messages.scriptAnswer(MessageAnswer::Cancel); // no reboot after a success
        uploadWith(writeImage("fw.bin", c.imageSize));
        EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{FlashQuestion, c.expected}));
        EXPECT_EQ(maintenanceRequests(before), std::vector<std::string>{"upload"});
        const std::vector<QJsonObject> requests = requestsSince(before);
        ASSERT_FALSE(requests.empty());
        const QJsonObject& upload = requests.back();
        // A box that cuts the transfer, here at 4096 of 3000000 bytes, logs the request without a
        // size; a refused image is still received whole and logged.
        EXPECT_EQ(upload.contains("image_size"), c.imageLogged);
        if (c.imageLogged) {
            EXPECT_EQ(upload.value("image_size").toInteger(), c.imageSize);
        }
        EXPECT_FALSE(timer1()->isActive());
        EXPECT_TRUE(console().isEnabled());
        EXPECT_FALSE(label("Label32")->isVisible());
    }
}

TEST_F(Maintenance, AnUploadToABoxThatWentAwayFails) {
    open();
    // The box goes away only after the console is open, so the failure comes from the upload and
    // not from the login.
    m_box.reset();
    uploadWith(writeImage("fw.bin", 100));
    EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{FlashQuestion, UploadFail}));
    EXPECT_FALSE(timer1()->isActive());
}

// An upload that ended without an answer: the failure, and when every byte of the image went out,
// that the box may have it.
TEST_F(Maintenance, AnUnansweredUploadSaysWhetherTheWholeImageWentOut) {
    const ShownMessage unconfirmed{"The image was sent whole, but the device did not confirm it. Check its "
                                   "firmware version before uploading it again.",
                                   "Firmware Upload", MessageIcon::Information, MessageButtons::Ok};
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the whole image went out" : "none of it went out");
        auto upload = std::make_unique<ScriptedUpload>();
        upload->result = {UploadResult::Outcome::Failed, 0, ""};
        upload->wholeBodySent = whole;
        m_nextUpload = std::move(upload);
        open();
        m_messages.scriptAnswer(MessageAnswer::Ok); // flash
        uploadWith(writeImage("fw.bin", 100));
        std::vector<ShownMessage> expected{FlashQuestion, UploadFail};
        if (whole)
            expected.push_back(unconfirmed);
        EXPECT_EQ(m_messages.shown(), expected);
        EXPECT_TRUE(console().isEnabled());
    }
}

TEST_F(Maintenance, AFileThatCannotGoOutIsRefusedBeforeAnythingIsSent) {
    open();
    const size_t before = requestCount();
    const std::string vanished = writeImage("gone.bin", 10);
    std::vector<std::string> paths = {vanished};
    // A name the upload's form cannot quote; Windows has no file names with a double quote.
    if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows)
        paths.insert(paths.begin(), writeImage("fw\"1.bin", 10));
    for (const std::string& path : paths) {
        chooseFile(path);
        QFile::remove(ToQString(vanished));
        m_messages.clear();
        QTest::mouseClick(button("UploadBtn"), Qt::LeftButton);
        ASSERT_EQ(m_messages.shown().size(), 2u) << path;
        EXPECT_EQ(m_messages.shown()[1].icon, MessageIcon::Error) << path;
        EXPECT_TRUE(button("UploadBtn")->isEnabled()) << "the page is back to idle";
    }
    EXPECT_TRUE(maintenanceRequests(before).empty());
}

// OK on the success question sends one reboot; the wait's 31 ticks end with the console hidden
// and the device list searching again.
TEST_F(Maintenance, AcceptedUploadRebootsAndTheWaitHandsOverToANewSearch) {
    open();
    const size_t before = requestCount();
    // No answers are queued, so the flash question and the success question both get the default,
    // OK.
    uploadWith(writeImage("fw.bin", 5000));
    EXPECT_EQ(maintenanceRequests(before), (std::vector<std::string>{"upload", "reboot"}));
    EXPECT_TRUE(timer1()->isActive());
    EXPECT_FALSE(console().isEnabled());
    EXPECT_TRUE(label("Label31")->isVisible());
    // Counted before the ticks, to show that the first 30 start no search and the last one does.
    const size_t broadcasts = m_socket->broadcasts().size();
    // Calls the timer's handler directly, so the test need not wait in real time. The loop makes
    // 30 calls, and the 31st follows below on its own.
    for (int tick = 1; tick < WaitTicks; ++tick)
        page().Timer1Timer();
    EXPECT_TRUE(console().isVisible()) << "the wait completes on the 31st tick, not before";
    EXPECT_EQ(m_socket->broadcasts().size(), broadcasts);
    page().Timer1Timer();
    EXPECT_FALSE(console().isVisible());
    EXPECT_TRUE(console().isEnabled());
    EXPECT_FALSE(timer1()->isActive());
    EXPECT_TRUE(window("Form1").isVisible());
    EXPECT_GT(m_socket->broadcasts().size(), broadcasts);
    EXPECT_TRUE(control<QLineEdit>("Form2", "FirmFileEdit")->text().isEmpty());
}

TEST_F(Maintenance, RebootAndResetSendTheirCommandsInOrderAndStartTheWait) {
    const struct {
        const char* button;
        ShownMessage question;
        std::vector<std::string> sent;
    } cases[] = {
        {"RebootBtn",
         {"This will reboot the device.\nAll open connections will reset. Continue?", "System Reboot",
          MessageIcon::Question, MessageButtons::OkCancelDefaultCancel},
         {"reboot"}},
        {"ResetBtn",
         {"This will restore device's default settings. Continue?", "Factory Defaults", MessageIcon::Question,
          MessageButtons::OkCancelDefaultCancel},
         {"default_setting", "reboot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        size_t before = requestCount();
        m_messages.clear();
        m_messages.scriptAnswer(MessageAnswer::Cancel);
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{c.question});
        EXPECT_TRUE(maintenanceRequests(before).empty()) << "Cancel sends nothing";
        EXPECT_FALSE(timer1()->isActive());

        before = requestCount();
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(maintenanceRequests(before), c.sent);
        EXPECT_TRUE(timer1()->isActive());
        EXPECT_FALSE(console().isEnabled());
        for (const char* name : {"BrowseBtn", "UploadBtn", "RebootBtn", "ResetBtn"})
            EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
}

TEST_F(Maintenance, CancelOnTheFlashQuestionSendsNothing) {
    open();
    const size_t before = requestCount();
    // Stops at the first question, so no second message and no wait may follow.
    m_messages.scriptAnswer(MessageAnswer::Cancel);
    uploadWith(writeImage("fw.bin", 10));
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{FlashQuestion});
    EXPECT_TRUE(maintenanceRequests(before).empty());
    EXPECT_FALSE(timer1()->isActive());
    EXPECT_FALSE(label("Label31")->isVisible());
}

// A command that never reached the box starts no wait, so success is never claimed.
TEST_F(Maintenance, ARebootThatCouldNotBeDeliveredStartsNoWait) {
    open();
    m_box.reset();
    m_messages.clear();
    QTest::mouseClick(button("RebootBtn"), Qt::LeftButton);
    // The confirmation comes first and the connection error second; the size check guards the
    // index below.
    ASSERT_EQ(m_messages.shown().size(), 2u);
    EXPECT_EQ(m_messages.shown()[1].text, "Connection Fail");
    EXPECT_FALSE(timer1()->isActive());
    EXPECT_TRUE(console().isEnabled());
    EXPECT_FALSE(label("Label31")->isVisible());
    EXPECT_TRUE(button("RebootBtn")->isEnabled());
}

// The console paints and its timers run while a slow box takes the image.
TEST_F(Maintenance, TheWindowStaysResponsiveDuringASlowUpload) {
    open({"--slow-ms", "1500"});
    bool ranDuringUpload = false;
    bool barShown = false;
    // Fires 300 ms in, well inside the box's 1500 ms delay. The click returns only after the
    // upload has ended, so both flags can be set in time only if events are handled while the
    // upload runs.
    QTimer::singleShot(300, [&] {
        ranDuringUpload = true;
        barShown = control<QProgressBar>("Form2", "ProgressBar1")->isVisible();
    });
    m_messages.scriptAnswer(MessageAnswer::Ok);
    // Declines the reboot, so the test ends at the success message without starting the wait.
    m_messages.scriptAnswer(MessageAnswer::Cancel);
    uploadWith(writeImage("fw.bin", 1000));
    EXPECT_TRUE(ranDuringUpload);
    EXPECT_TRUE(barShown);
    EXPECT_EQ(m_messages.shown().back(), Success);
}

} // namespace
} // namespace tessel::testing
