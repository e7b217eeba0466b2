#include "platform/qt_message_box.h"

#include "platform/qt_text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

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

// A line of text up to about this many letters is kept whole; a longer one wraps into lines of
// about even length rather than filling the screen's width.
constexpr int ReadableLineLetters = 80;

// The width to make room for, for one line of a message's text.
int RoomForLine(const QFontMetrics& metrics, const QString& line) {
    const int width = metrics.horizontalAdvance(line);
    const int readable = metrics.averageCharWidth() * ReadableLineLetters;
    if (width <= readable)
        return width;
    const int lines = (width + readable - 1) / readable;
    // A word that does not fit the end of a line opens the next one: with room for one more word
    // on each line, the text still takes no more lines than that.
    return width / lines + metrics.averageCharWidth() * ReadableLineLetters / 6;
}

// A message box sizes itself to its text and wraps a text wider than half the screen. A short text
// under a long title would leave the window manager to cut the title, and a sentence wrapped close
// to its end leaves a lone fragment on a line of its own (Japanese wraps between any two letters,
// leaving "す。" alone). Room for the title beside the title bar's buttons, and for each line of
// the text beside the icon, keeps both whole wherever the screen is wide enough.
void MakeRoomForTitleAndLines(QMessageBox& box) {
    constexpr int TitleBarButtons = 120;
    constexpr int IconColumn = 80;
    const QFontMetrics metrics(box.font());
    int width = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 + TitleBarButtons;
    for (const QString& line : box.text().split('\n'))
        width = std::max(width, RoomForLine(metrics, line) + IconColumn);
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
    MakeRoomForTitleAndLines(box);
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace tessel
