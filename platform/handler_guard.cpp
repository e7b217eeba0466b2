#include "platform/handler_guard.h"

#include <exception>

namespace tessel {

void HandlerGuard::run(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const std::exception& error) {
        m_messages.show(error.what(), "Scan Tessel", MessageIcon::Error);
    } catch (...) {
        m_messages.show("Unknown error", "Scan Tessel", MessageIcon::Error);
    }
}

} // namespace tessel
