#pragma once

#include <chrono>
#include <vector>

namespace tessel {

// A datagram lost on the way out or back hides a box from a search, so a search sends its request
// more than once. Three sends: at 5 % loss each way one exchange fails about one time in ten,
// three in a row about one in a thousand; at 10 % loss one in 150. The box answers every request
// it hears, and the list keeps the first answer of each address.
constexpr int RequestSends = 3;
// Apart by more than a burst of losses on Wi-Fi or power line lasts (tens of milliseconds), and
// all within the first second, so the list fills as quickly as before.
constexpr std::chrono::milliseconds RequestRepeatSpacing{500};
// A repeat is sent only while the search still waits this long after it for its answer: a box
// that answers at all answers within it, even behind a slow router or VPN.
constexpr std::chrono::milliseconds RepeatAnswerAllowance{1000};

// When a search that lasts `searchTime` sends its request, counted from its start: at once, then
// every RequestRepeatSpacing up to RequestSends times, as long as the answer still has its
// allowance. A search of no time at all sends once.
std::vector<std::chrono::milliseconds> RequestSendTimes(std::chrono::milliseconds searchTime);

} // namespace tessel
