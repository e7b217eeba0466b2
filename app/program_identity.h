#pragma once

#include <QIcon>

namespace tessel {

// The desktop entry's base name (scan-tessel.desktop): desktops group the windows under it.
inline constexpr const char* DesktopEntryName = "scan-tessel";
// The icon's name in the desktop's icon theme (the desktop entry's Icon=).
inline constexpr const char* ProgramIconName = "scan-tessel";

// The program's icon as the desktop's theme has it, else the copy built into the program (a theme
// without it, or a system where the program is not installed, such as Windows or the build tree).
QIcon ProgramIcon();

// Every window of the program, shown or not, gets the program's icon and belongs to its desktop
// entry.
void ShowProgramIdentity();

} // namespace tessel
