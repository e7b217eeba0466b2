#pragma once

#include "gui/app_context.h"

#include <QWidget>

namespace tessel {

// What every window of the program shares: a fixed client size, centred on the screen when shown,
// a close box that runs the window's own close handler, handlers run through the guard, and the
// keyboard as on any desktop: Enter presses the focused button, Escape closes where it should.
class FormWindow : public QWidget {
    Q_OBJECT
  public:
    FormWindow(AppContext& context, int clientWidth, int clientHeight);

    // Makes the window visible and brings it to the front.
    void showAndRaise();

  protected:
    // The window's close handler; the default hides the window.
    virtual void FormClose() { hide(); }
    // Runs each time the program makes the window visible; a window the user restores from
    // its minimised state is not shown anew.
    virtual void FormShow() {}
    // Escape then closes the window as its close box does.
    void setClosedByEscape(bool closed) { m_closedByEscape = closed; }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Connects a signal to a handler of this window through the handler guard.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, m_context.guard.wrap(handler));
    }

    AppContext& m_context;

  private:
    bool m_centred = false;
    bool m_closedByEscape = false;
};

} // namespace tessel
