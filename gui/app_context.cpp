/*
 * Routes window messages through one injected service, translating callers' texts but not
 * refusals.
 */
#include "gui/app_context.h"

#include "core/translation.h"

namespace tessel {

MessageAnswer AppContext::message(const std::string& text, const std::string& title, MessageIcon icon,
                                  MessageButtons buttons) const {
    return services.messages.show(TranslateText(text), TranslateText(title), icon, buttons);
}

// The answer is dropped, since a refusal only informs.
void AppContext::show(const Refusal& refusal) const {
    services.messages.show(refusal.text, refusal.title, refusal.icon);
}

} // namespace tessel
