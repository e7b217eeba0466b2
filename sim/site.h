#pragma once

#include "sim/basic_auth.h"
#include "sim/box_state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::sim {

// How the box misbehaves for tests, as far as page content is concerned.
struct SiteBehaviour {
    bool failEveryCommand = false;
    bool unauthorizedWithoutHtml = false;
    bool stateHtmlMarker = true;
    size_t statePadding = 0;
};

struct SiteRequest {
    std::string_view method;
    std::string_view path; // decoded, without the query
    std::string_view rawQuery;
    std::optional<std::string_view> authorization;
};

struct SiteReply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::string location;        // for 302
    std::string wwwAuthenticate; // for 401
    AuthCheck auth;
    // Set when a command has given the box a new address; the box answers this request from
    // the old one and moves afterwards.
    std::optional<std::string> newAddress;
    // Set when a command changed what the box serves over SMB: its shares, their folders or
    // passwords.
    bool sharesChanged = false;
};

// The box's web site: authentication on every path, the state page, the CGI commands and a small
// page for every other ".htm" name. A disk scan whose time is up finishes before anything else.
SiteReply RespondTo(BoxState& state, const SiteRequest& request, const SiteBehaviour& behaviour,
                    SimClock::time_point now);

} // namespace tessel::sim
