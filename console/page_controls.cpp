#include "console/page_controls.h"

#include <QButtonGroup>
#include <QTextLayout>
#include <algorithm>

namespace tessel {
namespace {

// Returns the pointer with its own type, so a new QLineEdit can be set up further without a cast.
template <typename Control> Control* Placed(Control* control, const char* name, const QRect& geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

const QColor Maroon(128, 0, 0);

// The fewest letters the last line of a wrapped paragraph is to hold.
constexpr int ShortestLastLine = 6;

// Whether a paragraph wrapped at the width ends in a line of fewer letters than ShortestLastLine.
bool EndsInShortLine(const QString& paragraph, const QFont& font, int width) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    qsizetype lastLine = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
        lastLine = paragraph.mid(line.textStart(), line.textLength()).trimmed().size();
    }
    layout.endLayout();
    return lines > 1 && lastLine < ShortestLastLine;
}

bool EndsAParagraphInShortLine(const QString& text, const QFont& font, int width) {
    const QStringList paragraphs = text.split('\n');
    return std::ranges::any_of(
        paragraphs, [&](const QString& paragraph) { return EndsInShortLine(paragraph, font, width); });
}

// Narrows the label's wrap by a right margin, by up to a quarter of its width.
void WrapWithoutShortLastLines(QLabel* label) {
    const int width = label->contentsRect().width();
    for (int margin = 0; margin <= width / 4; ++margin) {
        if (EndsAParagraphInShortLine(label->text(), label->font(), width - margin))
            continue;
        label->setContentsMargins(0, 0, margin, 0);
        if (label->heightForWidth(label->width()) > label->height())
            label->setContentsMargins(0, 0, 0, 0);
        return;
    }
}

} // namespace

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    return Placed(new QGroupBox(caption, parent), name, geometry);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    return Placed(new QLabel(caption, parent), name, geometry);
}

QLabel* NewWrappedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    QLabel* label = NewLabel(parent, name, caption, geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WrapWithoutShortLastLines(label);
    return label;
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
