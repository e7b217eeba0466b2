// The discovery datagram and the device list: what any neighbour on the LAN may send us.
#include "cli/json_text.h"
#include "core/discovery/datagram.h"
#include "core/discovery/device_list.h"
#include "fuzz/property.h"
#include "sim/box.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace tessel::fuzz {
namespace {

// The answer's layout: a 1, seven bytes we do not read, then three zero-padded text fields.
struct FieldLayout {
    // Counted from the start of the datagram, so the leading 1 and the seven unread bytes are
    // included.
    size_t offset;
    size_t width;
    // A pointer to member lets the checks loop over the fields: fields.*text picks diskName,
    // groupName or firmwareVersion.
    std::string DiscoveryReplyFields::*text;
};
// The fields touch without gaps: 8 + 16 = 24 and 24 + 16 = 40. The last ends at 40 + 30 = 70,
// which leaves two bytes of the 72-byte datagram outside them.
constexpr FieldLayout Layout[] = {
    {8, 16, &DiscoveryReplyFields::diskName},
    {24, 16, &DiscoveryReplyFields::groupName},
    {40, 30, &DiscoveryReplyFields::firmwareVersion},
};
// With so few senders repeats come quickly, which is what tests that a second answer from one
// address is not taken.
constexpr std::string_view Senders[] = {"10.0.0.5", "10.0.0.6", "192.168.1.20"};

bool SameFields(const DiscoveryReplyFields& a, const DiscoveryReplyFields& b) {
    return a.diskName == b.diskName && a.groupName == b.groupName && a.firmwareVersion == b.firmwareVersion;
}

// A field as the box means it: its text up to its width and its first zero byte.
std::string AsSent(const std::string& text, size_t width) {
    // A name that fills its width has no zero byte. The find then gives npos and the whole cut is
    // kept, so 20 letters in a 16-byte field come back as the first 16.
    const std::string cut = text.substr(0, width);
    return cut.substr(0, cut.find('\0'));
}

// Takes arbitrary bytes, so most of its rules apply once the parser has accepted them. The first
// one must come before the early return, as it relates acceptance to the request format.
void CheckParsed(std::string_view datagram) {
    const std::optional<DiscoveryReplyFields> fields = ParseDiscoveryReply(datagram);
    Require(!(fields && sim::IsDiscoveryRequest(datagram)),
            "a discovery request is never taken for an answer");
    if (!fields)
        return;
    // Require aborts on failure, so the offsets used below are known to lie inside the datagram.
    Require(datagram.size() == DiscoveryDatagramSize && datagram[0] == 1, "only a 72-byte answer is read");
    Require(!fields->firmwareVersion.empty(), "an answer has a firmware version");
    for (const FieldLayout& field : Layout) {
        const std::string& text = (*fields).*field.text;
        Require(text.size() <= field.width, "no field runs past its width");
        Require(datagram.substr(field.offset, text.size()) == text, "a field is the datagram's bytes");
        // The width is tested first: a full field has no terminator, and the byte after it belongs
        // to the next field. For a group name of 4 letters the zero must be at 24 + 4 = 28.
        Require(text.size() == field.width || datagram[field.offset + text.size()] == '\0',
                "a field ends at its first zero byte");
    }
    // Compares fields rather than datagrams, since the bytes outside the three fields and those
    // after a terminator may differ.
    const std::optional<DiscoveryReplyFields> again = ParseDiscoveryReply(EncodeDiscoveryReply(*fields));
    Require(again && SameFields(*again, *fields), "decode then encode gives the same fields");
}

// The opposite direction to CheckParsed: it starts from text that may be too long or hold zero
// bytes, and works out with AsSent what must survive the trip.
void CheckEncoded(const DiscoveryReplyFields& typed) {
    const std::string datagram = EncodeDiscoveryReply(typed);
    Require(datagram.size() == DiscoveryDatagramSize && datagram[0] == 1, "an answer is 72 bytes after a 1");
    DiscoveryReplyFields expected;
    for (const FieldLayout& field : Layout)
        expected.*field.text = AsSent(typed.*field.text, field.width);
    const std::optional<DiscoveryReplyFields> parsed = ParseDiscoveryReply(datagram);
    // The test uses the cut text, not the typed one: a version that starts with a zero byte is not
    // empty as typed but is empty once sent.
    if (expected.firmwareVersion.empty())
        Require(!parsed, "an answer without firmware is dropped");
    else
        Require(parsed && SameFields(*parsed, expected), "encode then decode gives the fields as sent");
}

// The list keeps the first valid answer of each sender, in the order they came.
void CheckDeviceList(FuzzedDataProvider& input) {
    // Runs a simple model beside the real list: expected is filled by the stated rule, and both
    // are compared after each datagram and once more at the end.
    DeviceList list;
    std::vector<DeviceRow> expected;
    // Choosing the sender uses up at least one byte, so the loop ends even when the datagrams are
    // empty.
    while (input.remaining_bytes() > 0) {
        const std::string sender(Senders[input.ConsumeIntegralInRange<size_t>(0, std::size(Senders) - 1)]);
        // Random sizes would rarely hit the one size that is read, so a coin toss picks it
        // directly. Otherwise sizes from 0 to 80 cover both sides of 72. Near the end of the data
        // the string may be shorter than asked for.
        const size_t size = input.ConsumeBool() ? DiscoveryDatagramSize : input.ConsumeIntegralInRange(0, 80);
        const std::string datagram = input.ConsumeBytesAsString(size);
        CheckParsed(datagram);
        const std::optional<DiscoveryReplyFields> fields = ParseDiscoveryReply(datagram);
        // Must be worked out before the row is added below, or each new sender would count as
        // already listed.
        const bool listed = std::any_of(expected.begin(), expected.end(),
                                        [&](const DeviceRow& row) { return row.address == sender; });
        const bool taken = fields && !listed;
        if (taken)
            expected.push_back({sender, *fields});
        Require((list.accept(datagram, sender) != nullptr) == taken,
                "a valid answer from a sender not listed yet is taken, nothing else");
    }
    Require(list.rows().size() == expected.size(), "one row per sender with a valid answer");
    for (size_t i = 0; i < expected.size(); ++i)
        Require(list.rows()[i].address == expected[i].address &&
                    SameFields(list.rows()[i].fields, expected[i].fields),
                "each row is its sender's first valid answer, in arrival order");
    // The names in the rows are raw bytes from the datagrams, so this also tests that the JSON
    // writer copes with quotes, control characters and invalid UTF-8.
    Require(ParsesAsJson(cli::DevicesJson(list.rows())), "the device list's JSON parses");
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel::fuzz;
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    // The same bytes serve twice, first as one datagram and then as a source of fields and a
    // sequence of answers, so a captured datagram works as a seed as it is.
    CheckParsed(whole);
    FuzzedDataProvider input(data, size);
    tessel::DiscoveryReplyFields typed;
    // The limit of 40 exceeds the widths of 16 and 30, so cutting is tested too.
    typed.diskName = input.ConsumeRandomLengthString(40);
    typed.groupName = input.ConsumeRandomLengthString(40);
    typed.firmwareVersion = input.ConsumeRandomLengthString(40);
    CheckEncoded(typed);
    CheckDeviceList(input);
    return 0;
}
