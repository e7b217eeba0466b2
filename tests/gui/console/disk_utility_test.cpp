#include "core/console/page_tabs.h"
#include "tests/gui/console/canned_state_box.h"
#include "tests/gui/console/console_fixture.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace tessel::testing {
namespace {

// One address for the started box and another for the canned one, so the two kinds never share an
// address.
constexpr const char* BoxAddress = "127.0.0.14";
constexpr const char* CannedAddress = "127.0.0.15";

// Expected once for each read that fails when the box is gone.
const ShownMessage ConnectionFail{"Connection Fail", "Connect", MessageIcon::Error, MessageButtons::Ok};

ShownMessage Question(const char* text, const char* title,
                      MessageButtons buttons = MessageButtons::OkCancelDefaultCancel) {
    return {text, title, MessageIcon::Question, buttons};
}

class DiskUtility : public ConsoleFixture {
  protected:
    // Choosing the tab loads the disk values, so the page is ready to be read when this returns.
    void openPage(const QString& address) {
        openConsole(address);
        chooseTab(DiskUtilityPageIndex);
    }
    QWidget& page() const { return *control<QWidget>("Form2", "TabSheet7"); }
    void press(const char* button) const {
        QTest::mouseClick(ControlOf<QPushButton>(page(), button), Qt::LeftButton);
    }
    QString report() const { return ControlOf<QPlainTextEdit>(page(), "DiskScanMO")->toPlainText(); }
    // Null if the console has no such child; the poll test asserts on it before use.
    QTimer* timer() const { return console().findChild<QTimer*>("Timer2"); }
    // Timer2's ticks, delivered at once instead of a second apart.
    void tick(int times) const {
        // The signal is invoked by name and its slots run within the call, so the effects of one
        // tick are complete before the next is sent.
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(timer(), "timeout");
    }
};

TEST_F(DiskUtility, EachActionSendsItsCommandOrIsRefused) {
    startBox(BoxAddress);
    openPage(BoxAddress);
    EXPECT_EQ(ControlOf<QLineEdit>(page(), "DiskSleepTimeEdit")->text(), "15");
    const auto formatQuestion = Question(
        "This will format the hard disk and erase all data from the disk!\nAre you sure?", "Disk Tools");
    const auto scanQuestion = Question("This operation will take some time to complete! Continue?",
                                       "Scan Disk", MessageButtons::OkCancel);
    const ShownMessage invalid{"Invalid Sleep Time", "Disk Tools", MessageIcon::Information,
                               MessageButtons::Ok};
    const auto notANumber = [](const char* typed) {
        return ShownMessage{std::string("'") + typed + "' is not a valid integer value", "Scan Tessel",
                            MessageIcon::Error, MessageButtons::Ok};
    };
    const QString sleep = "redirect=sto.htm&failure=fail.htm&type=ide_set&idle=%1";
    const struct {
        const char* name;
        std::optional<QString> sleepTime;
        MessageAnswer answer;
        const char* button;
        std::optional<QString> query;
        std::vector<ShownMessage> messages;
        bool polling;
    } cases[] = {
        {"format",
         std::nullopt,
         MessageAnswer::Ok,
         "DiskFormatBtn",
         "redirect=sto_ok.htm&failure=fail.htm&type=IDE_init",
         {formatQuestion},
         false},
        {"format cancelled",
         std::nullopt,
         MessageAnswer::Cancel,
         "DiskFormatBtn",
         std::nullopt,
         {formatQuestion},
         false},
        {"scan",
         std::nullopt,
         MessageAnswer::Ok,
         "DiskScanBtn",
         "redirect=sto.htm&failure=fail.htm&type=ide_scandisk_start",
         {scanQuestion},
         true},
        {"scan cancelled",
         std::nullopt,
         MessageAnswer::Cancel,
         "DiskScanBtn",
         std::nullopt,
         {scanQuestion},
         false},
        {"sleep 0", "0", MessageAnswer::Ok, "DiskSleepBtn", sleep.arg("0"), {}, false},
        {"sleep 5", "5", MessageAnswer::Ok, "DiskSleepBtn", sleep.arg("5"), {}, false},
        {"sleep 60", "60", MessageAnswer::Ok, "DiskSleepBtn", sleep.arg("60"), {}, false},
        {"sleep 05 as typed", "05", MessageAnswer::Ok, "DiskSleepBtn", sleep.arg("05"), {}, false},
        {"sleep 4", "4", MessageAnswer::Ok, "DiskSleepBtn", std::nullopt, {invalid}, false},
        {"sleep 61", "61", MessageAnswer::Ok, "DiskSleepBtn", std::nullopt, {invalid}, false},
        {"leading blank", " 5", MessageAnswer::Ok, "DiskSleepBtn", std::nullopt, {notANumber(" 5")}, false},
        {"sign", "+5", MessageAnswer::Ok, "DiskSleepBtn", std::nullopt, {notANumber("+5")}, false},
        // The field takes two characters, so a hexadecimal prefix is all that fits.
        {"hexadecimal prefix",
         "0x5",
         MessageAnswer::Ok,
         "DiskSleepBtn",
         std::nullopt,
         {notANumber("0x")},
         false},
        {"empty", "", MessageAnswer::Ok, "DiskSleepBtn", std::nullopt, {notANumber("")}, false},
    };
    for (const auto& [name, sleepTime, answer, button, query, messages, polling] : cases) {
        SCOPED_TRACE(name);
        if (sleepTime)
            ControlOf<QLineEdit>(page(), "DiskSleepTimeEdit")->setText(*sleepTime);
        m_messages.clear();
        m_messages.scriptAnswer(answer);
        const size_t before = requestCount();
        press(button);
        EXPECT_EQ(m_messages.shown(), messages);
        const std::vector<QJsonObject> sent = requestsSince(before);
        if (query) {
            const QJsonObject command = CommandThenReload(sent, "/nas.cgi");
            EXPECT_EQ(command.value("query").toString(), *query);
            EXPECT_EQ(command.value("headers").toObject().value("Referer").toString(),
                      QString("http://%1/sto.htm").arg(BoxAddress));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_EQ(timer()->isActive(), polling);
        press("DiskRefBtn");
    }
}

// What the page makes of the box's disk values, also of values the simulator never sends.
TEST_F(DiskUtility, LoadShowsTheSleepTimeTheErrorMarkAndTheReport) {
    // This box serves just what the test gives it, so values a started box does not produce can be
    // tried.
    CannedStateBox box(CannedAddress);
    ASSERT_TRUE(box.listening());
    box.setPage("");
    openConsole(CannedAddress);
    // In the first row the sleep time ends at the quote and semicolon inside the value, which
    // gives 15; without them the field shows 0. Only DISABLE in capitals turns the delete button
    // off. The report loses its final line break but keeps an empty line in the middle.
    const struct {
        const char* name;
        std::string lines;
        QString sleepTime;
        bool deleteEnabled;
        QString report;
    } cases[] = {
        {"the box's own end inside the value",
         Line("disk_idle_value", "15\";more") + Line("disk_fix_enable", "DISABLE") +
             Line("disk_scan", "a\nb\nc\n"),
         "15", false, "a\nb\nc"},
        {"no end inside the value, errors in small letters",
         Line("disk_idle_value", "15") + Line("disk_fix_enable", "disable") + Line("disk_scan", "a\n\nc"),
         "0", true, "a\n\nc"},
        {"nothing about the disk", "", "0", true, ""},
    };
    for (const auto& [name, lines, sleepTime, deleteEnabled, shownReport] : cases) {
        SCOPED_TRACE(name);
        box.setPage(lines);
        // Leaving the disk page and coming back makes the console read the page just set.
        chooseTab(StatusPageIndex);
        chooseTab(DiskUtilityPageIndex);
        EXPECT_EQ(ControlOf<QLineEdit>(page(), "DiskSleepTimeEdit")->text(), sleepTime);
        EXPECT_EQ(ControlOf<QPushButton>(page(), "DiskDelMsgBtn")->isEnabled(), deleteEnabled);
        EXPECT_EQ(report(), shownReport);
    }

    // Page reads are recorded too, so only requests to the command path are kept.
    const auto commandsSent = [&box] {
        std::vector<std::string> commands;
        for (const std::string& target : box.targets()) {
            if (target.starts_with("/nas.cgi"))
                commands.push_back(target);
        }
        return commands;
    };
    // The scripted Cancel is used up by the first press, which sends nothing; the second press
    // goes through with one command. The last row above left the button enabled, which both
    // presses need.
    m_messages.scriptAnswer(MessageAnswer::Cancel);
    press("DiskDelMsgBtn");
    EXPECT_TRUE(commandsSent().empty());
    press("DiskDelMsgBtn");
    EXPECT_EQ(commandsSent(),
              std::vector<std::string>{"/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_fixdisk_start"});
    // The question comes before the command, so the cancelled press shows it as well.
    EXPECT_EQ(m_messages.shown(),
              std::vector<ShownMessage>(2, Question("Are you sure to clear scan result?", "Scan Disk")));
}

// The poll, tick by tick: every 30th tick reads the report, also while another page is shown.
TEST_F(DiskUtility, ScanReportIsReadAgainEveryThirtiethTick) {
    // Held in an optional so that the test can take the box away while the console is still open.
    std::optional<CannedStateBox> box(CannedAddress);
    ASSERT_TRUE(box->listening());
    box->setPage(Line("disk_scan", "started"));
    openPage(CannedAddress);
    ASSERT_NE(timer(), nullptr);
    EXPECT_EQ(timer()->interval(), 1000);
    EXPECT_FALSE(timer()->isActive());
    // Real ticks must not mix with the test's own.
    timer()->setInterval(3600 * 1000);
    // Counts reads of the page that carries the report; the text must match in full, so commands
    // are not counted.
    const auto pageReads = [&box] {
        const std::vector<std::string> targets = box->targets();
        return std::count(targets.begin(), targets.end(), "/utility_use.htm");
    };

    press("DiskScanBtn");
    EXPECT_TRUE(timer()->isActive());
    // The new report is set while the old one is on display, so a change of text proves that the
    // page was read again.
    box->setPage(Line("disk_scan", "found 1 error\nfixed"));
    chooseTab(StatusPageIndex);
    // Taken after the change of tab, so that loads caused by the change itself are not counted as
    // reads by the poll.
    auto reads = pageReads();
    tick(29);
    EXPECT_EQ(pageReads(), reads);
    EXPECT_EQ(report(), "started");
    tick(1);
    EXPECT_EQ(pageReads(), reads + 1);
    EXPECT_EQ(report(), "found 1 error\nfixed");
    EXPECT_TRUE(timer()->isActive());

    // Ignoring stops the poll and starts the count anew.
    tick(29);
    // At this point 29 ticks have been counted, one short of the next read.
    chooseTab(DiskUtilityPageIndex);
    press("DiskRefBtn");
    EXPECT_FALSE(timer()->isActive());
    press("DiskScanBtn");
    reads = pageReads();
    // Had the old count survived the restart, this would be the 30th tick and cause a read. The 29
    // that follow complete the new round of 30.
    tick(1);
    EXPECT_EQ(pageReads(), reads);
    tick(29);
    EXPECT_EQ(pageReads(), reads + 1);

    // A box that is gone: eight reads, each told, and the poll ends with the report as it was.
    box.reset();
    // Drops the earlier questions, so that the list holds only the failures of the reads below.
    m_messages.clear();
    // All eight failures arrive within these 30 ticks; the repeated reads do not wait 30 ticks
    // each.
    tick(30);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>(8, ConnectionFail));
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(report(), "found 1 error\nfixed");

    // Closing the console ends a running poll.
    press("DiskScanBtn");
    // A new scan can start the timer again even after failed reads have ended the poll, so there
    // is a running one for close() to stop.
    EXPECT_TRUE(timer()->isActive());
    console().close();
    EXPECT_FALSE(timer()->isActive());
}

} // namespace
} // namespace tessel::testing
