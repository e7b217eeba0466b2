#include "platform/qt_message_box.h"

#include "platform/qt_text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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

// A message box sizes itself to its text; a short text under a long title would leave the window
// manager to cut the title. Room for the title and the title bar's buttons keeps it whole.
void MakeRoomForTitle(QMessageBox& box, const QString& title) {
    constexpr int TitleBarButtons = 120;
    const int width = QFontMetrics(box.font()).horizontalAdvance(title) * 5 / 4 + TitleBarButtons;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid != nullptr)
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
}

} // namespace

MessageAnswer QtMessageBox::show(const std::string& text, const std::string& title, MessageIcon icon,
                                 MessageButtons buttons) {
    QMessageBox box(ToQtIcon(icon), ToQString(title), ToQString(text),
                    buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel);
    // The default button also takes the focus, so Enter and Space both answer with it.
    if (buttons == MessageButtons::OkCancelDefaultCancel)
        box.setDefaultButton(QMessageBox::Cancel);
    MakeRoomForTitle(box, box.windowTitle());
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace tessel
