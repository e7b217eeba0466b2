#include "app/program_identity.h"
#include "tests/support/gui_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace tessel::testing {
namespace {

using ProgramIdentity = AppFixture;

// Every PNG of the program's icon in the hicolor theme's folders, one per size.
QFileInfoList ThemeIconFiles() {
    QFileInfoList files;
    for (const QFileInfo& size :
         QDir(TESSEL_ICON_THEME_DIR).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo png(size.filePath() + "/apps/scan-tessel.png");
        if (png.exists())
            files.push_back(png);
    }
    return files;
}

// A pixmap keeps its colours premultiplied by their alpha, which rounds away what a semitransparent
// pixel of the file has beyond that.
QImage Comparable(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The value of a key of the desktop entry's main group, untranslated.
QString DesktopEntryValue(const QString& key) {
    QFile file(TESSEL_DESKTOP_ENTRY);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line("^" + QRegularExpression::escape(key) + "=(.*)$",
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

TEST_F(ProgramIdentity, EveryWindowShowsTheProgramsOwnIconInEverySize) {
    const QFileInfoList icons = ThemeIconFiles();
    ASSERT_GE(icons.size(), 5) << TESSEL_ICON_THEME_DIR;
    startApp();
    const QWidgetList windows = QApplication::topLevelWidgets();
    ASSERT_GE(windows.size(), 10);
    for (const QWidget* window : windows) {
        const QIcon icon = window->windowIcon();
        ASSERT_FALSE(icon.isNull()) << window->objectName().toStdString();
        for (const QFileInfo& file : icons) {
            const QImage drawn(file.filePath());
            EXPECT_TRUE(Comparable(icon.pixmap(drawn.size()).toImage()) == Comparable(drawn))
                << window->objectName().toStdString() << " at " << file.filePath().toStdString();
        }
    }
}

TEST_F(ProgramIdentity, TheWindowsBelongToTheDesktopEntryAndItsIcon) {
    startApp();
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(),
              QFileInfo(TESSEL_DESKTOP_ENTRY).completeBaseName().toStdString());
    EXPECT_EQ(DesktopEntryValue("Icon").toStdString(), ProgramIconName);
}

} // namespace
} // namespace tessel::testing
