/*
 * Creates the pages' controls in one step each: a widget is built under its parent, then named and
 * positioned through one shared template. The parent owns the new widget, so callers keep plain
 * pointers and delete nothing. Two further helpers work on finished widgets, one linking their tab
 * order and one making two radio buttons exclusive.
 */
#include "console/page_controls.h"

#include <QButtonGroup>

namespace tessel {
namespace {

// Returns the pointer with its own type, so a new QLineEdit can be set up further without a cast.
template <typename Control> Control* Placed(Control* control, const char* name, const QRect& geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

const QColor Maroon(128, 0, 0);

} // namespace

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    return Placed(new QGroupBox(caption, parent), name, geometry);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    return Placed(new QLabel(caption, parent), name, geometry);
}

QLabel* NewValueLabel(QWidget* parent, const char* name, const QRect& geometry) {
    QLabel* label = NewLabel(parent, name, QString(), geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Maroon);
    label->setPalette(palette);
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QRect& geometry, int maxLength) {
    auto* edit = Placed(new QLineEdit(parent), name, geometry);
    // Otherwise QLineEdit keeps its own default limit of 32767 characters.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    return Placed(new QPushButton(caption, parent), name, geometry);
}

QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    return Placed(new QRadioButton(caption, parent), name, geometry);
}

QComboBox* NewCombo(QWidget* parent, const char* name, const QRect& geometry) {
    auto* combo = Placed(new QComboBox(parent), name, geometry);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QListWidget* NewList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* list = Placed(new QListWidget(parent), name, geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        // The first widget has nothing before it, so n widgets make n - 1 links.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void PairRadios(QRadioButton* first, QRadioButton* second) {
    // The group belongs to the first button's parent and is deleted with it. Without a group, Qt
    // treats sibling radio buttons as one exclusive set.
    auto* pair = new QButtonGroup(first->parent());
    pair->addButton(first);
    pair->addButton(second);
}

} // namespace tessel
