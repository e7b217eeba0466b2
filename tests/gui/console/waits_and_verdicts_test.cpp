#include "console/console_dialogs.h"
#include "core/console/page_tabs.h"
#include "platform/qt_text.h"
#include "tests/gui/console/console_fixture.h"

#include <QTest>
#include <QTimer>
#include <algorithm>

namespace tessel::testing {
namespace {

constexpr const char* BoxAddress = "127.0.0.13";

const ShownMessage ConnectionFail{"Connection Fail", "Connect", MessageIcon::Error, MessageButtons::Ok};

class WaitsAndVerdicts : public ConsoleFixture {
  protected:
    void open(const QStringList& switches = {}) { openConsoleOnNewBox(BoxAddress, switches); }

    // The "type" of each request to the program since `skip`.
    std::vector<std::string> commandsTo(const QString& program, size_t skip) const {
        std::vector<std::string> kinds;
        for (const QJsonObject& request : requestsSince(skip)) {
            if (request.value("path").toString() == program)
                kinds.push_back(
                    ToText(request.value("query").toString().section("type=", 1).section('&', 0, 0)));
        }
        return kinds;
    }
};

// While a dialog's command runs, a second click and Enter on it are dropped: the command goes out
// once.
TEST_F(WaitsAndVerdicts, ADialogSendsItsCommandOnceHoweverOftenItIsPressed) {
    open({"--slow-ms", "600"});
    chooseTab(FileServerPageIndex);
    auto& dialog = ProgramWindowOf<TForm6>("Form6");
    dialog.Open();
    ControlOf<QLineEdit>(dialog, "FoldernameEdit")->setText("new1");
    QPushButton* create = ControlOf<QPushButton>(dialog, "CreateFBtn");
    const size_t before = requestCount();
    QTimer::singleShot(200, [&] {
        QTest::mouseClick(create, Qt::LeftButton);
        QTest::keyClick(create, Qt::Key_Return);
    });
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_EQ(commandsTo("/nas.cgi", before), std::vector<std::string>{"fm_mkdir_apply"});
    EXPECT_FALSE(dialog.isVisible());
}

// Reboot and Reset against boxes that fail in their ways: a box that took the command starts the
// wait without an error, also when it answered with its failure page or went quiet to restart; a
// box that is gone gets no wait and is told about once.
TEST_F(WaitsAndVerdicts, RebootAndResetWaitForEveryBoxThatTookTheCommand) {
    const struct {
        const char* name;
        const char* button;
        QStringList switches;
        bool stopBox;
        std::vector<std::string> sent;
        std::vector<ShownMessage> errors;
        bool waits;
    } cases[] = {
        {"reboot, failure page", "RebootBtn", {"--fail-commands"}, false, {"reboot"}, {}, true},
        {"reset, failure page",
         "ResetBtn",
         {"--fail-commands"},
         false,
         {"default_setting", "reboot"},
         {},
         true},
        {"reboot, box restarts", "RebootBtn", {"--reboot-seconds", "3"}, false, {"reboot"}, {}, true},
        {"reset, box restarts",
         "ResetBtn",
         {"--reboot-seconds", "3"},
         false,
         {"default_setting", "reboot"},
         {},
         true},
        {"reboot, box stopped", "RebootBtn", {}, true, {}, {ConnectionFail}, false},
        {"reset, box stopped", "ResetBtn", {}, true, {}, {ConnectionFail}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.switches);
        chooseTab(MaintenancePageIndex);
        const size_t before = requestCount();
        if (c.stopBox)
            m_box.reset();
        m_messages.clear();
        QTest::mouseClick(control<QPushButton>("Form2", c.button), Qt::LeftButton);
        std::vector<ShownMessage> shown = m_messages.shown();
        shown.erase(shown.begin()); // the confirmation
        EXPECT_EQ(shown, c.errors);
        EXPECT_EQ(control<QTimer>("Form2", "Timer1")->isActive(), c.waits);
        EXPECT_EQ(console().isEnabled(), !c.waits);
        if (!c.stopBox) {
            EXPECT_EQ(commandsTo("/man.cgi", before), c.sent);
        }
        if (c.waits) {
            // The console stays during the restart: its close box is ignored.
            console().close();
            EXPECT_TRUE(console().isVisible());
            control<QTimer>("Form2", "Timer1")->stop();
            console().setConsoleEnabled(true);
        }
    }
}

} // namespace
} // namespace tessel::testing
