#pragma once

#include "app/app_context.h"

#include <QWidget>

namespace tessel {

// What every window of the program shares: a fixed client size, centred on the screen when shown,
// a close box that runs the window's own close handler, handlers run through the guard.
class FormWindow : public QWidget {
    Q_OBJECT
  public:
    FormWindow(AppContext& context, int clientWidth, int clientHeight);

    // Makes the window visible and brings it to the front.
    void showAndRaise();

  protected:
    // The window's close handler; the default hides the window.
    virtual void FormClose() { hide(); }
    // Runs each time the window becomes visible.
    virtual void FormShow() {}
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Connects a signal to a handler of this window through the handler guard.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, m_context.guard.wrap(handler));
    }

    AppContext& m_context;

  private:
    bool m_centred = false;
};

} // namespace tessel
