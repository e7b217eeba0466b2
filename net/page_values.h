#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel {

// The bytes the names of the page's keys are made of: letters, digits and '_'. A table, as a large
// page tests every byte of its names.
inline constexpr std::array<bool, 256> NameCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();

inline bool IsNameCharacter(char c) {
    return NameCharacters[static_cast<unsigned char>(c)];
}

// Every value of a page, found in one pass over it. A key is a name of letters, digits and '_'
// followed by =", where the name starts (so a longer name ending in the same letters is never
// taken for it); a name's value is that of its first key, up to the first "; that closes a line
// (followed by CR LF, a lone LF or the page's end), empty when the page lacks the name or no such
// "; follows. Reading every key of a large page this way takes time in proportion to the page,
// not to the page times its keys. The page must outlive the index.
class QuotedValues final {
  public:
    explicit QuotedValues(std::string_view page);

    std::string value(std::string_view name) const;
    // The same value where it stands in the page.
    std::string_view view(std::string_view name) const;
    // Each key that starts a line (at the page's start or after a line feed), in page order, with
    // what view gives for its name. Read in one walk over the keys, without a lookup for each.
    std::vector<std::pair<std::string_view, std::string_view>> lineKeys() const;

  private:
    // A key where it stands: its name and its value's place.
    struct Key {
        std::string_view name;
        size_t start = 0;
        size_t end = std::string_view::npos; // npos while no "; closing a line has followed
        uint32_t first = 0;                  // the position of its name's first key
    };
    // The slot that holds the name's first key, or the free slot where it would go.
    size_t slotOf(std::string_view name) const;
    std::string_view valueOf(const Key& key) const;

    std::string_view m_page;
    std::vector<Key> m_keys; // every place a key stands, in page order
    // Open addressing over m_keys: position + 1, 0 when free. A page of at most a few megabytes
    // has far fewer than 2^32 keys.
    std::vector<uint32_t> m_slots;
};

// The value of one key by QuotedValues' rules, `key` being its name followed by =". Empty when the
// key or the end of its value is missing, or `key` is no name followed by =". It indexes the whole
// page: a reader of several keys of one page builds one QuotedValues instead.
std::string ExtractQuotedValue(std::string_view page, std::string_view key);

// The entries of an HTML option list in their order: each is the text between value=" and the
// next "> after it. The walk ends at a value=" that has no "> after it.
std::vector<std::string> OptionListValues(std::string_view list);

} // namespace tessel
