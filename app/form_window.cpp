#include "app/form_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tessel {

FormWindow::FormWindow(AppContext& context, int clientWidth, int clientHeight) : m_context(context) {
    setFixedSize(clientWidth, clientHeight);
    // Customize: only the buttons named here, so a window manager offers no maximise for a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void FormWindow::showAndRaise() {
    show();
    raise();
    activateWindow();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The window decides itself what closing means; Qt must not close it on its own.
    event->ignore();
    m_context.guard.run([this] { FormClose(); });
}

void FormWindow::showEvent(QShowEvent* event) {
    if (!m_centred) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
        m_centred = true;
    }
    QWidget::showEvent(event);
    m_context.guard.run([this] { FormShow(); });
}

} // namespace tessel
