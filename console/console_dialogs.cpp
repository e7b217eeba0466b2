#include "console/console_dialogs.h"

#include "gui/qt_translation.h"

namespace tessel {

ConsoleDialog::ConsoleDialog(AppContext& context, ConsoleHost& host, const char* objectName,
                             const char* titleKey, int width, int height)
    : FormWindow(context, width, height), m_host(host) {
    setObjectName(objectName);
    setWindowTitle(Tr(titleKey));
    setClosedByEscape(true);
}

} // namespace tessel
