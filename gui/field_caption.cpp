/*
 * Gives fields their caption's text as it stands at the call; an empty list changes nothing.
 */
#include "gui/field_caption.h"

namespace tessel {

void NameByCaption(QLabel* caption, std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields)
        field->setAccessibleName(caption->text());
    if (fields.size() > 0)
        caption->setBuddy(*fields.begin());
}

} // namespace tessel
