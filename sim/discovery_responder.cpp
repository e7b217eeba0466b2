/*
 * Answers UDP discovery requests for several boxes with one socket and one thread. Bind must
 * succeed before Start, because Serve reads the socket that Bind stores. Serve waits for a request
 * or the stop signal, learns from the packet info which address was asked, and passes it to
 * Answer, which sends one reply per box concerned. The boxes are held as plain pointers and are
 * not freed here, so they must outlive the responder.
 */
#include "sim/discovery_responder.h"

#include "sim/bound_socket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessel::sim {
namespace {

std::string AddressText(in_addr address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Room for the one control message the socket asks for.
union PacketInfoControl {
    // The other member exists for its alignment: the CMSG macros treat the buffer as a cmsghdr,
    // and a bare char array could start at any address.
    char buffer[CMSG_SPACE(sizeof(in_pktinfo))];
    cmsghdr alignment;
};

} // namespace

DiscoveryResponder::DiscoveryResponder(std::vector<Box*> boxes, bool silent)
    : m_boxes(std::move(boxes)), m_silent(silent) {}

// The thread uses the members, so it must end before they are destroyed; destroying a joinable
// std::thread would also terminate the process.
DiscoveryResponder::~DiscoveryResponder() {
    Stop();
}

std::optional<std::string> DiscoveryResponder::Bind() {
    for (const Box* box : m_boxes) {
        // Each probe is scoped to its if statement, so it is gone before the socket on all
        // addresses is bound to the same port.
        if (BoundSocket probe = BindSocket(SOCK_DGRAM, box->Address(), DiscoveryPort); !probe.socket.Valid())
            return probe.error;
    }
    BoundSocket bound = BindSocket(SOCK_DGRAM, "0.0.0.0", DiscoveryPort);
    if (!bound.socket.Valid())
        return bound.error;
    // The destination of each request tells which box was asked; the source of each answer is
    // chosen per box.
    const int yes = 1;
    if (setsockopt(bound.socket.Get(), SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0 ||
        setsockopt(bound.socket.Get(), IPPROTO_IP, IP_PKTINFO, &yes, sizeof yes) != 0)
        return std::string("cannot set up the discovery socket: ") + std::strerror(errno);
    // Stored only once both options are set, so a failed Bind leaves m_socket untouched.
    m_socket = std::move(bound.socket);
    return std::nullopt;
}

void DiscoveryResponder::Start() {
    m_thread = std::thread([this] { Serve(); });
}

// A thread that was never started or is already joined is not joinable, so repeated calls do
// nothing.
void DiscoveryResponder::Stop() {
    if (!m_thread.joinable())
        return;
    m_stop.Signal();
    m_thread.join();
}

void DiscoveryResponder::Serve() {
    pollfd watched[] = {{m_stop.Fd(), POLLIN, 0}, {m_socket.Get(), POLLIN, 0}};
    while (true) {
        if (poll(watched, 2, -1) < 0 && errno != EINTR)
            return;
        // Checked before the socket so that waiting requests cannot delay a stop.
        if (watched[0].revents != 0)
            return;
        if (watched[1].revents == 0)
            continue;
        char datagram[2048];
        // Set up afresh for each datagram, since recvmsg overwrites the name and control lengths
        // with what it received.
        sockaddr_in requester{};
        PacketInfoControl control{};
        iovec data{datagram, sizeof datagram};
        msghdr message{};
        message.msg_name = &requester;
        message.msg_namelen = sizeof requester;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control.buffer;
        message.msg_controllen = sizeof control.buffer;
        const ssize_t size = recvmsg(m_socket.Get(), &message, 0);
        // The size is tested before it is cast to size_t. A silent responder still reads the
        // datagram; left in the queue, it would make poll return at once again and again.
        if (size < 0 || m_silent ||
            !IsDiscoveryRequest(std::string_view(datagram, static_cast<size_t>(size))))
            continue;
        const cmsghdr* info = CMSG_FIRSTHDR(&message);
        if (!info || info->cmsg_level != IPPROTO_IP || info->cmsg_type != IP_PKTINFO)
            continue;
        in_pktinfo packet{};
        // Copied out because the data behind a control header need not be aligned for in_pktinfo.
        std::memcpy(&packet, CMSG_DATA(info), sizeof packet);
        Answer(AddressText(packet.ipi_addr), requester);
    }
}

// An address that matches no box, such as a broadcast address, leaves askedOneBox false, and the
// boxes that are not silent all answer.
void DiscoveryResponder::Answer(const std::string& requestedAddress, const sockaddr_in& requester) const {
    const bool askedOneBox = std::any_of(m_boxes.begin(), m_boxes.end(),
                                         [&](const Box* box) { return box->Address() == requestedAddress; });
    const SimClock::time_point now = SimClock::now();
    for (const Box* box : m_boxes) {
        // Read once, so that the comparison and the source address below agree.
        const std::string address = box->Address();
        if ((askedOneBox && address != requestedAddress) || box->Silent(now))
            continue;
        std::string reply = EncodeDiscoveryReply(box->Identity());
        PacketInfoControl control{};
        iovec data{reply.data(), reply.size()};
        msghdr message{};
        // msg_name is not a pointer to const, but sendmsg only reads through it.
        message.msg_name = const_cast<sockaddr_in*>(&requester);
        message.msg_namelen = sizeof requester;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control.buffer;
        message.msg_controllen = sizeof control.buffer;
        cmsghdr* info = CMSG_FIRSTHDR(&message);
        info->cmsg_level = IPPROTO_IP;
        info->cmsg_type = IP_PKTINFO;
        info->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo source{};
        // ipi_spec_dst sets the source address of the datagram. The interface index stays 0, which
        // leaves the choice of interface to routing.
        inet_pton(AF_INET, address.c_str(), &source.ipi_spec_dst);
        std::memcpy(CMSG_DATA(info), &source, sizeof source);
        sendmsg(m_socket.Get(), &message, 0);
    }
}

} // namespace tessel::sim
