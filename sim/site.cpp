/*
 * Answers one web request from a box's state. RespondTo first ends a scan that is due, then checks
 * the credentials, and only then chooses a page by method and path, the first match winning.
 * Commands change the state in place, and nothing here locks it.
 */
#include "sim/site.h"

#include "sim/commands.h"
#include "sim/state_page.h"

namespace tessel::sim {
namespace {

constexpr std::string_view HtmlType = "text/html";

SiteReply Page(int status, std::string body) {
    SiteReply reply;
    reply.status = status;
    reply.contentType = HtmlType;
    reply.body = std::move(body);
    return reply;
}

} // namespace

SiteReply RespondTo(BoxState& state, const SiteRequest& request, const SiteBehaviour& behaviour,
                    SimClock::time_point now) {
    FinishScan(state, now);
    const AuthCheck auth = CheckBasicAuthorization(request.authorization, state.user, state.password);
    SiteReply reply;
    // Tested before method and path, so a request without valid credentials gets 401 even for an
    // unknown page and never runs a command.
    if (auth.outcome != AuthOutcome::Ok) {
        reply =
            Page(401, behaviour.unauthorizedWithoutHtml ? "" : "<HTML><BODY>401 Unauthorized</BODY></HTML>");
        reply.wwwAuthenticate = "Basic realm=\"Tessel\"";
    } else if (request.method != "GET" && request.method != "HEAD") {
        reply = Page(405, "<HTML><BODY>405 Method Not Allowed</BODY></HTML>");
    } else if (request.path == "/utility_use.htm") {
        reply = Page(200, RenderStatePage(state, now, behaviour.stateHtmlMarker, behaviour.statePadding));
    } else if (IsCgiProgram(request.path)) {
        // Copied before the command runs, as it edits the state itself. Setting the address the
        // box already has therefore reports no move.
        const std::string addressBefore = state.network.address;
        const std::vector<ServedShare> sharesBefore = ServedShares(state);
        const CommandOutcome outcome =
            RunCommand(state, request.path, request.rawQuery, now, behaviour.failEveryCommand);
        reply = Page(302, "");
        reply.location = outcome.location;
        if (state.network.address != addressBefore)
            reply.newAddress = state.network.address;
        reply.sharesChanged = ServedShares(state) != sharesBefore;
    } else if (request.path == "/" || request.path.ends_with(".htm")) {
        reply = Page(200, RenderPlainPage());
    } else {
        reply = Page(404, "<HTML><BODY>404 Not Found</BODY></HTML>");
    }
    // Set last, because each branch assigns a whole new reply.
    reply.auth = auth;
    return reply;
}

} // namespace tessel::sim
