// tessel-sim: a simulated Tessel box on the addresses given, for tests and demos.
#include "sim/request_log_file.h"
#include "sim/sim_options.h"
#include "sim/simulator.h"
#include "tessel_version.h"

#include <sys/signalfd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

constexpr const char* PasswordVariable = "TESSEL_SIM_PASSWORD";

// A mistake in the command line, as `tessel` reports one (sysexits' EX_USAGE).
constexpr int UsageStatus = 64;

int Fail(const std::string& message) {
    std::cerr << "tessel-sim: " << message << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tessel::sim;
    const ParsedOptions parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "tessel-sim: " << parsed.error << "\n" << SimUsage;
        return UsageStatus;
    }
    const SimOptions& options = *parsed.options;
    if (options.help) {
        std::cout << SimUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "tessel-sim " << tessel::ProjectVersion << "\n";
        return 0;
    }

    // Blocked before any thread starts, so every thread inherits the mask and the signals are
    // only ever read from the descriptor.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A closed terminal: stop as on Ctrl-C, so the temporary folder goes too.
    sigaddset(&stopSignals, SIGHUP);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    const UniqueFd stopFd(signalfd(-1, &stopSignals, SFD_CLOEXEC));
    if (!stopFd.Valid())
        return Fail(std::string("cannot watch for signals: ") + std::strerror(errno));

    std::unique_ptr<RequestLogFile> log;
    if (!options.requestLog.empty()) {
        log = RequestLogFile::Open(options.requestLog);
        if (!log)
            return Fail("cannot open request log " + options.requestLog + ": " + std::strerror(errno));
    }

    const char* password = std::getenv(PasswordVariable);
    const BoxSetup setup{options.diskName,
                         options.groupName,
                         options.firmware,
                         options.user,
                         password ? password : "",
                         options.shares,
                         *options.folders,
                         std::chrono::seconds(options.rebootSeconds),
                         std::chrono::seconds(options.scanSeconds),
                         options.scanErrors,
                         options.failFirst,
                         options.failCommand};
    Simulator simulator(options, setup, log.get());
    if (auto error = simulator.Bind())
        return Fail(*error);
    if (!options.readyFile.empty()) {
        std::ofstream ready(options.readyFile, std::ios::trunc);
        ready << "ready\n";
        if (!ready.flush())
            return Fail("cannot write " + options.readyFile);
    }
    simulator.Run(stopFd.Get());
    return 0;
}
