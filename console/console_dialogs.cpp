#include "console/console_dialogs.h"

#include "app/qt_translation.h"

namespace tessel {

ConsoleDialog::ConsoleDialog(AppContext& context, const char* objectName, const char* titleKey, int width,
                             int height)
    : FormWindow(context, width, height) {
    setObjectName(objectName);
    setWindowTitle(Tr(titleKey));
}

} // namespace tessel
