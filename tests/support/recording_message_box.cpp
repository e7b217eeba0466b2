/*
 * Stores each message box instead of showing it and hands back the next scripted answer, so code
 * that asks the user runs unattended.
 */
#include "tests/support/recording_message_box.h"

#include <ostream>

namespace tessel::testing {

MessageAnswer RecordingMessageBox::show(const std::string& text, const std::string& title, MessageIcon icon,
                                        MessageButtons buttons) {
    m_shown.push_back(ShownMessage{text, title, icon, buttons});
    if (m_script.empty())
        return MessageAnswer::Ok;
    // Copied before pop_front() destroys the element it comes from.
    const MessageAnswer answer = m_script.front();
    m_script.pop_front();
    return answer;
}

void PrintTo(const ShownMessage& message, std::ostream* out) {
    // Indexed by the numeric value of MessageIcon, so the names must keep the order of the enum.
    static const char* icons[] = {"error", "information", "question"};
    *out << "{\"" << message.text << "\", \"" << message.title << "\", " << icons[int(message.icon)]
         << (message.buttons == MessageButtons::OkCancel                ? ", OK+Cancel}"
             : message.buttons == MessageButtons::OkCancelDefaultCancel ? ", OK+Cancel, Cancel default}"
                                                                        : "}");
}

} // namespace tessel::testing
