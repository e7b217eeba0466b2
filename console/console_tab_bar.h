#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace tessel {

// The console's tabs, drawn by the program itself: the selected tab in the button face colour
// with black text, the others grey with text in the button face colour, each caption centred.
class ConsoleTabBar final : public QTabBar {
    Q_OBJECT
  public:
    explicit ConsoleTabBar(QWidget* parent = nullptr);

    // The caption drawn at a position among the visible tabs.
    QString captionAt(int position) const;
    // The rectangle of the tab at a position among the visible tabs.
    QRect visibleTabRect(int position) const;
    int visibleTabCount() const;

  signals:
    // The user picked another tab; sent once the new page is shown.
    void pageChosenByUser();

  protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void PageControl1DrawTab(QPainter& painter, int position, const QRect& rect, bool selected) const;
    int tabIndexAt(int position) const;
};

// The console's page control: a tab widget with the tab bar above, telling the user's choices of a
// page apart from the program's.
class ConsolePageControl final : public QTabWidget {
    Q_OBJECT
  public:
    explicit ConsolePageControl(QWidget* parent);

    ConsoleTabBar* consoleTabBar() const { return m_tabBar; }

  signals:
    void pageChosenByUser();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ConsoleTabBar* m_tabBar;
};

} // namespace tessel
