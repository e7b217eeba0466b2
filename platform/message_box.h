#pragma once

#include <string>

namespace tessel {

enum class MessageIcon { Error, Information, Question };
// OkCancelDefaultCancel asks before an action that loses data or settings: Enter and Space on the
// box answer Cancel, so going on takes a deliberate choice of OK.
enum class MessageButtons { Ok, OkCancel, OkCancelDefaultCancel };
enum class MessageAnswer { Ok, Cancel };

// The title of a message that belongs to no page: a failure nobody expected.
constexpr const char* ProgramTitle = "Scan Tessel";

// Every message the program shows goes through this service: a box without an owner window.
// Texts and titles arrive already translated, in UTF-8 (TextCodePage).
class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    virtual MessageAnswer show(const std::string& text, const std::string& title, MessageIcon icon,
                               MessageButtons buttons = MessageButtons::Ok) = 0;
};

} // namespace tessel
