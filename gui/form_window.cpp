#include "gui/form_window.h"

#include "gui/field_caption.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace tessel {

FormWindow::FormWindow(AppContext& context, int clientWidth, int clientHeight) : m_context(context) {
    UseCaptionFont();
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
    if (!event->spontaneous())
        m_context.guard.run([this] { FormShow(); });
}

// Keys the focused control leaves unused arrive here.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    } else if (key == Qt::Key_Escape && m_closedByEscape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tessel
