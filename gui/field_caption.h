#pragma once

#include <QFont>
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

// Sets the face every caption and message is drawn in. Captions translated into Chinese or
// Japanese (told by the letters of a few of them) get one face of the system that has those
// letters and Latin letters and digits too: left to Qt, "FTP の状態" takes its Latin letters from
// one face and the rest from another, of another size. Other languages keep the program's face.
// Every window calls it when it is built, so the face follows the language of the run.
void UseCaptionFont();

// Whether the font's face is made for Chinese, Japanese or Korean captions.
bool IsEastAsianCaptionFace(const QFont& font);

} // namespace tessel
