#pragma once

#include "platform/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace tessel::testing {

struct ShownMessage {
    std::string text;
    std::string title;
    MessageIcon icon;
    MessageButtons buttons;
    bool operator==(const ShownMessage&) const = default;
};

// Records every message box and answers from a script (OK when the script is empty).
class RecordingMessageBox final : public MessageBoxService {
  public:
    MessageAnswer show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override;

    void scriptAnswer(MessageAnswer answer) { m_script.push_back(answer); }
    const std::vector<ShownMessage>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

  private:
    std::vector<ShownMessage> m_shown;
    std::deque<MessageAnswer> m_script;
};

// Readable failure output for gtest.
void PrintTo(const ShownMessage& message, std::ostream* out);

} // namespace tessel::testing
