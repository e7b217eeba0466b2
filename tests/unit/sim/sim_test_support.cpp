#include "sim_test_support.h"

namespace tessel::test {

BoxState SampleBox() {
    const BoxSetup setup{"NAS1",
                         "HOME",
                         "2.1.7",
                         "admin",
                         "secret",
                         {"PUBLIC", "Fotos M\xC3\xBCller"},
                         {"PUBLIC", "Fotos M\xC3\xBCller", "music"}};
    return FactoryState(setup, "10.0.0.5");
}

SimClock::time_point SampleNow() {
    using namespace std::chrono;
    return sys_days{2024y / January / 15} + 10h + 20min + 30s;
}

std::string ValueOf(const std::string& page, const std::string& key) {
    const std::string marker = key + "=\"";
    const size_t start = page.find(marker);
    if (start == std::string::npos)
        return "<missing>";
    const size_t end = page.find("\";\r\n", start + marker.size());
    if (end == std::string::npos)
        return "<unterminated>";
    return page.substr(start + marker.size(), end - start - marker.size());
}

} // namespace tessel::test
