// A command's round trip in the console: from the start of the Status page's host-name "Set" to
// the page's controls filled from the box again (command GET, reachability probe, pause, state
// page), against the same GET and one state-page GET by libcurl, in turns on the same box, a new
// connection for each request on both sides. Prints one JSON object with the medians in
// milliseconds.
//
// usage: console_bench ADDRESS RUNS    (user admin; the password from TESSEL_SIM_PASSWORD)

#include "app/startup.h"
#include "bench/median.h"
#include "console/Menuform.h"
#include "console/status_page.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "net/command_sender.h"
#include "platform/curl_command_transport.h"
#include "platform/curl_upload_transport.h"
#include "platform/qt_text.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tessel::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* User = "admin";

// The console sends nothing to the LAN here; the device list's socket stays silent.
class SilentDiscoverySocket final : public DiscoverySocket {
  public:
    void broadcast(const QByteArray&) override {}
};

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// One GET the way a command goes out: Basic credentials, a Referer, redirects followed.
bool CurlGet(const std::string& url, const std::string& password, const std::string& referer) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, User);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_REFERER, referer.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    const bool done = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return done;
}

template <typename Work> double MillisecondsOf(Work work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Run(const std::string& address, int runs, const std::string& password) {
    testing::RecordingMessageBox messages;
    testing::FakeNetworkDrives drives;
    ScanTesselApp app(PlatformServices{.messages = messages, .drives = drives, .endProcess = [](int) {}},
                      std::make_unique<SilentDiscoverySocket>(), std::make_unique<CurlCommandTransport>(),
                      std::make_unique<CurlUploadTransport>());
    Login() = DeviceCredentials{BoxEndpoint{address}, User, password};
    TForm2& console = testing::ProgramWindowOf<TForm2>("Form2");
    testing::ControlOf<QTabWidget>(console, "PageControl1")->setCurrentIndex(int(StatusPageIndex));
    console.show();
    StatusPage& page = *testing::ControlOf<StatusPage>(console, "TabSheet1");
    QLineEdit* hostEdit = testing::ControlOf<QLineEdit>(page, "HostEdit");

    const BoxEndpoint box{address};
    std::vector<double> ours, theirs;
    int filled = 0;
    for (int run = 0; run < runs; ++run) {
        const DeviceCommand command = IdentityCommand(run % 2 ? "BENCH-A" : "BENCH-B", "WORKGROUP");
        hostEdit->setText(ToQString(run % 2 ? "BENCH-A" : "BENCH-B"));
        testing::ControlOf<QLineEdit>(page, "GroupEdit")->setText("WORKGROUP");
        ours.push_back(MillisecondsOf([&] { page.identBtnClick(); }));
        // The page shows what the box says now, so the command went through and was read back.
        filled += hostEdit->text() == (run % 2 ? "BENCH-A" : "BENCH-B") ? 1 : 0;
        theirs.push_back(MillisecondsOf([&] {
            CurlGet(CommandUrl(box, command), password, box.url("/id.htm"));
            CurlGet(box.url("/utility_use.htm"), password, "");
        }));
    }
    std::printf("{\"runs\": %d, \"filled_runs\": %d, \"set_ms\": %.2f, \"curl_ms\": %.2f, \"pause_ms\": %d, "
                "\"messages\": %zu}\n",
                runs, filled, Median(ours), Median(theirs), StandardCommandPauseMs, messages.shown().size());
    return filled == runs ? 0 : 1;
}

} // namespace
} // namespace tessel::bench

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: console_bench ADDRESS RUNS\n");
        return 64;
    }
    const char* password = std::getenv("TESSEL_SIM_PASSWORD");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return tessel::bench::Run(argv[1], std::stoi(argv[2]), password ? password : "");
}
