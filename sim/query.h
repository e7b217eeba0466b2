#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::sim {

// Undoes the form encoding of a query value: "+" is a blank, "%XX" the byte XX. A "%" that is not
// followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text);

// The parameters of a raw query string, decoded, in the order received.
class QueryParameters final {
  public:
    static QueryParameters Parse(std::string_view rawQuery);

    // The first value given for the name (names are case-sensitive).
    std::optional<std::string> Value(std::string_view name) const;

  private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

} // namespace tessel::sim
