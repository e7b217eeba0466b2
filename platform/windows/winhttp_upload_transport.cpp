#include "platform/windows/winhttp_upload_transport.h"

#include "platform/stall_watch.h"
#include "platform/stop_scope.h"
#include "platform/tcp_recovery.h"
#include "platform/windows/winhttp_session.h"

#include <winsock2.h>

#include <vector>

namespace tessel {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = UploadResult::Outcome;
using namespace winhttp;

constexpr int ConnectTimeoutMs = int(OneLossRecovery.count());
constexpr long HttpFound = 302;
constexpr size_t PieceBytes = size_t{64} * 1024;
constexpr const wchar_t* UserAgent = L"Mozilla/3.0 (compatible; Indy Library)";

Outcome ByStatus(long status) {
    if (status == HttpFound)
        return Outcome::Redirected;
    if (status >= 200 && status < 300)
        return Outcome::Succeeded;
    return Outcome::OtherStatus;
}

// Why a WinHTTP call of the transfer failed. A box that aborts the connection resets it, which
// shows on sending or on waiting for the answer (as WinHTTP's connection error, or as the socket's
// own error where the system passes that on); one that took the whole body and closed without a
// word gave no answer.
Outcome FailureOf(DWORD error, const TransferWatch& watch, const UploadProgress& progress) {
    if (watch.cancelled() || StopRequested())
        return Outcome::Cancelled;
    if (watch.expired())
        return Outcome::Failed;
    if (error == ERROR_WINHTTP_CONNECTION_ERROR || error == WSAECONNRESET || error == WSAECONNABORTED)
        return Outcome::CutByBox;
    if (error == ERROR_WINHTTP_INVALID_SERVER_RESPONSE && progress.sent < progress.total)
        return Outcome::CutByBox;
    return Outcome::Failed;
}

// Hands `count` bytes to WinHTTP, which sends them before it returns.
bool WriteAll(HINTERNET request, const char* bytes, size_t count, UploadProgress& progress) {
    while (count > 0) {
        DWORD written = 0;
        if (!WinHttpWriteData(request, bytes, DWORD(count), &written) || written == 0)
            return false;
        progress.sent += written;
        bytes += written;
        count -= written;
    }
    return true;
}

} // namespace

UploadResult WinHttpUploadTransport::post(const UploadRequest& request, const THttpDataStream& body,
                                          UploadProgress& progress) {
    UploadResult result;
    progress.total = body.Size();
    progress.sent = 0;
    if (StopRequested()) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    const std::optional<HttpUrl> target = TargetOf(request.box.endpoint, request.path);
    // WinHTTP states a length of 32 bits; no firmware image comes near.
    if (!target || body.Size() > MAXDWORD)
        return result;
    const int stallMs = int(std::chrono::milliseconds(m_stall).count());
    const Handle session = OpenSession(UserAgent, ConnectTimeoutMs, stallMs, stallMs);
    if (!session)
        return result;
    const Handle connection(WinHttpConnect(session.get(), Widen(target->host).c_str(), target->port, 0));
    if (!connection)
        return result;
    HINTERNET handle = OpenRequest(connection.get(), L"POST", *target, L"HTTP/1.0");
    if (!handle)
        return result;
    // A box that stops taking the body or never answers ends the transfer after the stall time,
    // counted from the last piece that went out. Only the watch's thread asks it.
    StallWatch stall(m_stall, Clock::now());
    const TransferWatch watch(handle,
                              [&stall, &progress] { return stall.stalled(progress.sent, Clock::now()); });
    const std::wstring headers = BasicAuthorizationLine(request.box.user, request.box.password) +
                                 L"Referer: " + Widen(request.referer) +
                                 L"\r\nAccept: text/html, */*\r\nContent-Type: " +
                                 Widen(body.GetContentType()) + L"\r\n";
    if (!WinHttpSendRequest(handle, headers.c_str(), DWORD(-1), WINHTTP_NO_REQUEST_DATA, 0,
                            DWORD(body.Size()), 0)) {
        result.outcome = FailureOf(GetLastError(), watch, progress);
        return result;
    }
    DataStreamReader reader(body);
    std::vector<char> buffer(PieceBytes);
    while (true) {
        const DataStreamReader::Read read = reader.read(buffer.data(), buffer.size());
        if (read.status == DataStreamReader::Status::FileFailed) {
            // Half an image must never reach the box as if it were whole: closing the request
            // aborts the transfer.
            result.outcome = Outcome::FileFailed;
            return result;
        }
        if (read.status == DataStreamReader::Status::End)
            break;
        if (!WriteAll(handle, buffer.data(), read.bytes, progress)) {
            result.outcome = FailureOf(GetLastError(), watch, progress);
            return result;
        }
    }
    if (!WinHttpReceiveResponse(handle, nullptr)) {
        result.outcome = FailureOf(GetLastError(), watch, progress);
        return result;
    }
    result.status = StatusCode(handle);
    result.outcome = ByStatus(result.status);
    if (const std::optional<std::string> location = Location(handle))
        result.location = ResolveLocation(*target, *location);
    return result;
}

} // namespace tessel
