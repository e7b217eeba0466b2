#include "net/state_page.h"

#include "net/stop_scope.h"

#include <bit>
#include <chrono>
#include <functional>
#include <thread>

namespace tessel {
namespace {

constexpr int PageTries = 8;
constexpr std::chrono::milliseconds PauseBeforeTry{20};

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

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
        return FetchDevicePage(credentials.address, credentials.user, credentials.password, path);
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
// number of times in all. Then each name's first key takes its slot.
QuotedValues::QuotedValues(std::string_view page) : m_page(page) {
    size_t open = 0;
    for (size_t quote = page.find('"'); quote != std::string_view::npos; quote = page.find('"', quote + 1)) {
        if (page.compare(quote, Closing.size(), Closing) == 0 && ClosesALine(page, quote)) {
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
    m_slots.assign(std::bit_ceil(2 * m_keys.size() + 1), 0);
    for (size_t key = 0; key < m_keys.size(); ++key) {
        size_t& slot = m_slots[slotOf(m_keys[key].name)];
        if (slot == 0)
            slot = key + 1;
    }
}

size_t QuotedValues::slotOf(std::string_view name) const {
    const size_t mask = m_slots.size() - 1;
    size_t slot = std::hash<std::string_view>{}(name)&mask;
    while (m_slots[slot] != 0 && m_keys[m_slots[slot] - 1].name != name)
        slot = (slot + 1) & mask;
    return slot;
}

std::string QuotedValues::value(std::string_view name) const {
    return std::string(view(name));
}

std::string_view QuotedValues::view(std::string_view name) const {
    const size_t slot = m_slots[slotOf(name)];
    if (slot == 0 || m_keys[slot - 1].end == std::string_view::npos)
        return {};
    const Key& key = m_keys[slot - 1];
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
