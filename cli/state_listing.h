#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::cli {

using StateEntries = std::vector<std::pair<std::string, std::string>>;

// Every key name of the state page, in page order: a line that starts with a word and `="`.
std::vector<std::string> StateKeys(std::string_view page);

// Whether the text has the form of a state page key (a word of letters, digits and '_'), so it can
// be asked for at all; whether the page has it, only the page tells.
bool IsStateKeyName(std::string_view key);

// The given keys that the page does not have, in their order.
std::vector<std::string> MissingKeys(std::string_view page, const std::vector<std::string>& keys);

// The values of the given keys (every key of the page when none is given). Values the windows
// show only as asterisks are masked unless showSecrets is set.
StateEntries ReadStateEntries(std::string_view page, const std::vector<std::string>& keys, bool showSecrets);

// The value with its secrets replaced by one asterisk per character.
std::string MaskSecrets(const std::string& key, const std::string& value);

} // namespace tessel::cli
