#pragma once

#include <QLabel>
#include <QWidget>
#include <initializer_list>

namespace tessel {

// Names the fields of a row by the caption beside them, so a screen reader announces each field
// with the text the window shows, in the window's language. Qt on Linux needs two things for that:
// each field takes the caption's text as its accessible name (a list or table has no other), and
// the caption becomes the label of the first field, its buddy, because a combo box announces its
// value as its name and its caption only through that label. Call it once the caption's text is
// set. As with any Qt label that has a buddy, a "&" in the caption marks a shortcut to the field.
void NameByCaption(QLabel* caption, std::initializer_list<QWidget*> fields);

} // namespace tessel
