#include "cli/box_session.h"

#include "cli/box_listings.h"
#include "cli/command_registration.h"
#include "cli/json_text.h"
#include "cli/request_notes.h"
#include "cli/state_listing.h"
#include "cli/wait_notice.h"
#include "core/console/command_builders.h"
#include "net/page_read.h"

#include <algorithm>
#include <ostream>

namespace tessel::cli {

int ExitStatusOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Answered:
        return ExitStatus::Done;
    case Verdict::FailurePage:
    case Verdict::LoginRefused:
        return ExitStatus::Refused;
    case Verdict::OtherAnswer:
        return ExitStatus::InputRefused;
    case Verdict::NoAnswer:
    case Verdict::CutOff:
        return ExitStatus::Unreachable;
    case Verdict::Cancelled:
        return ExitStatus::TimedOut;
    case Verdict::Unconfirmed:
        return ExitStatus::Unconfirmed;
    }
    return ExitStatus::Internal;
}

const char* VerdictMessage(Verdict verdict) {
    switch (verdict) {
    case Verdict::Answered:
        return "done";
    case Verdict::FailurePage:
        return "the box answered with its failure page: the command was not taken";
    case Verdict::LoginRefused:
        return "login refused: check the user name and password";
    case Verdict::OtherAnswer:
        return "the box answered with an unexpected status";
    case Verdict::NoAnswer:
        return "no answer from the box";
    case Verdict::CutOff:
        return "the box's answer was cut off";
    case Verdict::Cancelled:
        return "the wait was cancelled";
    case Verdict::Unconfirmed:
        return "the command was sent, but no answer confirmed that the box took it; check the box before "
               "sending it again";
    }
    return "";
}

BoxSession::BoxSession(CommandEnvironment& environment, DeviceCredentials login, unsigned pageIndex,
                       std::vector<std::string> keysToShow, OutputForm form)
    : m_environment(environment), m_login(std::move(login)), m_pageIndex(pageIndex),
      m_keysToShow(std::move(keysToShow)), m_form(form), m_transport(environment) {
    CommandPauseMs = StandardCommandPauseMs;
}

std::optional<std::string> BoxSession::readPage() {
    // A box that is not there fails each try within a second, but the tries together take longer:
    // the line stands for the whole read.
    // A read with nothing sent before it has nothing to give the box time for.
    const FirstTry firstTry = m_sentSomething ? FirstTry::AfterPause : FirstTry::AtOnce;
    HttpReply reply = [&] {
        const WaitNotice notice(m_login.endpoint.address + ": state page", m_environment.errIsTerminal);
        return FetchWithRetries(m_login, UtilityPagePath, m_environment.fetchPage, firstTry);
    }();
    m_lastRead = reply.verdict;
    record(m_lastRead);
    if (m_lastRead != Verdict::Answered) {
        tell(m_lastRead);
        return std::nullopt;
    }
    return std::move(reply.Body);
}

std::optional<BoxState> BoxSession::readState() {
    const std::optional<std::string> page = readPage();
    if (!page)
        return std::nullopt;
    return ParseBoxState(*page);
}

int BoxSession::send(const DeviceCommand& command) {
    m_reloadAsked = m_searchAgain = m_failureShown = false;
    m_heldMessages.clear();
    m_sentSomething = true;
    m_transport.startCommand(m_login.endpoint.address + ": command " + command.page, command.tries);
    const CommandOutcome outcome = SendDeviceCommandTries(command, *this, m_transport);
    m_lastCommand = outcome.verdict;
    record(m_lastCommand);
    if (m_lastCommand != Verdict::Answered) {
        if (!m_failureShown)
            tell(m_lastCommand);
        return ExitStatusOf(m_lastCommand);
    }
    for (const std::string& message : m_heldMessages)
        Note(m_environment, message);
    if (m_searchAgain)
        Note(m_environment,
             "The box now asks a DHCP server for its address: find it again with `tessel discover`.");
    if (m_reloadAsked && !m_keysToShow.empty()) {
        const std::optional<std::string> page = readPage();
        if (!page)
            return ExitStatusOf(m_lastRead);
        showKeys(*page);
    }
    return ExitStatus::Done;
}

void BoxSession::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    const std::string line = title + ": " + text;
    if (icon != MessageIcon::Error) {
        m_heldMessages.push_back(line);
        return;
    }
    m_failureShown = true;
    m_environment.err << line << "\n";
}

namespace {

// How far a verdict is from done: a box that answered wrongly is nearer than one that did not answer.
int Severity(Verdict verdict) {
    switch (verdict) {
    case Verdict::Answered:
        return 0;
    case Verdict::OtherAnswer:
        return 1;
    case Verdict::FailurePage:
    case Verdict::LoginRefused:
        return 2;
    case Verdict::NoAnswer:
    case Verdict::CutOff:
        return 3;
    // Nearer to done than silence, but the box may now hold something nobody asked it to keep.
    case Verdict::Unconfirmed:
        return 4;
    case Verdict::Cancelled:
        return 5;
    }
    return 0;
}

} // namespace

void BoxSession::record(Verdict verdict) {
    // Strictly greater, so the first of two equally severe verdicts stays: OtherAnswer (1) gives
    // way to NoAnswer (3), but a later CutOff (also 3) does not replace it.
    if (Severity(verdict) > Severity(m_worst))
        m_worst = verdict;
}

void BoxSession::tell(Verdict verdict) const {
    if (verdict != Verdict::Answered)
        m_environment.err << m_login.endpoint.address << ": " << VerdictMessage(verdict) << "\n";
}

void BoxSession::showKeys(const std::string& page) const {
    m_environment.out << StateOutput(ReadStateEntries(page, m_keysToShow, false), m_form);
}

void BoxSession::WaitLineTransport::startCommand(std::string what, int tries) {
    m_what = std::move(what);
    m_tries = tries;
    // The transport lives as long as the session, so the count restarts here for each command;
    // otherwise a second command would go on from the first one's tries.
    m_sent = 0;
}

CommandReply BoxSession::WaitLineTransport::get(const DeviceCredentials& box, const std::string& pathAndQuery,
                                                const std::string& referer) {
    const WaitNotice notice(m_what + ", try " + std::to_string(++m_sent) + " of " + std::to_string(m_tries),
                            m_onTerminal);
    const RequestNote note(m_environment, "GET", box.endpoint, pathAndQuery);
    CommandReply reply = m_transport.get(box, pathAndQuery, referer);
    note.answered(reply.status);
    return reply;
}

bool BoxSession::WaitLineTransport::probe(const BoxEndpoint& box) {
    const WaitNotice notice(box.address + ": checking that the box still answers", m_onTerminal);
    return m_transport.probe(box);
}

int Unlisted(std::ostream& err, const char* what, const std::string& typed) {
    err << "no " << what << " \"" << typed << "\" on the box\n";
    return ExitStatus::InputRefused;
}

std::optional<ListedAccount> FindFtpAccount(BoxSession& session, const std::string& typed, int& status) {
    const std::optional<BoxState> box = session.readState();
    if (!box) {
        status = ExitStatusOf(session.lastRead());
        return std::nullopt;
    }
    const std::vector<FtpAccountRow> rows = FtpAccountRows(box->ftpAccountList);
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const FtpAccountRow& row : rows)
        names.push_back(row.name);
    const std::optional<std::string> name = MatchBoxName(names, typed);
    if (!name) {
        status = Unlisted(session.environment().err, "FTP account", typed);
        return std::nullopt;
    }
    const size_t index = size_t(std::find(names.begin(), names.end(), *name) - names.begin());
    return ListedAccount{rows[index], index, *box};
}

std::optional<BoxState> SelectFtpAccount(BoxSession& session, const FtpAccountRow& row, int& status) {
    status = session.send(SelectFtpAccountCommand(row.value));
    if (status != ExitStatus::Done)
        return std::nullopt;
    std::optional<BoxState> box = session.readState();
    if (!box) {
        status = ExitStatusOf(session.lastRead());
    } else if (box->ftpAccount != row.name) {
        session.environment().err << "the box did not select the account \""
                                  << WithInvalidBytesReplaced(row.name) << "\"\n";
        status = ExitStatus::Refused;
        box.reset();
    }
    return box;
}

} // namespace tessel::cli
