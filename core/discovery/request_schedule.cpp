#include "core/discovery/request_schedule.h"

namespace tessel {

std::vector<std::chrono::milliseconds> RequestSendTimes(std::chrono::milliseconds searchTime) {
    std::vector<std::chrono::milliseconds> times{std::chrono::milliseconds(0)};
    for (int send = 1; send < RequestSends; ++send) {
        const std::chrono::milliseconds at = RequestRepeatSpacing * send;
        if (at + RepeatAnswerAllowance > searchTime)
            break;
        times.push_back(at);
    }
    return times;
}

} // namespace tessel
