/*
 * Runs a handler and shows an exception it throws in an error box, with a fixed text when it is no
 * std::exception.
 */
#include "platform/handler_guard.h"

#include <exception>

namespace tessel {

void HandlerGuard::run(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const std::exception& error) {
        m_messages.show(error.what(), ProgramTitle, MessageIcon::Error);
    } catch (...) {
        m_messages.show("Unknown error", ProgramTitle, MessageIcon::Error);
    }
}

} // namespace tessel
