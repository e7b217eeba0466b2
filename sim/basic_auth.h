#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel::sim {

enum class AuthOutcome { Ok, Wrong, None };

struct AuthCheck {
    AuthOutcome outcome = AuthOutcome::None;
    std::string user; // as the client sent it, also when wrong
};

// Standard Base64 with padding; none for anything that is not.
std::optional<std::string> DecodeBase64(std::string_view text);

// Judges the value of an Authorization header (none when the request had no such header)
// against the box's credentials.
AuthCheck CheckBasicAuthorization(std::optional<std::string_view> header, std::string_view user,
                                  std::string_view password);

} // namespace tessel::sim
