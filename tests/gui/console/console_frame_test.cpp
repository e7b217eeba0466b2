/*
 * Checks the console window around its pages: how the tabs are drawn, which of them are visible,
 * and what closing, Escape and a tab click do, along with two fixed texts. The tests open the
 * console through showConsole, which starts no box, so m_box stays null and the request helpers of
 * the base fixture cannot be used here. The drawing tests grab the tab bar into an image and
 * compare exact pixel colours; the others ask the widgets for their state.
 */
#include "access/Logindisk.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "discovery/Mainform.h"
#include "tests/gui/console/console_fixture.h"

#include <QTest>

namespace tessel::testing {
namespace {

const QColor UnselectedGrey(128, 128, 128);

// The horizontal middle of the pixels of one colour inside a rectangle, -1 when there are none.
double MiddleOfColour(const QImage& image, const QRect& rect, const QColor& colour) {
    // The bounds start crossed, left beyond the right edge and right before the left one, so they
    // stay crossed when no pixel matches. Matches from x = 10 to x = 15 give 12.5.
    int left = rect.right() + 1;
    int right = rect.left() - 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return left > right ? -1 : (left + right) / 2.0;
}

class ConsoleFrame : public ConsoleFixture {
  protected:
    // The console as the login window shows it, on its Maintenance page, which reads nothing.
    void showConsole() {
        startApp();
        // The device list hides itself when it opens the login window.
        window("Form1").hide();
        // Set before the console opens, because its title is expected to carry this address.
        Login().endpoint.address = "127.0.0.9";
        console().OpenOn(MaintenancePageIndex);
    }
};

TEST_F(ConsoleFrame, TabsAreDrawnWithTheirColoursAndCentredCaptions) {
    showConsole();
    ConsoleTabBar* tabs = pageControl()->consoleTabBar();
    const QImage image = tabs->grab().toImage();
    const QColor buttonFace = tabs->palette().color(QPalette::Button);
    const struct {
        const char* name;
        // A position counts visible tabs only. With Modify FTP hidden, position 5 is Disk Utility,
        // while Maintenance comes before the hidden tab and so has the same position as page
        // index.
        int position;
        QColor fill;
        QColor text;
    } cases[] = {
        {"selected", int(MaintenancePageIndex), buttonFace, Qt::black},
        {"first, unselected", 0, UnselectedGrey, buttonFace},
        {"last, unselected", 5, UnselectedGrey, buttonFace},
    };
    for (const auto& [name, position, fill, text] : cases) {
        SCOPED_TRACE(name);
        const QRect rect = tabs->visibleTabRect(position);
        // Beside the caption, the fill; within it, the caption's own colour, centred.
        EXPECT_EQ(image.pixelColor(rect.left() + 2, rect.center().y()), fill);
        EXPECT_EQ(image.pixelColor(rect.right() - 2, rect.center().y()), fill);
        const double middle = MiddleOfColour(image, rect, text);
        ASSERT_GE(middle, 0) << "no caption drawn";
        // For a tab starting at x = 100 and 80 wide, the caption's middle may lie from 138 to 142.
        // Only pixels of exactly the text colour are measured, so blended edges of the letters do
        // not count.
        EXPECT_NEAR(middle, rect.left() + rect.width() / 2.0, 2.0);
    }
}

// Two grey tabs side by side are parted by a column of another colour, top to bottom.
TEST_F(ConsoleFrame, UnselectedTabsArePartedByAnEdge) {
    showConsole();
    ConsoleTabBar* tabs = pageControl()->consoleTabBar();
    const QImage image = tabs->grab().toImage();
    // The pairs leave out position 2, the selected Maintenance tab, since an edge is looked for
    // here only between two grey tabs.
    for (const auto& [left, right] : {std::pair{0, 1}, std::pair{3, 4}, std::pair{4, 5}}) {
        SCOPED_TRACE(left);
        const QRect first = tabs->visibleTabRect(left);
        const QRect second = tabs->visibleTabRect(right);
        // Both tabs must really be grey first; otherwise any column of another fill would pass for
        // an edge.
        ASSERT_EQ(image.pixelColor(first.left() + 2, first.top() + 1), UnselectedGrey);
        ASSERT_EQ(image.pixelColor(second.right() - 2, second.top() + 1), UnselectedGrey);
        // A column is an edge only if none of its pixels is grey over the tab's full height. A
        // column through a caption letter still has grey above or below the letter, so it is not
        // mistaken for one.
        const auto edgeAt = [&](int x) {
            for (int y = first.top(); y <= first.bottom(); ++y) {
                if (image.pixelColor(x, y) == UnselectedGrey)
                    return false;
            }
            return true;
        };
        bool parted = false;
        // Scanning from centre to centre takes in the border wherever the style draws it, on
        // either tab, and stops at the first full column.
        for (int x = first.center().x(); x <= second.center().x() && !parted; ++x)
            parted = edgeAt(x);
        EXPECT_TRUE(parted);
    }
}

TEST_F(ConsoleFrame, HiddenModifyFtpTabLeavesSixTabsEndingWithDiskUtility) {
    showConsole();
    ConsoleTabBar* tabs = pageControl()->consoleTabBar();
    ASSERT_EQ(tabs->visibleTabCount(), 6);
    const QStringList expected = {"Status",      "IP Config",  "Maintenance",
                                  "File Server", "FTP Server", "Disk Utility"};
    for (int position = 0; position < 6; ++position)
        EXPECT_EQ(tabs->captionAt(position), expected[position]);

    // Modify FTP comes before Disk Utility in page order, so showing it moves Disk Utility from
    // position 5 to 6.
    pageControl()->setTabVisible(int(ModifyFtpPageIndex), true);
    EXPECT_EQ(tabs->visibleTabCount(), 7);
    EXPECT_EQ(tabs->captionAt(5), "Modify FTP");
    EXPECT_EQ(tabs->captionAt(6), "Disk Utility");
}

TEST_F(ConsoleFrame, UserTabChangeHidesModifyFtpAndShowsFtpServer) {
    showConsole();
    ConsolePageControl* pages = pageControl();
    pages->setTabVisible(int(ModifyFtpPageIndex), true);
    // Both tabs are put in the opposite of the state expected at the end, so the click has to
    // change each of them for the test to pass.
    pages->setTabVisible(int(FtpServerPageIndex), false);
    // The program's own change of page is not the user's.
    pages->setCurrentIndex(int(ModifyFtpPageIndex));
    EXPECT_TRUE(pages->isTabVisible(int(ModifyFtpPageIndex)));

    ConsoleTabBar* tabs = pages->consoleTabBar();
    // tabRect takes the page index, hidden tabs counted, unlike visibleTabRect, which takes a
    // position.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(MaintenancePageIndex)).center());
    EXPECT_EQ(pages->currentIndex(), int(MaintenancePageIndex));
    EXPECT_FALSE(pages->isTabVisible(int(ModifyFtpPageIndex)));
    EXPECT_TRUE(pages->isTabVisible(int(FtpServerPageIndex)));
}

TEST_F(ConsoleFrame, ShowingSetsTheCaptionAndClosingReturnsToTheLogin) {
    showConsole();
    EXPECT_EQ(console().windowTitle(), "Management 127.0.0.9");
    // Closing has to bring back the login window alone; the device list was hidden by showConsole
    // and must stay so.
    console().close();
    EXPECT_FALSE(console().isVisible());
    EXPECT_TRUE(window("Form4").isVisible());
    EXPECT_FALSE(window("Form1").isVisible());
}

TEST_F(ConsoleFrame, EscapeClosesTheConsolesDialogsButNotTheConsole) {
    showConsole();
    for (const char* name : {"Form6", "Form7", "Form8", "Form9", "Form10", "Form11"}) {
        QWidget& dialog = window(name);
        dialog.show();
        // The key is sent straight to the dialog, so the result does not depend on which window
        // has the focus.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << name;
    }
    QTest::keyClick(&console(), Qt::Key_Escape);
    EXPECT_TRUE(console().isVisible());
}

TEST_F(ConsoleFrame, MaintenanceTextsKeepTheirEmptyParagraph) {
    showConsole();
    const auto* reboot = console().findChild<QLabel*>("Label29");
    ASSERT_NE(reboot, nullptr);
    // Four line breaks in a row show as three blank lines, one more paragraph gap than the two
    // breaks used earlier in the text; the comparison fails if the empty paragraph is dropped.
    EXPECT_EQ(reboot->text(),
              "Select Reboot to perform a software restart.\n\nThe SYS LED blinks as the device "
              "restarts and then remains on if the restart is successful.\n\n\n\nWait a minute "
              "before logging into the device.");
    const auto* reset = console().findChild<QLabel*>("Label30");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), "Select Reset to clear all configuration and restore default settings.\n\n"
                             "Please select \"Reboot\" after reset.");
}

} // namespace
} // namespace tessel::testing
