#include "app/program_identity.h"

#include <QApplication>
#include <QDir>

namespace tessel {
namespace {

// Where the build puts the hicolor PNGs into the program's resources, one file per size.
constexpr const char* BuiltInIconFolder = ":/icons/scan-tessel";

QIcon BuiltInProgramIcon() {
    QIcon icon;
    const QDir folder(BuiltInIconFolder);
    for (const QString& name : folder.entryList(QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    return QIcon::fromTheme(ProgramIconName, BuiltInProgramIcon());
}

void ShowProgramIdentity() {
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(DesktopEntryName);
}

} // namespace tessel
