#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace tessel {

// Runs network work (page reads, commands, mounts, uploads) on a thread of its own while the
// windows keep painting and their timers keep running. Until the work is done, the window that
// waits shows a busy cursor, the button that started the wait is disabled, clicks on the window
// are dropped and its close box does nothing, so none of its handlers is entered twice; keys
// typed meanwhile are held and delivered afterwards, so no typed text is lost.
class NetworkWait final : public QObject {
    Q_OBJECT
  public:
    // The work's result once it is done. The work must not touch widgets.
    template <typename Work> std::invoke_result_t<Work&> run(QWidget* window, Work work) {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            waitFor(window, [&work] { work(); });
        } else {
            std::optional<Result> result;
            waitFor(window, [&work, &result] { result.emplace(work()); });
            return std::move(*result);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct HeldKey {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };

    void waitFor(QWidget* window, const std::function<void()>& work);
    bool isWaiting(const QObject* object) const;
    void deliverHeldKeys();

    std::vector<QPointer<QWidget>> m_windows;
    std::vector<HeldKey> m_heldKeys;
};

} // namespace tessel
