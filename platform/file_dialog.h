#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

namespace tessel {

// Asks for an existing file through the desktop's open dialog; none when the user cancels. The
// working directory is left as it was.
std::optional<std::string> ChooseExistingFile(QWidget* parent, const QString& filter);

} // namespace tessel
