#include "net/state_page.h"

#include "platform/stop_scope.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace tessel {
namespace {

constexpr int PageTries = 8;
constexpr std::chrono::milliseconds PauseBeforeTry{20};

// First occurrence of `key` that is not the tail of a longer name.
size_t FindKeyAtNameStart(std::string_view page, std::string_view key) {
    for (size_t at = page.find(key); at != std::string_view::npos; at = page.find(key, at + 1)) {
        if (at == 0 || !IsNameCharacter(page[at - 1]))
            return at;
    }
    return std::string_view::npos;
}

constexpr std::string_view Closing = "\";";

// Whether the "; at `at` closes its line: followed by CR LF, by a lone LF or by the end of the page.
bool ClosesALine(std::string_view page, size_t at) {
    const std::string_view rest = page.substr(at + Closing.size());
    return rest.empty() || rest.starts_with("\r\n") || rest.starts_with('\n');
}

// Whether the quote at `at` starts a "; that closes its line.
bool StartsAClosing(std::string_view page, size_t at) {
    return at + 1 < page.size() && page[at + 1] == Closing[1] && ClosesALine(page, at);
}

// A value ends at the first "; closing its line.
size_t FindValueEnd(std::string_view page, size_t from) {
    for (size_t at = page.find(Closing, from); at != std::string_view::npos;
         at = page.find(Closing, at + 1)) {
        if (ClosesALine(page, at))
            return at;
    }
    return std::string_view::npos;
}

// The start of the run of name characters that ends at `end`.
size_t NameStart(std::string_view page, size_t end) {
    size_t start = end;
    while (start > 0 && IsNameCharacter(page[start - 1]))
        --start;
    return start;
}

// FNV-1a: a few instructions a byte, inline. The names of a page are short, so a stronger hash
// would cost more than the rare longer probe it saves. Its multiplications carry each byte only
// into higher bits; folding the upper half down spreads every byte over the low bits that pick
// a slot, so names that differ only in their last digits do not crowd together.
size_t NameHash(std::string_view name) {
    uint64_t hash = 14695981039346656037u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return static_cast<size_t>(hash ^ (hash >> 32));
}

// A line of a box's page, a key and its value, takes some 30 bytes; room for a key every 16 bytes
// spares a large page the copies of a growing list of keys.
constexpr size_t BytesPerKeyEstimate = 16;

// A box that answered but never finished, or a wait the user cancelled, is not asked again: the
// tries are for a box that has not answered yet.
bool EndsTheTries(Verdict verdict) {
    return verdict == Verdict::CutOff || verdict == Verdict::Cancelled;
}

} // namespace

bool PageWasRead(const HttpReply& reply) {
    return !reply.Body.empty() && reply.StatusCode == HttpStatusOk;
}

PageFetcher DevicePageFetcher() {
    return [](const DeviceCredentials& credentials, const std::string& path) {
        FetchLimits limits;
        limits.port = credentials.endpoint.port;
        return FetchDevicePage(credentials.endpoint.address, credentials.user, credentials.password, path,
                               limits);
    };
}

HttpReply FetchWithRetries(const DeviceCredentials& credentials, const std::string& path,
                           const PageFetcher& fetch, FirstTry firstTry) {
    HttpReply reply;
    for (int attempt = 0; attempt < PageTries; ++attempt) {
        if (attempt > 0 || firstTry == FirstTry::AfterPause)
            std::this_thread::sleep_for(PauseBeforeTry);
        if (StopRequested()) {
            reply = HttpReply{};
            reply.verdict = Verdict::Cancelled;
            break;
        }
        reply = fetch(credentials, path);
        if (!reply.Body.empty() || reply.StatusCode > 0 || EndsTheTries(reply.verdict))
            break;
    }
    return reply;
}

std::string ReadUtilityPage(const DeviceCredentials& credentials,
                            const std::function<void()>& reportConnectionFail, const PageFetcher& fetch) {
    HttpReply reply = FetchWithRetries(credentials, UtilityPagePath, fetch);
    if (!PageWasRead(reply) && reply.verdict != Verdict::Cancelled)
        reportConnectionFail();
    return std::move(reply.Body);
}

std::string ExtractQuotedValue(std::string_view page, std::string_view key) {
    const size_t keyAt = FindKeyAtNameStart(page, key);
    if (keyAt == std::string_view::npos)
        return {};
    const size_t valueStart = keyAt + key.size();
    const size_t valueEnd = FindValueEnd(page, valueStart);
    if (valueEnd == std::string_view::npos)
        return {};
    return std::string(page.substr(valueStart, valueEnd - valueStart));
}

// Each quote of the page is looked at once. A quote that starts a "; closing a line ends the value
// of every key since the last such quote; one after "=" starts the value of the name before it.
// Runs of name characters before different quotes never overlap, so the page is read a bounded
// number of times in all. Then each name's first key takes its slot, and every key notes which
// key is its name's first.
QuotedValues::QuotedValues(std::string_view page) : m_page(page) {
    m_keys.reserve(page.size() / BytesPerKeyEstimate);
    size_t open = 0;
    for (size_t quote = page.find('"'); quote != std::string_view::npos; quote = page.find('"', quote + 1)) {
        if (StartsAClosing(page, quote)) {
            for (; open < m_keys.size(); ++open)
                m_keys[open].end = quote;
        }
        if (quote == 0 || page[quote - 1] != '=')
            continue;
        const size_t nameEnd = quote - 1;
        const size_t nameStart = NameStart(page, nameEnd);
        if (nameStart != nameEnd)
            m_keys.push_back({page.substr(nameStart, nameEnd - nameStart), quote + 1});
    }
    // A table at most two thirds full keeps probes short and is small enough to stay in the cache,
    // where a large page's lookups spend their time.
    m_slots.assign(std::bit_ceil(m_keys.size() + m_keys.size() / 2 + 1), 0);
    for (size_t key = 0; key < m_keys.size(); ++key) {
        uint32_t& slot = m_slots[slotOf(m_keys[key].name)];
        if (slot == 0)
            slot = static_cast<uint32_t>(key + 1);
        m_keys[key].first = slot - 1;
    }
}

size_t QuotedValues::slotOf(std::string_view name) const {
    const size_t mask = m_slots.size() - 1;
    size_t slot = NameHash(name) & mask;
    while (m_slots[slot] != 0 && m_keys[m_slots[slot] - 1].name != name)
        slot = (slot + 1) & mask;
    return slot;
}

std::string QuotedValues::value(std::string_view name) const {
    return std::string(view(name));
}

std::string_view QuotedValues::view(std::string_view name) const {
    const size_t slot = m_slots[slotOf(name)];
    return slot == 0 ? std::string_view{} : valueOf(m_keys[slot - 1]);
}

std::vector<std::pair<std::string_view, std::string_view>> QuotedValues::lineKeys() const {
    std::vector<std::pair<std::string_view, std::string_view>> keys;
    keys.reserve(m_keys.size());
    for (const Key& key : m_keys) {
        const size_t at = static_cast<size_t>(key.name.data() - m_page.data());
        if (at == 0 || m_page[at - 1] == '\n')
            keys.emplace_back(key.name, valueOf(m_keys[key.first]));
    }
    return keys;
}

// The value of the key where it stands, empty while no "; closes it.
std::string_view QuotedValues::valueOf(const Key& key) const {
    if (key.end == std::string_view::npos)
        return {};
    return m_page.substr(key.start, key.end - key.start);
}

std::vector<std::string> OptionListValues(std::string_view list) {
    constexpr std::string_view EntryStart = "value=\"";
    constexpr std::string_view EntryEnd = "\">";
    std::vector<std::string> values;
    while (true) {
        const size_t start = list.find(EntryStart);
        if (start == std::string_view::npos)
            break;
        list.remove_prefix(start + EntryStart.size());
        const size_t end = list.find(EntryEnd);
        if (end == std::string_view::npos)
            break;
        values.emplace_back(list.substr(0, end));
        list.remove_prefix(end + EntryEnd.size());
    }
    return values;
}

} // namespace tessel
