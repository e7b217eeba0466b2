#pragma once

#include "platform/box_endpoint.h"

#include <string>

namespace tessel {

// What the GET of one command brought back.
struct CommandReply {
    long status = 0;             // of the last reply; 0 when none came
    std::string headers;         // the header lines of every reply, the redirects included
    bool transferFailed = false; // the transfer ended in an error (refused, cut, timed out, ...)
    bool connected = true;       // a connection to the box was made, so the request went out
};

// The HTTP side of a command; tests put a scripted fake in its place.
class CommandTransport {
  public:
    virtual ~CommandTransport() = default;
    // A GET of pathAndQuery at the box with its Basic credentials and a Referer that follows the
    // box's redirects.
    virtual CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                             const std::string& referer) = 0;
    // Whether a connection to the box's web port opens within a second.
    virtual bool probe(const BoxEndpoint& box) = 0;
};

} // namespace tessel
