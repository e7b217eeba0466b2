#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessel::cli {

class UsageError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A subcommand's arguments: flags ("--json"), options with a value ("--user NAME") and the
// positional words left over.
class Arguments final {
  public:
    // valueOptions names the options that take a value; every other "--x" is a flag.
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags);

    bool flag(const std::string& name) const { return m_flags.contains(name); }
    std::optional<std::string> option(const std::string& name) const;
    std::string option(const std::string& name, const std::string& fallback) const;
    const std::vector<std::string>& positional() const { return m_positional; }
    // The positional word at index, or a usage error naming what is missing.
    const std::string& required(size_t index, const std::string& what) const;

  private:
    std::set<std::string> m_flags;
    std::vector<std::pair<std::string, std::string>> m_options;
    std::vector<std::string> m_positional;
};

} // namespace tessel::cli
