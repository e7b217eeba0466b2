/*
 * Runs the boxes of one process from start to stop. The constructor builds a box and its disk
 * folder for each address, Bind opens the sockets, and Run starts the servers and then waits in
 * poll, so the calls must come in that order. A command that changes an address only queues a
 * move; the loop in Run picks it up and FollowMove replaces that box's listener. Boxes, disk
 * folders and listeners share one index, which the queued moves and callbacks carry.
 */
#include "sim/simulator.h"

#include "sim/box_disk.h"
#include "sim/hung_listener.h"
#include "sim/run_program.h"
#include "sim/web_server.h"

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace tessel::sim {
namespace {

// A folder of our own under TMPDIR (or /tmp), open to reading so that a file server acting as
// another user can reach the shares.
std::optional<std::string> MakePrivateDiskDir() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the final name over the six X in place, so
    // the pattern must be a writable string and is also the result.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessel-sim.XXXXXX";
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    // mkdtemp creates the folder with mode 0700, which would keep other users out.
    chmod(pattern.c_str(), 0755);
    return pattern;
}

} // namespace

// A disk failure can't be returned from here, so it is kept in m_diskError for Bind to report.
// Both options and log are held without a copy and must outlive the simulator.
Simulator::Simulator(const SimOptions& options, const BoxSetup& setup, RequestLogFile* log)
    : m_options(options), m_log(log) {
    std::string diskDir = options.diskDir;
    if (diskDir.empty()) {
        const std::optional<std::string> made = MakePrivateDiskDir();
        if (!made)
            m_diskError = std::string("cannot make a temporary disk folder: ") + std::strerror(errno);
        // Set only for a folder made here, so the destructor leaves a folder named in the options
        // alone.
        m_privateDiskDir = made.value_or("");
        diskDir = m_privateDiskDir;
    }
    std::vector<Box*> boxes;
    for (const auto& address : options.addresses) {
        BoxState state = FactoryState(setup, address);
        state.diskFolder = diskDir;
        state.diskFolder.append("/").append(address);
        // After the first failure no further disk is prepared and the first error text stays. The
        // boxes are still created, which keeps the indexes aligned.
        if (const auto folders = m_diskError ? std::nullopt : PrepareDisk(state.diskFolder, state.folders))
            state.folders = *folders;
        else if (!m_diskError)
            m_diskError = "cannot prepare the disk folder " + state.diskFolder;
        // Must come before the next line, which moves the state away.
        m_diskFolders.push_back(state.diskFolder);
        m_boxes.push_back(std::make_unique<Box>(std::move(state)));
        // The plain pointer stays valid while m_boxes grows, because each Box lives on the heap
        // behind its unique_ptr.
        boxes.push_back(m_boxes.back().get());
    }
    if (options.discovery)
        m_discovery = std::make_unique<DiscoveryResponder>(boxes, options.silent);
}

Simulator::~Simulator() {
    if (m_privateDiskDir.empty())
        return;
    // With an error_code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_privateDiskDir, ignored);
}

// One program run at a time, each with the box's shares as they are when it starts, so the last
// run always reports the latest shares.
void Simulator::ServeShares(size_t box) {
    if (m_options.shareChangeProgram.empty())
        return;
    const std::lock_guard lock(m_sharesMutex);
    // The disk folder keeps the name of the box's first address even after a move, while Address()
    // is asked anew on each run.
    if (auto error = RunProgram({m_options.shareChangeProgram, m_boxes[box]->Address(), m_diskFolders[box]},
                                ShareRecords(m_boxes[box]->Shares())))
        std::cerr << "tessel-sim: " << *error << std::endl;
}

std::unique_ptr<WebListener> Simulator::MakeListener(size_t box) {
    if (m_options.noAnswer)
        return std::make_unique<HungListener>(HangKind::Silent);
    if (m_options.drip)
        return std::make_unique<HungListener>(HangKind::Drip);
    if (m_options.endless)
        return std::make_unique<HungListener>(HangKind::Endless);
    // Filled by position: the order must match the fields of SiteBehaviour, where swapped bools
    // would still compile.
    const SiteBehaviour behaviour{m_options.failCommands, m_options.unauthorizedWithoutHtml,
                                  m_options.stateHtmlMarker, m_options.statePadding};
    const WebTransport transport{m_options.keepAlive, std::chrono::milliseconds(m_options.slowMs),
                                 m_options.refuseImages, m_options.maxImageBytes};
    return std::make_unique<BoxWebServer>(
        *m_boxes[box], behaviour, transport, m_log,
        [this, box](const std::string& oldAddress, const std::string& newAddress) {
            // Only queues the move, since FollowMove stops the very server that makes this call.
            // The signal follows the push, so a woken Run finds the entry.
            const std::lock_guard lock(m_movesMutex);
            m_moves.push_back({box, oldAddress, newAddress});
            m_movesPending.Signal();
        },
        [this, box] { ServeShares(box); });
}

std::optional<std::string> Simulator::Bind() {
    // Comes first so that no socket is opened when a disk is unusable.
    if (m_diskError)
        return m_diskError;
    for (size_t box = 0; m_options.web && box < m_boxes.size(); ++box) {
        m_listeners.push_back(MakeListener(box));
        if (auto error = m_listeners.back()->Bind(m_boxes[box]->Address()))
            return error;
    }
    if (m_discovery) {
        if (auto error = m_discovery->Bind())
            return error;
    }
    // Runs only once every bind has succeeded, so a failed start runs no share program and
    // announces nothing.
    for (size_t box = 0; box < m_boxes.size(); ++box) {
        ServeShares(box);
        Announce(m_boxes[box]->Address());
        std::cerr << "tessel-sim: " << m_boxes[box]->Address() << " keeps its folders in "
                  << m_diskFolders[box] << std::endl;
    }
    return std::nullopt;
}

void Simulator::Announce(const std::string& address) const {
    const std::string web = m_options.web ? (m_options.noAnswer || m_options.drip || m_options.endless
                                                 ? "web, never ending an answer"
                                                 : "web")
                                          : "";
    const std::string discovery =
        m_options.discovery ? (m_options.silent ? "discovery, silent" : "discovery") : "";
    // With web and silent discovery both on, the brackets hold "web, discovery, silent"; with one
    // of them off, no comma is left over.
    const std::string separator = !web.empty() && !discovery.empty() ? ", " : "";
    std::cerr << "tessel-sim: serving " << address << " (" << web << separator << discovery << ")"
              << std::endl;
}

void Simulator::Run(int stopFd) {
    for (const auto& listener : m_listeners)
        listener->Start();
    if (m_discovery)
        m_discovery->Start();
    while (true) {
        pollfd watched[] = {{stopFd, POLLIN, 0}, {m_movesPending.Fd(), POLLIN, 0}};
        // An interrupted poll goes on to the checks below, finds both revents still zero from this
        // round's fresh array and waits again.
        if (poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        // Any event counts, so a hang-up on stopFd also ends the loop. It is checked before the
        // moves, so a stop wins over moves still queued.
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents == 0)
            continue;
        // Drained before the queue is taken: the other way round, the signal of a move queued in
        // between would be lost and the move would wait for the next one.
        m_movesPending.Drain();
        std::deque<Move> moves;
        {
            const std::lock_guard lock(m_movesMutex);
            moves.swap(m_moves);
        }
        for (const Move& move : moves)
            FollowMove(move);
    }
    for (const auto& listener : m_listeners)
        listener->Stop();
    if (m_discovery)
        m_discovery->Stop();
}

// The answer to the command has gone out from the old address by the time the old server has
// stopped; only then may the address be taken away and the box come back on the new one.
void Simulator::FollowMove(const Move& move) {
    m_listeners[move.box]->Stop();
    if (!m_options.addressChangeProgram.empty()) {
        if (auto error = RunProgram({m_options.addressChangeProgram, move.oldAddress, move.newAddress}))
            std::cerr << "tessel-sim: " << *error << std::endl;
    }
    std::cerr << "tessel-sim: " << move.oldAddress << " moved to " << move.newAddress << std::endl;
    m_listeners[move.box] = MakeListener(move.box);
    // A listener that fails to bind stays in its slot unstarted, which keeps the indexes right for
    // later moves.
    if (auto error = m_listeners[move.box]->Bind(move.newAddress))
        std::cerr << "tessel-sim: " << *error << std::endl;
    else
        m_listeners[move.box]->Start();
    Announce(move.newAddress);
}

} // namespace tessel::sim
