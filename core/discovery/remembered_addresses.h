#pragma once

#include "platform/user_folders.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Boxes found by their address (across a router, where no broadcast reaches) are offered again the
// next time an address is asked for. The list keeps the most recent first, each address once.
constexpr size_t RememberedAddressLimit = 20;

// The addresses of the file's text, one dotted address per line; anything else on a line (a
// hand-edited file, a file cut short) is left out, and the list is cut at the limit.
std::vector<std::string> ParseRememberedAddresses(std::string_view text);

// The list with the address first and its older entry gone, cut at the limit.
std::vector<std::string> WithAddressRemembered(std::vector<std::string> list, const std::string& address);

// The file's text for the list.
std::string FormatRememberedAddresses(const std::vector<std::string>& list);

// The file, "addresses" in the user's settings folder.
class RememberedAddresses final {
  public:
    explicit RememberedAddresses(std::filesystem::path file) : m_file(std::move(file)) {}
    // In the folder the environment names; a store that keeps nothing when it names none.
    static RememberedAddresses ForUser(const EnvironmentLookup& variable);

    // The remembered addresses; none when the file is missing or unreadable.
    std::vector<std::string> load() const;
    // Puts the address first and writes the file (through a temporary file, so a crash never
    // leaves half a list). Returns false when the file could not be written.
    bool remember(const std::string& address) const;

  private:
    std::filesystem::path m_file;
};

} // namespace tessel
