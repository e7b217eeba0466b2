// How long the device list takes from "Search for Remote Devices" to N rows, and what each answer
// costs the GUI thread, with the real UDP socket on the test LAN (one box namespace holding N
// addresses). Prints one JSON object.
//
// usage: discovery_bench BOXES RUNS

#include "app/startup.h"
#include "bench/median.h"
#include "discovery/Mainform.h"
#include "platform/curl_command_transport.h"
#include "platform/curl_upload_transport.h"
#include "platform/network_adapter.h"
#include "platform/udp_discovery_socket.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

namespace tessel::bench {
namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The real socket, with a stopwatch between it and the window: the window's handler runs inside
// the re-emitted signal, so the time spent there is the cost of one answer.
class TimedDiscoverySocket final : public DiscoverySocket {
    Q_OBJECT
  public:
    TimedDiscoverySocket() {
        connect(&m_socket, &DiscoverySocket::datagramReceived, this, &TimedDiscoverySocket::pass);
    }
    void broadcast(const QByteArray& datagram) override {
        m_sent = Clock::now();
        m_socket.broadcast(datagram);
    }
    void watch(const QTableWidget* rows) { m_rows = rows; }

    Clock::time_point sent() const { return m_sent; }
    // When each row was appended, and the GUI thread's CPU time its answer took, in row order.
    const std::vector<Clock::time_point>& rowTimes() const { return m_rowTimes; }
    const std::vector<double>& rowCpu() const { return m_rowCpu; }
    void reset() {
        m_rowTimes.clear();
        m_rowCpu.clear();
    }

  private:
    void pass(const QByteArray& datagram, const QString& sender) {
        const int rowsBefore = m_rows->rowCount();
        const double cpuBefore = ThreadCpuMicroseconds();
        emit datagramReceived(datagram, sender);
        const double cpu = ThreadCpuMicroseconds() - cpuBefore;
        if (m_rows->rowCount() > rowsBefore) {
            m_rowTimes.push_back(Clock::now());
            m_rowCpu.push_back(cpu);
        }
    }

    UdpDiscoverySocket m_socket;
    const QTableWidget* m_rows = nullptr;
    Clock::time_point m_sent;
    std::vector<Clock::time_point> m_rowTimes;
    std::vector<double> m_rowCpu;
};

double MeanOf(const std::vector<double>& values, size_t first, size_t last) {
    last = std::min(last, values.size());
    if (first >= last)
        return 0;
    return std::accumulate(values.begin() + long(first), values.begin() + long(last), 0.0) /
           double(last - first);
}

// Lets the event loop run until the condition holds or the time is up.
template <typename Condition> bool RunEventsUntil(Condition condition, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (!condition() && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

int Run(int boxes, int runs) {
    testing::RecordingMessageBox messages;
    testing::FakeNetworkDrives drives;
    auto socket = std::make_unique<TimedDiscoverySocket>();
    TimedDiscoverySocket& timed = *socket;
    ScanTesselApp app(
        PlatformServices{
            .messages = messages, .drives = drives, .adapters = NetworkAdapters, .endProcess = [](int) {}},
        std::move(socket), std::make_unique<CurlCommandTransport>(), std::make_unique<CurlUploadTransport>());
    app.start();
    TForm1& list = testing::ProgramWindowOf<TForm1>("Form1");
    QTableWidget* view = testing::ControlOf<QTableWidget>(list, "HDListView");
    timed.watch(view);

    std::vector<double> listedMs, spreadMs, cpuPerRow, cpuFirst50, cpuLast50;
    int complete = 0;
    for (int run = 0; run < runs; ++run) {
        timed.reset();
        testing::ControlOf<QPushButton>(list, "ScanBtn")->click();
        const bool all = RunEventsUntil([&] { return view->rowCount() >= boxes; }, std::chrono::seconds(10));
        // Late or repeated answers would show up here as extra rows.
        RunEventsUntil([] { return false; }, std::chrono::milliseconds(300));
        if (!all || view->rowCount() != boxes)
            continue;
        ++complete;
        const auto& times = timed.rowTimes();
        const auto& cpu = timed.rowCpu();
        listedMs.push_back(MillisecondsBetween(timed.sent(), times.back()));
        spreadMs.push_back(MillisecondsBetween(times.front(), times.back()));
        cpuPerRow.push_back(MeanOf(cpu, 0, cpu.size()));
        cpuFirst50.push_back(MeanOf(cpu, 0, 50));
        cpuLast50.push_back(MeanOf(cpu, cpu.size() - std::min<size_t>(50, cpu.size()), cpu.size()));
    }
    std::printf("{\"boxes\": %d, \"runs\": %d, \"complete_runs\": %d, \"listed_ms\": %.2f, "
                "\"first_to_last_ms\": %.2f, \"cpu_us_per_answer\": %.2f, \"cpu_us_first_50\": %.2f, "
                "\"cpu_us_last_50\": %.2f}\n",
                boxes, runs, complete, Median(listedMs), Median(spreadMs), Median(cpuPerRow),
                Median(cpuFirst50), Median(cpuLast50));
    return complete == runs ? 0 : 1;
}

} // namespace
} // namespace tessel::bench

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: discovery_bench BOXES RUNS\n");
        return 64;
    }
    // The search broadcasts: only ever inside the sandbox LAN, never on the machine's own network.
    if (!std::getenv("TESSEL_LAN_ID")) {
        std::fprintf(stderr,
                     "discovery_bench: run it on the test LAN (scripts/testlan.sh), as bench/run.sh does\n");
        return 69;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return tessel::bench::Run(std::stoi(argv[1]), std::stoi(argv[2]));
}

#include "discovery_bench.moc"
