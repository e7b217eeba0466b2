#pragma once

#include "gui/app_context.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <initializer_list>

namespace tessel {

// The console's pages are laid out in pixels; these create their controls with design names,
// positions inside their parent and captions already translated.

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
// A label that shows a value read from the box, in maroon.
QLabel* NewValueLabel(QWidget* parent, const char* name, const QRect& geometry);
// maxLength 0: no limit.
QLineEdit* NewEdit(QWidget* parent, const char* name, const QRect& geometry, int maxLength = 0);
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
// Accepts typed text but never adds it to its entries.
QComboBox* NewCombo(QWidget* parent, const char* name, const QRect& geometry);
QListWidget* NewList(QWidget* parent, const char* name, const QRect& geometry);

// A label of several lines, wrapped narrower than its width where that keeps a paragraph from
// ending in a lone short fragment (Japanese wraps between any two letters and would leave "ます。"
// on a line of its own), as long as the text still fits the label's height.
QLabel* NewWrappedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);

// Tab moves from each widget to the next one of the list.
void ChainTabOrder(std::initializer_list<QWidget*> widgets);

// Makes the two radio buttons one exclusive pair, apart from other radio buttons of their parent.
void PairRadios(QRadioButton* first, QRadioButton* second);

} // namespace tessel
