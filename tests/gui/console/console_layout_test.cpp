#include "console/page_controls.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "discovery/Mainform.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"
#include "tests/gui/console/console_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHeaderView>
#include <QOperatingSystemVersion>
#include <QTableWidget>
#include <QTextLayout>
#include <set>

namespace tessel::testing {
namespace {

// Passed to both startBox and openConsole, so the console opens on the box the same test has
// started.
constexpr const char* BoxAddress = "127.0.0.4";

// Controls that lie over another on purpose: each time server field covers the caption of its
// radio button, and the two wait texts take turns at one place.
const std::set<std::pair<QString, QString>> IntendedOverlaps = {
    {"TimeSSelCB", "TimeSSelRB"}, {"MantimeSEdit", "TimeSMakeRB"}, {"Label31", "Label32"}};

// Qt gives its internal children names such as qt_scrollarea_viewport, or no name at all. Leaving
// both out keeps scroll areas and tables from being reported for their own inner parts.
bool IsDesignedControl(const QWidget* widget) {
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_");
}

// What keeps a control's text from being read whole: too small for it, outside its parent, or
// over a sibling.
std::vector<std::string> LayoutFaults(const QWidget* page) {
    // Nothing is asserted here; the caller gets the whole list and adds the language to each
    // entry.
    std::vector<std::string> faults;
    const auto fault = [&faults](const QWidget* widget, const char* what) {
        faults.push_back(widget->objectName().toStdString() + ": " + what);
    };
    // The search is recursive, so controls inside group boxes are in this list too. Overlaps are
    // therefore looked for only between entries with the same parent.
    const QList<QWidget*> controls = page->findChildren<QWidget*>();
    for (const QWidget* widget : controls) {
        // A window of its own (a dialog the window owns) is checked as a window.
        if (!IsDesignedControl(widget) || widget->window() != page->window() || !widget->isVisibleTo(page))
            continue;
        // A control's geometry is in its parent's coordinates and rect() starts at 0,0, so the two
        // can be compared directly. In a parent 100 wide, a control at x 90 with width 20 is
        // reported, while one with width 10 just fits.
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            fault(widget, "reaches outside its parent");
        // These classes do not derive from each other, so a control takes at most one branch.
        // Other kinds, such as line edits, get only the bounds and overlap checks.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // A wrapping label can always grow downwards, so the height its text needs at the
            // present width counts; a label without wrapping is judged by width alone.
            const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                : label->sizeHint().width() <= label->width();
            if (!fits)
                fault(widget, "text clipped");
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            // The size hint covers the caption together with the room the style adds around it, so
            // no extra margin is added here as it is for group boxes and combo boxes.
            if (button->sizeHint().width() > button->width())
                fault(widget, "caption clipped");
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            // The title needs 16 pixels beyond its text: one that measures 100 needs a group box
            // at least 116 wide.
            if (group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width())
                fault(widget, "title clipped");
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            // All entries are measured, not just the current one, since any of them may be
            // selected later. An entry that measures 100 needs a combo box at least 128 wide.
            for (int item = 0; item < combo->count(); ++item) {
                if (combo->fontMetrics().horizontalAdvance(combo->itemText(item)) + 28 > combo->width())
                    fault(widget, "entry clipped");
            }
        }
        // Two ordinary siblings meet once from each side, so one overlap gives two faults. An
        // intended pair stands in the set in one order only, which is why it is looked up both
        // ways round.
        for (const QWidget* sibling : controls) {
            if (sibling == widget || sibling->parentWidget() != widget->parentWidget() ||
                !IsDesignedControl(sibling) || !sibling->isVisibleTo(page) ||
                IntendedOverlaps.contains({widget->objectName(), sibling->objectName()}) ||
                IntendedOverlaps.contains({sibling->objectName(), widget->objectName()}))
                continue;
            // Rectangles that merely touch do not intersect: one covering x 0 to 99 and its
            // neighbour starting at 100 pass.
            if (widget->geometry().intersects(sibling->geometry()))
                fault(widget, ("overlaps " + sibling->objectName().toStdString()).c_str());
        }
    }
    return faults;
}

// Whether the visible tabs fit side by side, without scrolling.
bool TabsFit(const ConsolePageControl* pages) {
    // Adds up the widths of the visible tabs and compares the sum with the whole page control. The
    // loop counts positions among visible tabs, not page indexes, so a hidden tab takes up no
    // width.
    const ConsoleTabBar* tabs = pages->consoleTabBar();
    int width = 0;
    for (int position = 0; position < tabs->visibleTabCount(); ++position)
        width += tabs->visibleTabRect(position).width();
    return width <= pages->width();
}

// The table's header texts fit their columns.
void HeaderFaults(const QTableWidget* table, std::vector<std::string>& faults) {
    // Appends to the caller's list instead of returning one, so header faults join those already
    // found.
    const QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < table->columnCount(); ++column) {
        // A column without a header item yields null here and has no text to clip; a hidden column
        // is skipped because its text is not shown.
        const QTableWidgetItem* item = table->horizontalHeaderItem(column);
        if (!item || header->isSectionHidden(column))
            continue;
        // The style's margin on each side of a header text.
        const int margin = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // With a style margin of 4, a text that measures 60 needs a section of at least 68.
        if (header->fontMetrics().horizontalAdvance(item->text()) + margin > header->sectionSize(column))
            faults.push_back(table->objectName().toStdString() + ": header " + item->text().toStdString() +
                             " clipped");
    }
}

// The title fits the title bar beside the window's buttons.
bool TitleFits(const QWidget* window) {
    // Pixels kept free beside the title: one that measures 300 needs a window at least 380 wide.
    // The text is measured in the window's own font.
    constexpr int TitleBarButtons = 80;
    return window->fontMetrics().horizontalAdvance(window->windowTitle()) + TitleBarButtons <=
           window->width();
}

// The shipped languages by their codes, with English (no file) first.
std::vector<std::string> Languages() {
    // English has to be put in by hand because the directory scan cannot find it. Sorting by name
    // keeps the order of the test instances the same from run to run.
    std::vector<std::string> codes{"en"};
    for (const QString& file : QDir(TESSEL_LANGUAGES_DIR).entryList({"*.language"}, QDir::Files, QDir::Name))
        codes.push_back(file.chopped(int(QString(".language").size())).toStdString());
    return codes;
}

// The check must be a non-fatal one because the function returns a value. A file that cannot be
// opened is recorded under its code, and an empty text is returned.
std::string LanguageFile(const std::string& code) {
    QFile file(QDir(TESSEL_LANGUAGES_DIR).filePath(QString::fromStdString(code) + ".language"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
    return file.readAll().toStdString();
}

class ConsoleLayout : public ConsoleFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    // The language file goes in before the console is opened, because captions are set while its
    // pages are built. For "en" nothing is written and the built-in texts stay.
    void SetUp() override {
        if (GetParam() != "en")
            writeLanguageFile(LanguageFile(GetParam()));
        startBox(BoxAddress);
        openConsole(BoxAddress);
    }

    // The list is taken by value so that a table's header faults can be added to it. For a table
    // the callers pass an empty list, as the table itself was already measured with its page.
    void expectWhole(const QWidget* widget, std::vector<std::string> faults) const {
        if (const auto* table = qobject_cast<const QTableWidget*>(widget))
            HeaderFaults(table, faults);
        for (const std::string& fault : faults)
            ADD_FAILURE() << GetParam() << ", " << widget->objectName().toStdString() << ": " << fault;
    }

    // Does nothing while the variable is unset or empty. Otherwise page 2 in English becomes
    // console-2-en.png in the named directory, so images of different languages do not overwrite
    // each other.
    void saveScreenshot(QWidget* window, const QString& name) const {
        const QString shots = qEnvironmentVariable("TESSEL_SCREENSHOTS");
        if (!shots.isEmpty())
            window->grab().save(
                QDir(shots).filePath(QString("%1-%2.png").arg(name, QString::fromStdString(GetParam()))));
    }
};

// Each page of the console shows every text whole, in English and in every shipped language; with
// TESSEL_SCREENSHOTS set the pages are also saved there as images to look at.
TEST_P(ConsoleLayout, EveryPageShowsItsTextsWhole) {
    // The windows' face, MS Shell Dlg, is Tahoma on Windows. Without Tahoma (under Wine here, whose
    // own Tahoma Qt does not list) Qt takes the first family at hand, a serif face of the host, and
    // widths measured in it say nothing of Windows.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows &&
        !QFontDatabase::families().contains("Tahoma"))
        GTEST_SKIP() << "no Tahoma here: the layout cannot be judged in the face Windows shows";
    ConsolePageControl* pages = pageControl();
    EXPECT_TRUE(TabsFit(pages)) << GetParam() << ": the usual six tabs";
    EXPECT_TRUE(TitleFits(&console())) << GetParam() << ": " << console().windowTitle().toStdString();
    for (size_t index = 0; index < ConsolePageCount; ++index) {
        // The Modify FTP page has its tab only while it is in use.
        const bool modifyFtp = index == ModifyFtpPageIndex;
        pages->setTabVisible(int(ModifyFtpPageIndex), modifyFtp);
        pages->setCurrentIndex(int(index));
        if (modifyFtp) {
            EXPECT_TRUE(TabsFit(pages)) << GetParam() << ": all seven tabs";
        }
        QWidget* page = pages->widget(int(index));
        expectWhole(page, LayoutFaults(page));
        for (const QTableWidget* table : page->findChildren<QTableWidget*>())
            expectWhole(table, {});
        saveScreenshot(&console(), QString("console-%1").arg(index));
    }
}

// The other windows and the console's dialogs, with their titles.
TEST_P(ConsoleLayout, EveryWindowShowsItsTextsWhole) {
    // The device list makes its find-by-address dialog when it is first asked for.
    form<TForm1>("Form1").FindByAddressClick();
    for (const char* name : {"Form1", "FindBoxDialog", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9",
                             "Form10", "Form11"}) {
        // The windows are shown one at a time and measured only after show(), when Qt has applied
        // the style and any pending layout.
        QWidget& shown = window(name);
        shown.show();
        expectWhole(&shown, LayoutFaults(&shown));
        for (const QTableWidget* table : shown.findChildren<QTableWidget*>())
            expectWhole(table, {});
        EXPECT_TRUE(TitleFits(&shown))
            << GetParam() << ", " << name << ": " << shown.windowTitle().toStdString();
        saveScreenshot(&shown, name);
        shown.hide();
    }
}

// The code becomes the last part of the test's name. GoogleTest wants these names unique and made
// of letters, digits and underscores, so a language file named with a hyphen or a blank would stop
// the suite from registering.
INSTANTIATE_TEST_SUITE_P(Languages, ConsoleLayout, ::testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param; });

// The faces Qt draws a text in, one line long.
std::set<QString> FacesOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::set<QString> faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces.insert(run.rawFont().familyName());
    return faces;
}

// The letters on the last line of a label's text, wrapped as the label wraps it.
qsizetype LastLineLetters(const QLabel* label) {
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        last = line;
    }
    layout.endLayout();
    return label->text().mid(last.textStart(), last.textLength()).trimmed().size();
}

class CaptionFace : public ConsoleFixture {
  protected:
    void openIn(const std::string& languageFile) {
        writeLanguageFile(languageFile);
        startApp();
        window("Form1").hide();
        Login().endpoint.address = "127.0.0.9";
        console().OpenOn(MaintenancePageIndex);
    }
};

// In Japanese and Chinese every caption, its Latin letters and digits included, is drawn in one
// face, on the pages, on the tabs and in the message boxes; English keeps the program's face.
TEST_F(CaptionFace, EastAsianCaptionsAreDrawnInOneFace) {
    const struct {
        std::string language;
        QFontDatabase::WritingSystem script;
    } languages[] = {{"ja", QFontDatabase::Japanese}, {"zh_CN", QFontDatabase::SimplifiedChinese}};
    for (const auto& [language, script] : languages) {
        if (QFontDatabase::families(script).isEmpty())
            GTEST_SKIP() << "no face for " << language << " here (under Wine, for one)";
    }
    for (const auto& [language, script] : languages) {
        SCOPED_TRACE(language);
        openIn(LanguageFile(language));
        for (const char* name : {"Label44", "Label41", "Label29", "Label17"}) {
            const auto* label = console().findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(FacesOf(label->text(), label->font()).size(), 1u) << name;
        }
        const ConsoleTabBar* tabs = pageControl()->consoleTabBar();
        EXPECT_EQ(FacesOf(tabs->tabText(int(IpConfigPageIndex)), tabs->font()).size(), 1u);
        EXPECT_EQ(FacesOf(Tr("Wait a minute before logging into the device."), QApplication::font()).size(),
                  1u);
    }
    openIn("");
    EXPECT_FALSE(IsEastAsianCaptionFace(QApplication::font())) << QApplication::font().family().toStdString();
    EXPECT_FALSE(IsEastAsianCaptionFace(pageControl()->consoleTabBar()->font()));
}

// A wrapped explanation never ends a paragraph in a lone short fragment such as "ます。", at any
// width, and still fits its height; a plain wrapped label at the same widths does.
TEST(WrappedLabel, NoParagraphEndsInALoneShortFragment) {
    QWidget parent;
    QFont font("IPAPGothic");
    font.setPixelSize(11);
    parent.setFont(font);
    const QString text = QString::fromUtf8(
        "デバイスの再起動中は SYS LED が点滅し、再起動に成功すると点灯したままになります。");
    constexpr int Height = 200;
    int plainFragments = 0;
    for (int width = 160; width <= 440; width += 2) {
        SCOPED_TRACE(width);
        QLabel plain(text, &parent);
        plain.setGeometry(0, 0, width, Height);
        plain.setWordWrap(true);
        plainFragments += LastLineLetters(&plain) < 4 ? 1 : 0;
        const std::unique_ptr<QLabel> wrapped(
            NewWrappedLabel(&parent, "Label29", text, {0, 0, width, Height}));
        EXPECT_GE(LastLineLetters(wrapped.get()), 4);
        EXPECT_LE(wrapped->heightForWidth(width), Height);
        EXPECT_EQ(wrapped->text(), text);
    }
    EXPECT_GT(plainFragments, 0) << "no width here leaves a short last line";
}

// A file kept with the tests, so the expected captions do not change with the shipped
// translations. It has to be read as UTF-8 for the umlauts to compare equal.
QString GermanCaptions() {
    QFile file(QStringLiteral(TESSEL_CONSOLE_TEST_DIR) + "/german.language");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

class ConsoleCaptions : public ConsoleFixture {};

TEST_F(ConsoleCaptions, ControlsShowTheirTranslatedKeys) {
    // Written before startApp so that the language is in place when the first window is made.
    writeLanguageFile(GermanCaptions().toStdString());
    startApp();
    // The console builds its pages when it is first opened; its Maintenance page reads nothing.
    window("Form1").hide();
    console().OpenOn(MaintenancePageIndex);
    // Several controls share one caption, which shows that a translation reaches each of them. The
    // signs, the arrows and "MAC Address" are expected unchanged while the German file is in use.
    const struct {
        const char* control;
        QString caption;
    } cases[] = {
        {"identBtn", "Übernehmen"},
        {"adminBtn", "Übernehmen"},
        {"DatatimeBtn", "Übernehmen"},
        {"NetinfoBtn", "Übernehmen"},
        {"LangBtn", "Übernehmen"},
        {"IPinforBtn", "Übernehmen"},
        {"FTPStatusBtn", "Übernehmen"},
        {"AnonyBtn", "Übernehmen"},
        {"ModFTPBtn", "Übernehmen"},
        {"DiskSleepBtn", "Übernehmen"},
        {"SMBGB", "Dateiserver"},
        {"TimeSSelRB", "Zeitserver auswählen"},
        {"IPinforGB", "IP-Adresse des Geräts"},
        {"Label59", "(0 = nie, 5-60 = Minuten)"},
        {"AccStatusBtn", "Ein/Aus"},
        {"DiskDelMsgBtn", "Fehlermeldungen löschen"},
        {"DiskRefBtn", "Fehlermeldungen übergehen"},
        {"NetinfoGB", "Netzwerk"},
        {"StaticIPRB", "Feste Adresse wie unten"},
        {"Label13", "(jjjj/mm/tt - hh:mm:ss)"},
        {"Label50", "Freigaben"},
        {"Label33", "MAC Address"},
        {"Label8", "/"},
        {"Label10", "-"},
        {"Label12", ":"},
        {"MovetoPublicBtn", ">>"},
        {"ModMovetoFolderBtn", "<<"},
    };
    for (const auto& [control, caption] : cases) {
        const QWidget* widget = console().findChild<QWidget*>(control);
        // Fatal, because the pointer is used right after; a renamed control ends the test here
        // with its name.
        ASSERT_NE(widget, nullptr) << control;
        // Stays empty for a control of any other kind, so such a row fails the comparison instead
        // of passing unnoticed.
        QString shown;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            shown = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            shown = button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            shown = group->title();
        EXPECT_EQ(shown, caption) << control;
    }
    // Listed in page order. tabText goes by page index, so the Modify FTP page is checked too,
    // although its tab is shown only while in use.
    const QStringList tabs = {"Status",     "IP-Einstellungen",     "Wartung",   "Dateiserver",
                              "FTP-Server", "FTP-Konto bearbeiten", "Festplatte"};
    for (int index = 0; index < tabs.size(); ++index)
        EXPECT_EQ(pageControl()->tabText(index), tabs[index]);
    // Two neighbouring columns, one translated and one that keeps its English text.
    const auto* accounts = console().findChild<QTableWidget*>("AccountLV");
    EXPECT_EQ(accounts->horizontalHeaderItem(3)->text(), "Ein/Aus");
    EXPECT_EQ(accounts->horizontalHeaderItem(4)->text(), "Value");
    // The entries run from GMT-12 to GMT+12, which makes 25 with zero. The zone names are expected
    // to stay as they are in a translated console.
    const auto* zones = console().findChild<QComboBox*>("TimezoneCB");
    EXPECT_EQ(zones->itemText(0), "(GMT-12:00)Eniwetok, Kwajalein");
    EXPECT_EQ(zones->count(), 25);
}

} // namespace
} // namespace tessel::testing
