#include "console/console_page.h"

#include <algorithm>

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

void ConsolePage::setFocusRules(QWidget* firstFocus, std::initializer_list<QWidget*> destructive) {
    m_firstFocus = firstFocus;
    m_destructive = destructive;
}

void ConsolePage::settleFocus() {
    if (m_firstFocus && std::ranges::find(m_destructive, window()->focusWidget()) != m_destructive.end())
        m_firstFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace tessel
