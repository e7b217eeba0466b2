#pragma once

#include "platform/message_box.h"

namespace tessel {

// Message boxes as real QMessageBox windows without a parent.
class QtMessageBox final : public MessageBoxService {
  public:
    MessageAnswer show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override;
};

} // namespace tessel
