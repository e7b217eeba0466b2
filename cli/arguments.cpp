/*
 * Sorts a subcommand's words in one pass into positional words, valued options and flags, which
 * the lookups then read; an unknown option or a missing value throws UsageError.
 */
#include "cli/arguments.h"

namespace tessel::cli {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flags) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!word.starts_with("--")) {
            m_positional.push_back(word);
        } else if (valueOptions.contains(word)) {
            if (i + 1 >= words.size())
                throw UsageError(word + " needs a value");
            // The next word is taken as it stands, even one starting with "--": "--user --json"
            // gives "--user" the value "--json" and sets no flag.
            m_options.emplace_back(word, words[++i]);
        } else if (flags.contains(word)) {
            m_flags.insert(word);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
}

std::optional<std::string> Arguments::option(const std::string& name) const {
    // Searched from the back, so of an option given twice the last one wins.
    for (auto it = m_options.rbegin(); it != m_options.rend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return std::nullopt;
}

std::string Arguments::option(const std::string& name, const std::string& fallback) const {
    return option(name).value_or(fallback);
}

const std::string& Arguments::required(size_t index, const std::string& what) const {
    if (index >= m_positional.size())
        throw UsageError("missing " + what);
    return m_positional[index];
}

} // namespace tessel::cli
