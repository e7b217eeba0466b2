#include "gui/app_context.h"

#include "core/translation.h"

namespace tessel {

MessageAnswer AppContext::message(const std::string& text, const std::string& title, MessageIcon icon,
                                  MessageButtons buttons) const {
    return services.messages.show(TranslateText(text), TranslateText(title), icon, buttons);
}

} // namespace tessel
