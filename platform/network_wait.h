#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

namespace tessel {

// Runs network work (page reads, commands, mounts, uploads) on a thread of its own while the
// windows keep painting and their timers keep running. Until the work is done, the window that
// waits and every other window in view (a dialog whose command the console sends) show a busy
// cursor, their input controls are disabled, clicks and the close box do nothing, so none of their
// handlers is entered twice. The focus stays where it was; keys typed meanwhile are held for the
// control that had the focus and delivered to it afterwards. Escape and the close box cancel the
// wait: work that takes a std::stop_token sees a stop requested, and cancelled() says so.
class NetworkWait final : public QObject {
    Q_OBJECT
  public:
    NetworkWait();
    ~NetworkWait() override;

    // The work's result once it is done. The work must not touch widgets.
    template <typename Work> auto run(QWidget* window, Work work) {
        if constexpr (std::is_invocable_v<Work&, std::stop_token>) {
            return runWithToken(window, work);
        } else {
            return runWithToken(window, [&work](const std::stop_token&) { return work(); });
        }
    }

    // Whether the user cancelled the last wait that ended.
    bool cancelled() const { return m_lastCancelled; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct HeldKey {
        QPointer<QWidget> receiver;
        std::unique_ptr<QKeyEvent> event;
    };
    struct HeldWindow;

    template <typename Work>
    std::invoke_result_t<Work&, std::stop_token> runWithToken(QWidget* window, Work work) {
        using Result = std::invoke_result_t<Work&, std::stop_token>;
        if constexpr (std::is_void_v<Result>) {
            waitFor(window, [&work](std::stop_token token) { work(std::move(token)); });
        } else {
            std::optional<Result> result;
            waitFor(window,
                    [&work, &result](std::stop_token token) { result.emplace(work(std::move(token))); });
            return std::move(*result);
        }
    }

    void waitFor(QWidget* window, const std::function<void(std::stop_token)>& work);
    const HeldWindow* heldWindowOf(const QObject* object) const;
    void cancelAll();
    void deliverHeldKeys();

    std::vector<std::unique_ptr<HeldWindow>> m_held;
    std::vector<std::stop_source*> m_stops;
    std::vector<HeldKey> m_heldKeys;
    bool m_lastCancelled = false;
};

} // namespace tessel
