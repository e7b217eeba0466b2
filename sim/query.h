#pragma once

#include "net/url_encode.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::sim {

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
