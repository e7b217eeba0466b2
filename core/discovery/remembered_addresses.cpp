#include "core/discovery/remembered_addresses.h"

#include "core/console/status_rules.h"
#include "platform/file_bytes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tessel {

std::vector<std::string> ParseRememberedAddresses(std::string_view text) {
    std::vector<std::string> list;
    while (!text.empty() && list.size() < RememberedAddressLimit) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first of two equal lines stays, which keeps the more recent position.
        if (IsDottedAddress(line) && std::find(list.begin(), list.end(), line) == list.end())
            list.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return list;
}

std::vector<std::string> WithAddressRemembered(std::vector<std::string> list, const std::string& address) {
    // Erasing before inserting turns A, B, C into C, A, B when C is remembered again, without
    // using up another place.
    list.erase(std::remove(list.begin(), list.end(), address), list.end());
    list.insert(list.begin(), address);
    if (list.size() > RememberedAddressLimit)
        list.resize(RememberedAddressLimit);
    return list;
}

std::string FormatRememberedAddresses(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& address : list)
        text += address + '\n';
    return text;
}

RememberedAddresses RememberedAddresses::ForUser(const EnvironmentLookup& variable) {
    const std::optional<std::filesystem::path> folder = UserSettingsFolder(variable);
    // The empty path marks a store without a file; load and remember both test for it.
    return RememberedAddresses(folder ? *folder / "addresses" : std::filesystem::path());
}

std::vector<std::string> RememberedAddresses::load() const {
    if (m_file.empty())
        return {};
    return ParseRememberedAddresses(ReadFileBytes(m_file).value_or(std::string()));
}

bool RememberedAddresses::remember(const std::string& address) const {
    if (m_file.empty() || !IsDottedAddress(address))
        return false;
    std::error_code error;
    // A failure here shows up below: without the folder the temporary file cannot be opened and
    // the flush fails.
    std::filesystem::create_directories(m_file.parent_path(), error);
    std::filesystem::path temporary = m_file;
    temporary += ".new";
    {
        // The inner block closes the stream before the rename, and load still reads the old file
        // meanwhile.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << FormatRememberedAddresses(WithAddressRemembered(load(), address));
        if (!file.flush())
            return false;
    }
    std::filesystem::rename(temporary, m_file, error);
    return !error;
}

} // namespace tessel
