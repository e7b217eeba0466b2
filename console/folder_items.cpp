/*
 * Fills lists and combo boxes with folder names converted for display while storing the box's own
 * bytes beside each entry, so that SelectedFolder returns those bytes unchanged even where the
 * conversion loses characters.
 */
#include "console/folder_items.h"

#include "platform/qt_text.h"
#include "platform/text_codec.h"

namespace tessel {
namespace {

// QComboBox::addItem stores its second argument under Qt::UserRole, so this role has to stay equal
// to it; with another value SelectedFolder would find no bytes in a combo box.
constexpr int BoxBytesRole = Qt::UserRole;

QByteArray Bytes(const std::string& text) {
    return {text.data(), qsizetype(text.size())};
}

std::string FromBytes(const QVariant& data) {
    return data.toByteArray().toStdString();
}

} // namespace

QString ShownFolder(const std::string& boxName) {
    return ToQString(Utf8ToCodePage(boxName));
}

void FillFolders(QListWidget* list, const std::vector<std::string>& boxNames) {
    list->clear();
    for (const std::string& name : boxNames) {
        auto* item = new QListWidgetItem(ShownFolder(name), list);
        item->setData(BoxBytesRole, Bytes(name));
    }
}

void FillFolders(QComboBox* combo, const std::vector<std::string>& boxNames) {
    combo->clear();
    for (const std::string& name : boxNames)
        combo->addItem(ShownFolder(name), Bytes(name));
}

std::optional<std::string> SelectedFolder(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return FromBytes(selected.front()->data(BoxBytesRole));
}

std::optional<std::string> SelectedFolder(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return FromBytes(combo->itemData(combo->currentIndex(), BoxBytesRole));
}

} // namespace tessel
