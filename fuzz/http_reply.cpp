// A box's reply to a page read: where the header ends, whether it all came, and its verdict.
#include "fuzz/property.h"
#include "net/page_fetch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>

namespace tessel::fuzz {
namespace {

// The outcomes a receipt can be given here when the reply did not come whole. Answered is left out
// because SplitReply has to decide that from the page.
constexpr Verdict ReceiptVerdicts[] = {Verdict::NoAnswer, Verdict::CutOff, Verdict::Cancelled};

// Changes ASCII letters alone and keeps the length, so a position found in the result is valid in
// the original text. It also does not depend on the locale.
std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return upper;
}

// Works out the split independently and compares. The marker counts in any case, so "<html>" and
// "<HTML>" both end the header, and the marker itself belongs to the body.
void CheckSplit(const RawReply& raw) {
    const HttpReply reply = SplitReply(raw);
    const size_t marker = Upper(raw.text).find("<HTML>");
    if (marker == std::string::npos) {
        Require(reply.Header.empty() && reply.Body.empty() && reply.StatusCode == 0,
                "a reply without the marker gives no page");
    } else {
        Require(reply.Header + reply.Body == raw.text, "header plus body is what was received");
        Require(reply.Header.size() == marker, "the header ends at the first marker");
    }
    // Splitting may still give a header and body for a partial reply, but it must not replace the
    // reason the receipt recorded.
    if (raw.completion != 1)
        Require(reply.verdict == raw.verdict, "a reply that did not come whole keeps its receipt's verdict");
    // One direction only: an Answered verdict demands these conditions, while a reply that meets
    // them may still get another verdict.
    if (reply.verdict == Verdict::Answered)
        Require(raw.completion == 1 && reply.StatusCode == HttpStatusOk && !reply.Body.empty(),
                "only a whole 200 page is answered");
}

// Completion only ever depends on what came so far: more bytes never undo it.
void CheckCompletionGrows(std::string_view received, size_t cut) {
    // A reader that stops at the first complete prefix relies on this. If later bytes could undo
    // completion, the result would depend on how the network split the reply.
    if (ReplyIsComplete(received.substr(0, cut)))
        Require(ReplyIsComplete(received), "a complete reply stays complete as bytes follow");
}

// The framing line is the last header line, and the two line ends after it close the header, so a
// body can be appended directly.
std::string Header(std::string_view framing) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + std::string(framing) + "\r\n\r\n";
}

// A body framed by its length is complete with its last byte, not before.
void CheckLengthFraming(const std::string& body) {
    // Counts bytes: the body "abc" gives "Content-Length: 3", so the reply is complete with "c"
    // and not with "ab".
    const std::string head = Header("Content-Length: " + std::to_string(body.size()));
    Require(ReplyIsComplete(head + body), "a body of its stated length completes the reply");
    // An empty body has no last byte to leave out, and its reply is already complete after the
    // header.
    if (!body.empty())
        Require(!ReplyIsComplete(head + body.substr(0, body.size() - 1)),
                "a body short of its length is not complete");
}

// A chunked body is complete with the blank line after its last chunk, not before.
void CheckChunkedFraming(FuzzedDataProvider& input, const std::string& body) {
    // Builds the body from pieces of random size. "hello" split as 2 and 3 becomes "2", "he", "3",
    // "llo", "0" and a blank line, each ended by CR LF.
    std::string chunked;
    for (std::string_view rest = body; !rest.empty();) {
        // The lower bound of 1 keeps the loop moving and avoids a chunk of size 0, which would
        // mean the end of the body.
        const size_t size = input.ConsumeIntegralInRange<size_t>(1, rest.size());
        // Room for the 16 hex digits of a 64-bit size and the terminating zero.
        char hex[20];
        std::snprintf(hex, sizeof hex, "%zx", size);
        chunked += std::string(hex) + "\r\n" + std::string(rest.substr(0, size)) + "\r\n";
        rest.remove_prefix(size);
    }
    chunked += "0\r\n\r\n";
    const std::string head = Header("Transfer-Encoding: chunked");
    Require(ReplyIsComplete(head + chunked), "a whole chunked body completes the reply");
    // Leaves out just the final line feed, the closest a reply can come to its end without
    // reaching it.
    Require(!ReplyIsComplete(head + chunked.substr(0, chunked.size() - 1)),
            "a chunked body short of its end is not complete");
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel;
    using namespace tessel::fuzz;
    FuzzedDataProvider input(data, size);
    const bool whole = input.ConsumeBool();
    const Verdict receipt = input.PickValueInArray(ReceiptVerdicts);
    const size_t cut = input.ConsumeIntegral<uint16_t>();
    // Taken before the raw text, which uses up what remains. The body may hold any bytes, also
    // text that looks like a chunk header or a blank line.
    const std::string body = input.ConsumeRandomLengthString(size);
    RawReply raw;
    raw.text = input.ConsumeRemainingBytesAsString();
    raw.completion = whole ? 1 : -1;
    // A whole reply starts with NoAnswer, so an Answered verdict afterwards must have been set by
    // SplitReply.
    raw.verdict = whole ? Verdict::NoAnswer : receipt;
    CheckSplit(raw);
    // The cut can be as large as 65535, so it is limited to the text, where it means the whole
    // reply.
    CheckCompletionGrows(raw.text, std::min<size_t>(cut, raw.text.size()));
    CheckLengthFraming(body);
    // The first provider is empty by now, so the chunk sizes are drawn from the raw text. If that
    // is empty too, each draw gives the minimum and the body goes out in one-byte chunks.
    FuzzedDataProvider chunks(reinterpret_cast<const uint8_t*>(raw.text.data()), raw.text.size());
    CheckChunkedFraming(chunks, body);
    return 0;
}
