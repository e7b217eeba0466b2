/*
 * Feeds the console's Status page with state pages written by the test and checks what it shows,
 * which messages appear and what its buttons send back. StatePage builds the text, CannedStateBox
 * serves it, and reloadWith makes the console load it afresh. The commands are then read from the
 * box's record of requests through LastTarget. Together the tests pin down how zone and language
 * numbers are handled when they are empty, malformed or outside the lists, so that the box's own
 * setting is not lost.
 */
#include "access/Logindisk.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "tests/gui/console/canned_state_box.h"
#include "tests/gui/console/console_fixture.h"

#include <QTest>
#include <algorithm>
#include <functional>

namespace tessel::testing {
namespace {

constexpr const char* CannedAddress = "127.0.0.7";

// A state page as a box sends it, with the given lines in place of the usual ones.
std::string StatePage(const std::string& zone, const std::string& language, const std::string& languages,
                      const std::string& timeServerMode = "0", const std::string& server = "pool.ntp.org") {
    // The free size is padded with a blank and a tab so that a test can see it shown trimmed, as
    // "12 MB". Names in the language list are separated by '#', so "A#B" gives two entries.
    return Line("host_name", "CANNED") + Line("group_name", "HOME") +
           Line("sntp_timeserver", timeServerMode) + Line("sntp_server", server) + Line("sntp_zone", zone) +
           Line("ip_addr", "127.0.0.7") + Line("free_size", " 12 MB\t") + Line("default_lang", language) +
           Line("lang_list", languages);
}

// The console open on a box whose state page each test writes; reloadWith shows the Status page
// anew from the page given.
class ConsoleStatePage : public ConsoleFixture {
  protected:
    // The box must be listening and have a page before the console opens on it.
    void SetUp() override {
        ASSERT_TRUE(m_box.listening());
        m_box.setPage(StatePage("0", "0", "English"));
        openConsole(CannedAddress);
    }

    // Going to the Maintenance page first makes the choice of the Status tab a real change of
    // page, which loads the new text. Messages are cleared after that detour, so what a test finds
    // comes from the reload alone.
    void reloadWith(const std::string& statePage) {
        chooseTab(MaintenancePageIndex);
        m_box.setPage(statePage);
        m_messages.clear();
        chooseTab(StatusPageIndex);
    }

    // A member of the derived fixture, so it is there before SetUp runs and is destroyed before
    // the ConsoleFixture part.
    CannedStateBox m_box{CannedAddress};
};

// The last request the box was sent to a path that starts with the prefix.
std::string LastTarget(const CannedStateBox& box, const std::string& prefix) {
    // Searches from the newest request backwards. Without a match the result is empty, which fails
    // the callers' ends_with checks.
    const std::vector<std::string> targets = box.targets();
    const auto command = std::find_if(targets.rbegin(), targets.rend(), [&prefix](const std::string& target) {
        return target.starts_with(prefix);
    });
    return command == targets.rend() ? std::string() : *command;
}

// What the Status page makes of values a box should never send.
TEST_F(ConsoleStatePage, LoadsWhatItCanAndStopsAtAValueThatIsNoNumber) {
    QWidget& page = statusPage();
    const ShownMessage conversionError{"'x' is not a valid integer value", "Scan Tessel", MessageIcon::Error,
                                       MessageButtons::Ok};
    // Each row holds the page to load, the exact messages expected and a check of the controls.
    // Text that still reads "before" shows that the load did not reach that control.
    const struct {
        const char* name;
        std::string page;
        std::vector<ShownMessage> messages;
        std::function<void()> expectShown;
    } cases[] = {
        {"zone that is no number: the load ends there",
         StatePage("x", "0", "A#B"),
         {conversionError},
         [&] {
             // The host name is filled in before the zone is converted, the address and the
             // languages after it, so only the host name has changed.
             EXPECT_EQ(ControlOf<QLineEdit>(page, "HostEdit")->text(), "CANNED");
             EXPECT_EQ(ControlOf<QLabel>(page, "IPAddressLB")->text(), "before");
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->itemText(0), "before");
         }},
        {"language that is no number: the list is left as it was",
         StatePage("1", "x", "A#B"),
         {conversionError},
         [&] {
             // The list starts at zone -12, so the index is the zone plus 12: zone 1 is entry 13.
             EXPECT_EQ(ControlOf<QComboBox>(page, "TimezoneCB")->currentIndex(), 13);
             EXPECT_EQ(ControlOf<QLabel>(page, "IPAddressLB")->text(), "127.0.0.7");
             EXPECT_EQ(ControlOf<QLabel>(page, "FreesizeLB")->text(), "12 MB");
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->itemText(0), "before");
         }},
        {"numbers outside the lists select nothing",
         StatePage("13", "2", "A#B"),
         {},
         [&] {
             // Zone 13 would be entry 25, one past the last, and language 2 is one past a list of
             // two. Both leave the box without a selection and without a message.
             EXPECT_EQ(ControlOf<QComboBox>(page, "TimezoneCB")->currentIndex(), -1);
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->count(), 2);
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->currentIndex(), -1);
         }},
        {"empty numbers: the first entries; an empty list: one empty entry",
         StatePage("", "", ""),
         {},
         [&] {
             // An empty zone selects the first entry, which is zone -12, and not entry 12 where
             // zone 0 stands.
             EXPECT_EQ(ControlOf<QComboBox>(page, "TimezoneCB")->currentIndex(), 0);
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->count(), 1);
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->itemText(0), "");
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->currentIndex(), 0);
         }},
        {"typed time server that is not in the list",
         StatePage("-12", "1", "A#B", "1", "ntp.example.net"),
         {},
         [&] {
             // Mode 1 selects the typed server: its text goes to the edit field, the list is
             // hidden, and the list's selection stays on the first entry.
             EXPECT_TRUE(ControlOf<QRadioButton>(page, "TimeSMakeRB")->isChecked());
             EXPECT_FALSE(ControlOf<QComboBox>(page, "TimeSSelCB")->isVisible());
             EXPECT_EQ(ControlOf<QLineEdit>(page, "MantimeSEdit")->text(), "ntp.example.net");
             EXPECT_EQ(ControlOf<QComboBox>(page, "TimeSSelCB")->currentIndex(), 0);
             EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->currentIndex(), 1);
         }},
    };
    // The marks are put back for each row, since the row before may have replaced them.
    for (const auto& [name, statePage, messages, expectShown] : cases) {
        SCOPED_TRACE(name);
        ControlOf<QLabel>(page, "IPAddressLB")->setText("before");
        ControlOf<QComboBox>(page, "LangCB")->clear();
        ControlOf<QComboBox>(page, "LangCB")->addItem("before");
        reloadWith(statePage);
        EXPECT_EQ(m_messages.shown(), messages);
        expectShown();
    }
}

// The zone the date and time command sends: the box's own when the list shows none of its
// entries, at the edges of the list and of int; digits past int are no number and end the load.
TEST_F(ConsoleStatePage, TheDateAndTimeKeepTheBoxsZoneOutsideTheList) {
    QWidget& page = statusPage();
    // entry is the expected selection, -1 for none, and sent is the zone the command must carry.
    // Zones -12 and 12 are the first and last entries, 0 and 24; -13 and 13 lie just outside. At
    // 2147483647 adding 12 would no longer fit an int, yet the zone must come back unchanged.
    const struct {
        std::string zone;
        int entry;
        std::string sent;
    } cases[] = {
        {"-12", 0, "-12"},
        {"12", 24, "12"},
        {"-13", -1, "-13"},
        {"13", -1, "13"},
        {"2147483647", -1, "2147483647"},
        {"-2147483648", -1, "-2147483648"},
    };
    for (const auto& [zone, entry, sent] : cases) {
        SCOPED_TRACE(zone);
        reloadWith(StatePage(zone, "0", "English"));
        EXPECT_TRUE(m_messages.shown().empty());
        EXPECT_EQ(ControlOf<QComboBox>(page, "TimezoneCB")->currentIndex(), entry);
        QTest::mouseClick(ControlOf<QPushButton>(page, "DatatimeBtn"), Qt::LeftButton);
        // The parameter's name is part of the comparison, so an expected 12 is not satisfied by a
        // sent -12.
        EXPECT_TRUE(LastTarget(m_box, "/man.cgi").ends_with("&sntp_timezone=" + sent))
            << LastTarget(m_box, "/man.cgi");
    }

    reloadWith(StatePage("99999999999999999999", "0", "English"));
    EXPECT_EQ(m_messages.shown(),
              (std::vector<ShownMessage>{{"'99999999999999999999' is not a valid integer value",
                                          "Scan Tessel", MessageIcon::Error, MessageButtons::Ok}}));
}

// The language the language button sends: the selected entry, else the box's own number as it
// came, never -1 for "none selected".
TEST_F(ConsoleStatePage, TheLanguageKeepsTheBoxsLanguageOutsideTheList) {
    QWidget& page = statusPage();
    // The row with 2 tells the box's number from the missing selection, which is -1. In the row
    // with -1 the two look alike, and -1 is right there because the box sent it. An empty number
    // selects the first entry and is sent as 0.
    const struct {
        std::string language;
        int entry;
        std::string sent;
    } cases[] = {
        {"1", 1, "1"}, {"", 0, "0"}, {"2", -1, "2"}, {"-1", -1, "-1"}, {"2147483647", -1, "2147483647"}};
    for (const auto& [language, entry, sent] : cases) {
        SCOPED_TRACE(language);
        reloadWith(StatePage("0", language, "English#Deutsch"));
        EXPECT_EQ(ControlOf<QComboBox>(page, "LangCB")->currentIndex(), entry);
        QTest::mouseClick(ControlOf<QPushButton>(page, "LangBtn"), Qt::LeftButton);
        EXPECT_TRUE(LastTarget(m_box, "/nas.cgi").ends_with("&lang=" + sent))
            << LastTarget(m_box, "/nas.cgi");
    }
}

} // namespace
} // namespace tessel::testing
