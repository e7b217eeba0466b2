#include "core/console/page_tabs.h"
#include "tests/gui/console/console_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <set>

namespace tessel::testing {
namespace {

constexpr const char* BoxAddress = "127.0.0.4";

// Controls that lie over another on purpose: each time server field covers the caption of its
// radio button, and the two wait texts take turns at one place.
const std::set<std::pair<QString, QString>> IntendedOverlaps = {
    {"TimeSSelCB", "TimeSSelRB"}, {"MantimeSEdit", "TimeSMakeRB"}, {"Label31", "Label32"}};

bool IsDesignedControl(const QWidget* widget) {
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_");
}

// What keeps a control's text from being read whole: too small for it, outside its parent, or
// over a sibling.
std::vector<std::string> LayoutFaults(const QWidget* page) {
    std::vector<std::string> faults;
    const auto fault = [&faults](const QWidget* widget, const char* what) {
        faults.push_back(widget->objectName().toStdString() + ": " + what);
    };
    const QList<QWidget*> controls = page->findChildren<QWidget*>();
    for (const QWidget* widget : controls) {
        if (!IsDesignedControl(widget) || !widget->isVisibleTo(page))
            continue;
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            fault(widget, "reaches outside its parent");
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                : label->sizeHint().width() <= label->width();
            if (!fits)
                fault(widget, "text clipped");
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (button->sizeHint().width() > button->width())
                fault(widget, "caption clipped");
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            if (group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width())
                fault(widget, "title clipped");
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int item = 0; item < combo->count(); ++item) {
                if (combo->fontMetrics().horizontalAdvance(combo->itemText(item)) + 28 > combo->width())
                    fault(widget, "entry clipped");
            }
        }
        for (const QWidget* sibling : controls) {
            if (sibling == widget || sibling->parentWidget() != widget->parentWidget() ||
                !IsDesignedControl(sibling) || !sibling->isVisibleTo(page) ||
                IntendedOverlaps.contains({widget->objectName(), sibling->objectName()}) ||
                IntendedOverlaps.contains({sibling->objectName(), widget->objectName()}))
                continue;
            if (widget->geometry().intersects(sibling->geometry()))
                fault(widget, ("overlaps " + sibling->objectName().toStdString()).c_str());
        }
    }
    return faults;
}

// Whether the visible tabs fit side by side, without scrolling.
bool TabsFit(const ConsolePageControl* pages) {
    const ConsoleTabBar* tabs = pages->consoleTabBar();
    int width = 0;
    for (int position = 0; position < tabs->visibleTabCount(); ++position)
        width += tabs->visibleTabRect(position).width();
    return width <= pages->width();
}

QString GermanCaptions() {
    QFile file(QStringLiteral(TESSEL_CONSOLE_TEST_DIR) + "/german.language");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

class ConsoleLayout : public ConsoleFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        if (GetParam())
            writeLanguageFile(GermanCaptions().toStdString());
        startBox(BoxAddress);
        openConsole(BoxAddress);
    }
};

// Each page of the console shows every text whole, in English and in a longer language; with
// TESSEL_SCREENSHOTS set the pages are also saved there as images to look at.
TEST_P(ConsoleLayout, EveryPageShowsItsTextsWhole) {
    const QString shots = qEnvironmentVariable("TESSEL_SCREENSHOTS");
    const QString language = GetParam() ? "german" : "english";
    ConsolePageControl* pages = pageControl();
    EXPECT_TRUE(TabsFit(pages)) << "the usual six tabs";
    for (size_t index = 0; index < ConsolePageCount; ++index) {
        // The Modify FTP page has its tab only while it is in use.
        const bool modifyFtp = index == ModifyFtpPageIndex;
        pages->setTabVisible(int(ModifyFtpPageIndex), modifyFtp);
        pages->setCurrentIndex(int(index));
        if (modifyFtp) {
            EXPECT_TRUE(TabsFit(pages)) << "all seven tabs";
        }
        const QWidget* page = pages->widget(int(index));
        for (const std::string& fault : LayoutFaults(page))
            ADD_FAILURE() << language.toStdString() << ", " << page->objectName().toStdString() << ": "
                          << fault;
        if (!shots.isEmpty())
            console().grab().save(
                QDir(shots).filePath(QString("console-%1-%2.png").arg(language).arg(index)));
    }
}

TEST_P(ConsoleLayout, EveryDialogShowsItsTextsWhole) {
    for (const char* name : {"Form6", "Form7", "Form8", "Form9", "Form10", "Form11"}) {
        QWidget& dialog = window(name);
        dialog.show();
        for (const std::string& fault : LayoutFaults(&dialog))
            ADD_FAILURE() << (GetParam() ? "german, " : "english, ") << name << ": " << fault;
        dialog.hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsoleLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "German" : "English"; });

class ConsoleCaptions : public ConsoleFixture {};

TEST_F(ConsoleCaptions, ControlsShowTheirTranslatedKeys) {
    writeLanguageFile(GermanCaptions().toStdString());
    startApp();
    // The console builds its pages when it is first opened; its Maintenance page reads nothing.
    window("Form1").hide();
    console().OpenOn(MaintenancePageIndex);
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
        ASSERT_NE(widget, nullptr) << control;
        QString shown;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            shown = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            shown = button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            shown = group->title();
        EXPECT_EQ(shown, caption) << control;
    }
    const QStringList tabs = {"Status",     "IP-Einstellungen",     "Wartung",   "Dateiserver",
                              "FTP-Server", "FTP-Konto bearbeiten", "Festplatte"};
    for (int index = 0; index < tabs.size(); ++index)
        EXPECT_EQ(pageControl()->tabText(index), tabs[index]);
    const auto* accounts = console().findChild<QTableWidget*>("AccountLV");
    EXPECT_EQ(accounts->horizontalHeaderItem(3)->text(), "Ein/Aus");
    EXPECT_EQ(accounts->horizontalHeaderItem(4)->text(), "Value");
    const auto* zones = console().findChild<QComboBox*>("TimezoneCB");
    EXPECT_EQ(zones->itemText(0), "(GMT-12:00)Eniwetok, Kwajalein");
    EXPECT_EQ(zones->count(), 25);
}

} // namespace
} // namespace tessel::testing
