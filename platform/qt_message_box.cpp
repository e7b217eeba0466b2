#include "platform/qt_message_box.h"

#include "platform/qt_text.h"

#include <QMessageBox>

namespace tessel {
namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer QtMessageBox::show(const std::string& text, const std::string& title, MessageIcon icon,
                                 MessageButtons buttons) {
    QMessageBox box(ToQtIcon(icon), ToQString(title), ToQString(text),
                    buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                        : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace tessel
