#include "platform/network_wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <exception>
#include <iterator>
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

bool IsKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// A control the user can act on; a widget that hands its focus on (a tab widget) is a container.
bool IsInputControl(const QWidget* widget) {
    return widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy() && !widget->isWindow();
}

} // namespace

// A window held during a wait: its input controls are disabled and its focus is kept aside, so
// disabling the focused control never moves the focus on. Both come back as they were.
struct NetworkWait::HeldWindow {
    explicit HeldWindow(QWidget* held) : window(held), focus(held->focusWidget()) {
        for (QWidget* control : held->findChildren<QWidget*>()) {
            // Explicitly disabled controls stay as they are; only the ones disabled here return.
            if (IsInputControl(control) && control != focus && !control->testAttribute(Qt::WA_ForceDisabled))
                disabled.emplace_back(control);
        }
        // The focused control goes last: with nothing left to take the focus, it is only cleared.
        if (focus && IsInputControl(focus) && !focus->testAttribute(Qt::WA_ForceDisabled))
            disabled.emplace_back(focus.data());
        for (const QPointer<QWidget>& control : disabled)
            control->setEnabled(false);
        if (focus)
            focus->clearFocus();
    }
    ~HeldWindow() {
        for (const QPointer<QWidget>& control : disabled)
            if (control)
                control->setEnabled(true);
        if (focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus();
    }
    HeldWindow(const HeldWindow&) = delete;
    HeldWindow& operator=(const HeldWindow&) = delete;

    QPointer<QWidget> window;
    QPointer<QWidget> focus;
    std::vector<QPointer<QWidget>> disabled;
};

NetworkWait::NetworkWait() = default;
NetworkWait::~NetworkWait() = default;

void NetworkWait::waitFor(QWidget* window, const std::function<void(std::stop_token)>& work) {
    if (m_held.empty())
        qApp->installEventFilter(this);
    const size_t heldBefore = m_held.size();
    // Every other window in view is held as well: the one that started the command may be a
    // dialog of the console that waits.
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.prepend(window);
    for (QWidget* held : windows) {
        if (held && (held == window || held->isVisible()) && !heldWindowOf(held))
            m_held.push_back(std::make_unique<HeldWindow>(held));
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::stop_source stop;
    m_stops.push_back(&stop);
    std::exception_ptr failure;
    {
        QEventLoop loop;
        std::thread worker([&work, &failure, &loop, token = stop.get_token()] {
            try {
                work(token);
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    m_stops.pop_back();
    m_lastCancelled = stop.stop_requested();
    QApplication::restoreOverrideCursor();
    // Out of the list first: restoring the controls sends events through the filter.
    std::vector<std::unique_ptr<HeldWindow>> released(
        std::make_move_iterator(m_held.begin() + qsizetype(heldBefore)),
        std::make_move_iterator(m_held.end()));
    m_held.resize(heldBefore);
    released.clear();
    if (m_held.empty()) {
        qApp->removeEventFilter(this);
        deliverHeldKeys();
    }
    if (failure)
        std::rethrow_exception(failure);
}

const NetworkWait::HeldWindow* NetworkWait::heldWindowOf(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget)
        return nullptr;
    for (const std::unique_ptr<HeldWindow>& held : m_held) {
        if (held->window && (held->window == widget || held->window->isAncestorOf(widget)))
            return held.get();
    }
    return nullptr;
}

void NetworkWait::cancelAll() {
    for (std::stop_source* stop : m_stops)
        stop->request_stop();
}

bool NetworkWait::eventFilter(QObject* watched, QEvent* event) {
    const HeldWindow* held = heldWindowOf(watched);
    if (!held)
        return QObject::eventFilter(watched, event);
    if (IsKey(event->type())) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                cancelAll();
        } else if (held->focus) {
            m_heldKeys.push_back({held->focus, std::unique_ptr<QKeyEvent>(key->clone())});
        }
        return true;
    }
    if (event->type() == QEvent::Close) {
        event->ignore();
        cancelAll();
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
