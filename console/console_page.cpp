#include "console/console_page.h"

namespace tessel {

CommandResult ConsoleHost::sendOrReload(const DeviceCommand& command, unsigned reloadIndex) {
    const CommandResult result = send(command);
    if (result == CommandResult::SendAgain)
        reloadPage(reloadIndex);
    return result;
}

ConsolePage::ConsolePage(AppContext& context, ConsoleHost& host, const char* objectName)
    : m_context(context), m_host(host) {
    setObjectName(objectName);
}

} // namespace tessel
