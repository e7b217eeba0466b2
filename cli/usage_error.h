#pragma once

#include <stdexcept>

namespace tessel::cli {

// A command line that names a command but cannot be run as given; the exit status is 64.
class UsageError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace tessel::cli
