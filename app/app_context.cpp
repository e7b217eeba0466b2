/*
 * Callers pass the untranslated wording: text and title are translated here, just before the
 * message service shows them.
 */
#include "app/app_context.h"

#include "app/translation.h"

namespace tessel {

MessageAnswer AppContext::message(const std::string& text, const std::string& title, MessageIcon icon,
                                  MessageButtons buttons) const {
    return services.messages.show(TranslateText(text), TranslateText(title), icon, buttons);
}

} // namespace tessel
