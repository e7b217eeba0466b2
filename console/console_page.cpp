/*
 * Sends commands for pages and dialogs, reloading a page when the box keeps asking again.
 */
#include "console/console_page.h"

namespace tessel {

CommandOutcome ConsoleHost::sendOrReload(const DeviceCommand& command, unsigned reloadIndex) {
    const CommandOutcome outcome = send(command);
    // For a command the box took, send has already reloaded the active page.
    if (outcome.result == CommandResult::SendAgain)
        reloadPage(reloadIndex);
    return outcome;
}

ConsolePage::ConsolePage(AppContext& context, ConsoleHost& host, const char* objectName)
    : m_context(context), m_host(host) {
    setObjectName(objectName);
}

} // namespace tessel
