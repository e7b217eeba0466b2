#include "platform/network_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <exception>
#include <thread>

namespace tessel {
namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The button the user pressed to start the wait still has the focus; it stays pressed-looking
// (disabled) until the wait ends, then takes the focus back.
class DisabledStarter final {
  public:
    explicit DisabledStarter(QWidget* window) {
        auto* button = window ? qobject_cast<QAbstractButton*>(window->focusWidget()) : nullptr;
        if (button && button->isEnabled()) {
            m_button = button;
            button->setEnabled(false);
        }
    }
    ~DisabledStarter() {
        if (!m_button)
            return;
        m_button->setEnabled(true);
        if (m_button->isVisible())
            m_button->setFocus();
    }
    DisabledStarter(const DisabledStarter&) = delete;
    DisabledStarter& operator=(const DisabledStarter&) = delete;

  private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

void NetworkWait::waitFor(QWidget* window, const std::function<void()>& work) {
    if (m_windows.empty())
        qApp->installEventFilter(this);
    m_windows.emplace_back(window);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::exception_ptr failure;
    {
        const DisabledStarter starter(window);
        QEventLoop loop;
        std::thread worker([&work, &failure, &loop] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    QApplication::restoreOverrideCursor();
    m_windows.pop_back();
    if (m_windows.empty()) {
        qApp->removeEventFilter(this);
        deliverHeldKeys();
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool NetworkWait::isWaiting(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget)
        return false;
    for (const QPointer<QWidget>& window : m_windows) {
        if (window && (window == widget || window->isAncestorOf(widget)))
            return true;
    }
    return false;
}

bool NetworkWait::eventFilter(QObject* watched, QEvent* event) {
    if (!isWaiting(watched))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        m_heldKeys.push_back({watched, std::unique_ptr<QKeyEvent>(key->clone())});
        return true;
    }
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return IsUserInput(event->type());
}

void NetworkWait::deliverHeldKeys() {
    std::vector<HeldKey> held = std::move(m_heldKeys);
    m_heldKeys.clear();
    for (HeldKey& key : held) {
        if (key.receiver)
            QCoreApplication::postEvent(key.receiver, key.event.release());
    }
}

} // namespace tessel
