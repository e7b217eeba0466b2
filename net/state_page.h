#pragma once

#include "net/page_fetch.h"
#include "platform/box_endpoint.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel {

// How a page is fetched; tests put a scripted fake in its place.
using PageFetcher = std::function<HttpReply(const DeviceCredentials&, const std::string& path)>;

// FetchDevicePage on the box's endpoint with the default limits.
PageFetcher DevicePageFetcher();

constexpr const char* UtilityPagePath = "/utility_use.htm";

// Whether the first try waits the pause too. A read right after a command gives the box that
// pause to apply it; a read with nothing sent before it has nothing to wait for.
enum class FirstTry { AfterPause, AtOnce };

// Up to 8 tries, each after a 20 ms pause, until a body or a status comes back, the box cut its
// answer off or the wait was cancelled (then no further try is sent).
HttpReply FetchWithRetries(const DeviceCredentials& credentials, const std::string& path,
                           const PageFetcher& fetch, FirstTry firstTry = FirstTry::AfterPause);

// Whether a read gave the page: a 200 reply with a body. Everything else is "Connection Fail".
bool PageWasRead(const HttpReply& reply);

// The body of the state page, also an error page's. reportConnectionFail runs once when the page
// could not be read as a 200 page (not when the wait was cancelled); the caller tells the user.
std::string ReadUtilityPage(const DeviceCredentials& credentials,
                            const std::function<void()>& reportConnectionFail,
                            const PageFetcher& fetch = DevicePageFetcher());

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

// The value after `key` (its name followed by =") up to the "; that ends its line. The key must
// stand where a name starts, so a longer name ending in the same letters is never taken for it.
// Empty when the key or the end of its value is missing.
std::string ExtractQuotedValue(std::string_view page, std::string_view key);

// Every value of a page, found in one pass over it: value(name) is what ExtractQuotedValue gives
// for the name followed by =", for any name of letters, digits and '_' (the first place the name
// stands where a name starts, its value up to the "; that closes a line). Reading every key of a
// large page this way takes time in proportion to the page, not to the page times its keys. The
// page must outlive the index.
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

// The entries of an HTML option list in their order: each is the text between value=" and the
// next "> after it. The walk ends at a value=" that has no "> after it.
std::vector<std::string> OptionListValues(std::string_view list);

} // namespace tessel
