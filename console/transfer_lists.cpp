/*
 * Builds the two captioned lists and the buttons between them, and stops there: no click is
 * connected and no entry is added, so the page that owns the panel does both through the
 * accessors.
 */
#include "console/transfer_lists.h"

#include "console/page_controls.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int ListWidth = 200;
constexpr int ListTop = 22;
constexpr int ButtonX = 220;
// The 80 pixel buttons run from 220 to 300, leaving 20 pixels to the list on either side.
constexpr int ChosenX = 320;
constexpr int ButtonHeight = 26;
constexpr int ButtonGap = 14;

} // namespace

TransferLists::TransferLists(QWidget* parent, const TransferListNames& names, const QString& availableCaption,
                             const QString& chosenCaption, int listHeight)
    : QWidget(parent) {
    setGeometry(16, 24, ChosenX + ListWidth, ListTop + listHeight);
    QLabel* available = NewLabel(this, names.availableCaption, availableCaption, {0, 0, ListWidth, 20});
    m_available = NewList(this, names.availableList, {0, ListTop, ListWidth, listHeight});
    NameByCaption(available, {m_available});
    // The two buttons stand together a little above the lists' middle.
    const int firstButtonY = ListTop + listHeight / 2 - 18 - ButtonHeight - ButtonGap / 2;
    // With listHeight 200 the first button is at 22 + 100 - 18 - 26 - 7 = 71 and the second at
    // 111. The pair then spans 71 to 137, and its middle, 104, lies 18 above the lists' middle at
    // 122.
    m_add = NewButton(this, names.addButton, Tr("-->"), {ButtonX, firstButtonY, 80, ButtonHeight});
    m_remove = NewButton(this, names.removeButton, Tr("<--"),
                         {ButtonX, firstButtonY + ButtonHeight + ButtonGap, 80, ButtonHeight});
    QLabel* chosen = NewLabel(this, names.chosenCaption, chosenCaption, {ChosenX, 0, ListWidth, 20});
    m_chosen = NewList(this, names.chosenList, {ChosenX, ListTop, ListWidth, listHeight});
    NameByCaption(chosen, {m_chosen});
}

} // namespace tessel
