#include "console/console_tab_bar.h"

#include "core/console/page_tabs.h"
#include "gui/field_caption.h"

#include <QKeyEvent>
#include <QPainter>

namespace tessel {
namespace {

const QColor UnselectedFill(128, 128, 128);
// Each tab ends on the right in a column of the button face colour: without it the grey tabs run
// into one band and their captions read as one run of words.
constexpr int TabEdgeWidth = 1;
constexpr int TabFontPoints = 10;
constexpr int CaptionPaddingX = 4;
constexpr int CaptionPaddingY = 4;

// The tabs use a plain sans face without smoothing, the way the boxes' own tools drew them; it
// also keeps the colours of a tab exact. The face chosen for Chinese or Japanese captions stays,
// so that a caption is drawn in one face.
QFont TabFont(QFont font) {
    if (!IsEastAsianCaptionFace(font))
        font.setFamily("Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(TabFontPoints);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Runs Qt's own handling of an input event and tells when it made another page current.
template <typename Control, typename BaseHandler>
void ReportUserChoice(Control& control, BaseHandler handleEvent) {
    const int before = control.currentIndex();
    handleEvent();
    if (control.currentIndex() != before)
        emit control.pageChosenByUser();
}

} // namespace

ConsoleTabBar::ConsoleTabBar(QWidget* parent) : QTabBar(parent) {
    setFont(TabFont(font()));
    setElideMode(Qt::ElideNone);
    // Every tab stays in view; long captions squeeze the tabs instead (tabSizeHint).
    setUsesScrollButtons(false);
    setDrawBase(false);
}

int ConsoleTabBar::tabIndexAt(int position) const {
    int seen = 0;
    for (int index = 0; index < count(); ++index) {
        if (!isTabVisible(index))
            continue;
        if (seen == position)
            return index;
        ++seen;
    }
    return -1;
}

int ConsoleTabBar::visibleTabCount() const {
    int visible = 0;
    for (int index = 0; index < count(); ++index)
        visible += isTabVisible(index) ? 1 : 0;
    return visible;
}

QRect ConsoleTabBar::visibleTabRect(int position) const {
    return tabRect(tabIndexAt(position));
}

QString ConsoleTabBar::captionAt(int position) const {
    std::array<bool, ConsolePageCount> visible{};
    for (size_t page = 0; page < visible.size(); ++page)
        visible[page] = int(page) < count() && isTabVisible(int(page));
    return tabText(int(CaptionPageOfTab(size_t(position), visible)));
}

// Each tab as wide as its caption and the padding. When a language's captions do not fit the page
// control that way, the padding shrinks, and when even the bare captions do not fit, every tab
// gets its share of the width and its caption is cut short when drawn.
QSize ConsoleTabBar::tabSizeHint(int index) const {
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 2 * CaptionPaddingY;
    const int caption = metrics.horizontalAdvance(tabText(index));
    const int available = parentWidget() ? parentWidget()->width() : 0;
    int captions = 0;
    int tabs = 0;
    for (int other = 0; other < count(); ++other) {
        if (isTabVisible(other)) {
            captions += metrics.horizontalAdvance(tabText(other));
            ++tabs;
        }
    }
    if (available <= 0 || captions + 2 * CaptionPaddingX * tabs <= available)
        return {caption + 2 * CaptionPaddingX, height};
    if (captions <= available)
        return {caption + 2 * ((available - captions) / (2 * tabs)), height};
    return {caption * available / captions, height};
}

void ConsoleTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const int selected = currentIndex();
    for (int position = 0; position < visibleTabCount(); ++position)
        PageControl1DrawTab(painter, position, visibleTabRect(position), tabIndexAt(position) == selected);
}

void ConsoleTabBar::PageControl1DrawTab(QPainter& painter, int position, const QRect& rect,
                                        bool selected) const {
    const QColor buttonFace = palette().color(QPalette::Button);
    const QColor fill = selected ? buttonFace : UnselectedFill;
    const QColor text = selected ? QColor(Qt::black) : buttonFace;
    painter.fillRect(rect, fill);
    const QFontMetrics metrics(painter.font());
    const QString caption = metrics.elidedText(captionAt(position), Qt::ElideRight, rect.width());
    const int textWidth = metrics.horizontalAdvance(caption);
    const int textHeight = metrics.height();
    // Integer halves, rounded toward zero, as the tabs were always placed.
    const int x = rect.left() + (rect.width() - textWidth) / 2;
    const int y = rect.top() + (rect.height() - textHeight) / 2;
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(fill);
    painter.setPen(text);
    painter.drawText(QRect(x, y, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, caption);
    painter.fillRect(QRect(rect.right() - TabEdgeWidth + 1, rect.top(), TabEdgeWidth, rect.height()),
                     buttonFace);
}

void ConsoleTabBar::mousePressEvent(QMouseEvent* event) {
    ReportUserChoice(*this, [&] { QTabBar::mousePressEvent(event); });
}

void ConsoleTabBar::keyPressEvent(QKeyEvent* event) {
    ReportUserChoice(*this, [&] { QTabBar::keyPressEvent(event); });
}

void ConsoleTabBar::wheelEvent(QWheelEvent* event) {
    ReportUserChoice(*this, [&] { QTabBar::wheelEvent(event); });
}

ConsolePageControl::ConsolePageControl(QWidget* parent) : QTabWidget(parent), m_tabBar(new ConsoleTabBar) {
    setTabBar(m_tabBar);
    connect(m_tabBar, &ConsoleTabBar::pageChosenByUser, this, &ConsolePageControl::pageChosenByUser);
}

void ConsolePageControl::keyPressEvent(QKeyEvent* event) {
    ReportUserChoice(*this, [&] { QTabWidget::keyPressEvent(event); });
}

} // namespace tessel
