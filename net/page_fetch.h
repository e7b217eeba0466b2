#pragma once

#include "net/verdict.h"
#include "platform/device_web_port.h"
#include "platform/tcp_recovery.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// A box's answer, split at its HTML marker. StatusCode 0 means nothing usable came back; the
// verdict says what happened, also when the three fields say nothing (a 401 without a page).
struct HttpReply {
    std::string Header;
    std::string Body;
    int32_t StatusCode = 0;
    Verdict verdict = Verdict::NoAnswer;
};

// The bytes as received; completion is 1 when the request went out and the whole reply came,
// -1 otherwise: then the text is empty and the verdict says why (never reached, cut off by the
// box, its deadline or the size limit, or cancelled).
struct RawReply {
    std::string text;
    int completion = -1;
    Verdict verdict = Verdict::NoAnswer;
};

constexpr int32_t HttpStatusOk = 200;
constexpr int32_t HttpStatusUnauthorized = 401;

struct FetchLimits {
    // Long enough for a lost SYN to be sent again and answered.
    std::chrono::milliseconds connectTimeout{OneLossRecovery};
    // A box may keep the connection open after a reply that tells neither its length nor its end;
    // this long a silence counts as the end.
    std::chrono::milliseconds idleTimeout{5000};
    // A box that keeps sending a byte now and then is never silent for long; the whole reply
    // gets this long, and a reply not over by then is cut off: what came is no page.
    std::chrono::milliseconds deadline{10000};
    // A state page is a few kilobytes; a box that sends more than this without end is cut off.
    size_t maxReplyBytes = size_t{4} * 1024 * 1024;
    // Only tests change it: they serve canned replies on an ephemeral loopback port.
    uint16_t port = DeviceWebPort;
};

// One GET with Basic credentials over its own connection, closed again before returning. A reply
// that falls silent before the end its header announced (Content-Length, chunked framing) is cut
// off; one the box closes early is what it sent.
RawReply HttpGetWithBasicAuth(const std::string& host, const std::string& user, const std::string& password,
                              const std::string& path, const FetchLimits& limits = {});

// True once the received bytes hold a whole reply by its Content-Length or its chunked end, so a
// box that keeps the connection alive does not make us wait for the idle time-out.
bool ReplyIsComplete(std::string_view received);

// The header is everything before the first "<HTML>" (any case), the body the rest as sent; the
// status is the number after the first "HTTP/" and its following space, 1 when there is none.
// The verdict of a whole reply: a 401 refused the login, a 200 page was answered, anything else
// is another answer; a reply that did not come whole keeps the verdict of its receipt.
// The body takes over the raw text's buffer, so a reply given by value (moved) is not copied.
HttpReply SplitReply(RawReply raw);

HttpReply FetchDevicePage(const std::string& host, const std::string& user, const std::string& password,
                          const std::string& path, const FetchLimits& limits = {});

} // namespace tessel
