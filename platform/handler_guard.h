#pragma once

#include "platform/message_box.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace tessel {

// Every window handler runs through this guard: an exception ends the handler and is shown in an
// error box, and the program goes on.
class HandlerGuard final {
  public:
    explicit HandlerGuard(MessageBoxService& messages) : m_messages(messages) {}

    void run(const std::function<void()>& handler) const;

    // Wraps a handler for connect(); the signal's arguments are passed on when the handler
    // takes them.
    template <typename Handler> auto wrap(Handler handler) const {
        return [this, handler = std::move(handler)](auto&&... args) {
            run([&] { Call(handler, std::forward<decltype(args)>(args)...); });
        };
    }

  private:
    // A function template of its own, so the call not taken is never compiled: inside wrap()'s
    // lambda `handler()` would not depend on the arguments, and clang rejects it there.
    template <typename Handler, typename... Args> static void Call(const Handler& handler, Args&&... args) {
        if constexpr (std::is_invocable_v<const Handler&, Args...>)
            handler(std::forward<Args>(args)...);
        else
            handler();
    }

    MessageBoxService& m_messages;
};

} // namespace tessel
