#include "console/console_page.h"

namespace tessel {

ConsolePage::ConsolePage(AppContext& context, ConsoleHost& host, const char* objectName)
    : m_context(context), m_host(host) {
    setObjectName(objectName);
}

} // namespace tessel
