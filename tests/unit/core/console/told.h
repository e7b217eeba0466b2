#pragma once

#include "core/console/refusal.h"

#include <optional>
#include <string>

namespace tessel {

// A refusal as one line, "title: text"; empty when the input was taken.
inline std::string Told(const std::optional<Refusal>& refusal) {
    return refusal ? refusal->title + ": " + refusal->text : "";
}

} // namespace tessel
