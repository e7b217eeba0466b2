/*
 * Reads the box's disk texts into what is shown and decides which typed sleep times pass, leaving
 * the digit check to CheckTypedNumber and supplying only the range.
 */
#include "core/console/disk_rules.h"

namespace tessel {
namespace {

constexpr int DisabledSleepTime = 0;
constexpr int ShortestSleepTime = 5;
constexpr int LongestSleepTime = 60;

} // namespace

std::string ShownSleepTime(std::string_view boxValue) {
    const size_t end = boxValue.find("\";");
    // A value without the marker counts as empty too: 30"; gives "30", but a bare 30 gives "0".
    const std::string_view minutes =
        end == std::string_view::npos ? std::string_view() : boxValue.substr(0, end);
    return minutes.empty() ? "0" : std::string(minutes);
}

bool IsAcceptedSleepTime(int minutes) {
    return minutes == DisabledSleepTime || (minutes >= ShortestSleepTime && minutes <= LongestSleepTime);
}

std::optional<Refusal> CheckSleepTime(const std::string& typed) {
    return CheckTypedNumber(typed, IsAcceptedSleepTime, "Invalid Sleep Time", "Disk Tools");
}

std::vector<std::string> ScanReportLines(std::string_view report) {
    std::vector<std::string> lines;
    // Empty lines between line feeds are kept: "a\n\nb" gives "a", "" and "b", while "a\n" gives
    // only "a".
    for (size_t lineFeed = report.find('\n'); lineFeed != std::string_view::npos;
         lineFeed = report.find('\n')) {
        lines.emplace_back(report.substr(0, lineFeed));
        report.remove_prefix(lineFeed + 1);
    }
    if (!report.empty())
        lines.emplace_back(report);
    return lines;
}

} // namespace tessel
