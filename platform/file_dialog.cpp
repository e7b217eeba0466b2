/*
 * Runs Qt's open dialog, turning its empty path into none and a chosen path into UTF-8.
 */
#include "platform/file_dialog.h"

#include <QFileDialog>

namespace tessel {

std::optional<std::string> ChooseExistingFile(QWidget* parent, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent, {}, {}, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace tessel
