#include "platform/http_data_stream.h"

#include "platform/file_status.h"
#include "platform/local_time.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace tessel {
namespace {

constexpr const char* Crlf = "\r\n";
constexpr size_t BoundaryHyphens = 25;

// Keeps the last two decimal digits and pads with a zero: 2024 gives "24" and 7 gives "07".
std::string TwoDigits(int value) {
    return std::string{char('0' + value / 10 % 10), char('0' + value % 10)};
}

std::string Disposition(const std::string& name) {
    return "Content-Disposition: form-data; name=\"" + name + "\"";
}

bool FitsHeaderLine(const std::string& text) {
    return text.find_first_of("\"\r\n") == std::string::npos;
}

} // namespace

THttpDataStream::THttpDataStream() : THttpDataStream(std::chrono::system_clock::now()) {}

// m_contentType is built from m_boundary, so m_boundary must stay declared before it in the class.
THttpDataStream::THttpDataStream(std::chrono::system_clock::time_point made)
    : m_boundary(MakeBoundary(made)), m_contentType("multipart/form-data; boundary=" + m_boundary) {}

std::string THttpDataStream::MakeBoundary(std::chrono::system_clock::time_point made) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(made);
    const std::tm local = LocalTime(seconds);
    const auto sinceSecond = made - std::chrono::system_clock::from_time_t(seconds);
    const int milliseconds = int(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
    const int year = local.tm_year + 1900;
    // The year goes out as two halves and the milliseconds as one digit plus two: 2024 gives "20"
    // and "24", 47 ms gives "0" and "47". 14:07:09.047 on 5 March 2024 thus ends the boundary with
    // 20240305140709047.
    return std::string(BoundaryHyphens, '-') + TwoDigits(year / 100) + TwoDigits(year) +
           TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) + TwoDigits(local.tm_hour) +
           TwoDigits(local.tm_min) + TwoDigits(local.tm_sec) + char('0' + milliseconds / 100) +
           TwoDigits(milliseconds);
}

void THttpDataStream::AppendField(const std::string& name, const std::string& value) {
    appendText(m_boundary + Crlf + Disposition(name) + Crlf + Crlf + value + Crlf);
}

THttpDataStream::FileOutcome THttpDataStream::AppendFilePart(const std::string& name,
                                                             const std::string& fileName,
                                                             const std::string& contentType) {
    if (!FitsHeaderLine(fileName))
        return FileOutcome::NameUnfit;
    // Opened once here so a file that cannot be read is told before anything is sent.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(fileName), std::fclose);
    const std::optional<std::uint64_t> size = RegularFileSize(file.get());
    if (!size)
        return FileOutcome::CannotOpen;
    appendText(filePartHeader(name, fileName, contentType));
    m_pieces.push_back(Piece{{}, fileName, *size});
    m_size += *size;
    appendText(Crlf);
    return FileOutcome::Appended;
}

void THttpDataStream::AppendStreamPart(const std::string& name, const std::string& fileName,
                                       const std::string& contentType, const std::string& bytes) {
    appendText(filePartHeader(name, fileName, contentType) + bytes + Crlf);
}

void THttpDataStream::AppendClosing() {
    appendText(std::string("--") + Crlf + m_boundary + Crlf);
}

void THttpDataStream::appendText(std::string text) {
    // Counted before the text is moved from below.
    m_size += text.size();
    // An empty path marks a text piece. After a file piece new text starts a piece of its own,
    // which keeps the order of the body.
    if (!m_pieces.empty() && m_pieces.back().path.empty())
        m_pieces.back().bytes += text;
    else
        m_pieces.push_back(Piece{std::move(text), {}, 0});
}

std::string THttpDataStream::filePartHeader(const std::string& name, const std::string& fileName,
                                            const std::string& contentType) const {
    return m_boundary + Crlf + Disposition(name) + "; filename=\"" + fileName + "\"" + Crlf +
           "Content-Type: " + contentType + Crlf + Crlf;
}

DataStreamReader::DataStreamReader(const THttpDataStream& stream) : m_stream(stream) {}

// One call returns bytes from a single piece, so it may give fewer than `capacity` before the end.
// A helper's zero count means that its piece is finished and moves the loop on; `capacity` must
// therefore be above zero, or unread text would be passed over.
DataStreamReader::Read DataStreamReader::read(char* buffer, size_t capacity) {
    const auto& pieces = m_stream.Pieces();
    while (!m_failed && m_piece < pieces.size()) {
        const THttpDataStream::Piece& piece = pieces[m_piece];
        const Read read =
            piece.path.empty() ? readText(piece, buffer, capacity) : readFile(piece, buffer, capacity);
        if (read.status == Status::FileFailed) {
            // A failure is final: later calls skip the loop and report FileFailed again.
            m_failed = true;
            return read;
        }
        if (read.bytes > 0)
            return read;
        ++m_piece;
        m_offset = 0;
    }
    return {m_failed ? Status::FileFailed : Status::End, 0};
}

DataStreamReader::Read DataStreamReader::readText(const THttpDataStream::Piece& piece, char* buffer,
                                                  size_t capacity) {
    const size_t count = std::min(capacity, size_t(piece.bytes.size() - m_offset));
    std::copy_n(piece.bytes.data() + m_offset, count, buffer);
    m_offset += count;
    return {Status::Data, count};
}

// Bytes of the file piece from the current offset; none once the measured size was read and the
// file ends there.
DataStreamReader::Read DataStreamReader::readFile(const THttpDataStream::Piece& piece, char* buffer,
                                                  size_t capacity) {
    if (!m_file) {
        m_file.reset(OpenForReading(piece.path));
        if (!m_file)
            return {Status::FileFailed, 0};
    }
    const std::uint64_t left = piece.fileSize - m_offset;
    if (left == 0) {
        // A file that grew since it was measured would go out cut short.
        char extra = 0;
        const bool grew = std::fread(&extra, 1, 1, m_file.get()) != 0 || std::ferror(m_file.get());
        m_file.reset();
        return {grew ? Status::FileFailed : Status::Data, 0};
    }
    const size_t count = std::fread(buffer, 1, size_t(std::min<std::uint64_t>(capacity, left)), m_file.get());
    if (count == 0)
        return {Status::FileFailed, 0}; // a read error, or the file shrank
    m_offset += count;
    return {Status::Data, count};
}

} // namespace tessel
