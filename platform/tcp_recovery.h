#pragma once

#include <chrono>

namespace tessel {

// How long TCP needs to make up for one lost packet on the slowest link we design for: boxes
// behind routers, VPNs and Wi-Fi, 300 ms there and back.
//
// A lost SYN (or SYN-ACK) costs the most: the system sends the SYN again only when its first
// retransmission timer runs out, 1 s on Linux (RFC 6298) and 3 s in Windows' default settings
// (TcpInitialRTT), and the answer comes a round trip after that. A lost data segment costs its
// retransmission time-out, on Linux the smoothed round trip plus four times its variance (at least
// 200 ms): on a new 300 ms connection 300 + 4 * 150 = 900 ms, and then a round trip, 1.2 s in all.
// The larger, Windows' SYN, decides: 3 s + 300 ms, and 200 ms more for the jitter of such a link.
// Every connect and every wait for the next byte is at least this long, so that one lost packet
// costs time, not the try.
constexpr std::chrono::milliseconds SlowLinkRoundTrip{300};
constexpr std::chrono::milliseconds LongestFirstSynRetransmit{3000};
constexpr std::chrono::milliseconds SlowLinkJitter{200};
constexpr std::chrono::milliseconds OneLossRecovery =
    LongestFirstSynRetransmit + SlowLinkRoundTrip + SlowLinkJitter;

} // namespace tessel
