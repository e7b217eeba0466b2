/*
 * Replaces the network side of command sending in tests. Each get() is logged in sent and takes
 * its answer from replies, while probe() keeps logs of its own and answers from reachable. Tests
 * set the public fields beforehand and read the logs afterwards.
 */
#pragma once

#include "net/command_sender.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tessel::testing {

struct SentRequest {
    std::string url, user, password, referer;
    bool operator==(const SentRequest&) const = default;
};

// Answers every GET with the scripted replies in turn (the last one again when they run out).
class ScriptedTransport final : public CommandTransport {
  public:
    // get() calls front() unchecked, so a test that replaces this queue must leave at least one
    // reply in it.
    std::deque<CommandReply> replies{
        CommandReply{200, "HTTP/1.1 302 Found\r\nLocation: /id.htm\r\n", false, true}};
    bool reachable = true;
    std::vector<SentRequest> sent;
    std::vector<std::string> probes;
    std::vector<std::uint16_t> probedPorts;

    CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                     const std::string& referer) override {
        sent.push_back({box.endpoint.url(pathAndQuery), box.user, box.password, referer});
        CommandReply reply = replies.front();
        // With replies A and B the calls give A, B, B: the last one is never removed.
        if (replies.size() > 1)
            replies.pop_front();
        return reply;
    }
    bool probe(const BoxEndpoint& box) override {
        // A probe uses up no reply, and its address and port share one index in the two lists.
        probes.push_back(box.address);
        probedPorts.push_back(box.port);
        return reachable;
    }
};

// What a box answers to a command.
inline const CommandReply Redirected{
    200, "HTTP/1.1 302 Found\r\nLocation: /ftp.htm\r\n\r\nHTTP/1.1 200 OK\r\n", false, true};
// Has the same status 200 as Redirected; only the Location target tells the two apart.
inline const CommandReply RedirectedToFailure{
    200, "HTTP/1.1 302 Found\r\nLocation: /fail.htm\r\n\r\nHTTP/1.1 200 OK\r\n", false, true};
inline const CommandReply NoConnection{0, "", true, false};
inline const CommandReply CutWhileRedirected{302, "HTTP/1.1 302 Found\r\nLocation: /ftp.htm\r\n", true, true};
// Differs from NoConnection in the last field alone.
inline const CommandReply CutBeforeAnswer{0, "", true, true};
inline const CommandReply Unauthorized{401, "HTTP/1.1 401 Unauthorized\r\n", false, true};

} // namespace tessel::testing
