#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tessel {

// The multipart body of the firmware upload, in the layout the box's upload handler reads: each
// part opens with the boundary line alone (no leading "--"), and the body ends with a "--" line
// followed by the boundary line. A file part refers to its file instead of holding a copy, so an
// image of any size goes out with the memory of one read buffer; the body's length is known
// before it is sent.
class THttpDataStream final {
  public:
    // The boundary made from the local time now.
    THttpDataStream();
    // The boundary made from the given moment.
    explicit THttpDataStream(std::chrono::system_clock::time_point made);

    // 25 hyphens and the local time of `made` as yyyymmddhhnnsszzz.
    static std::string MakeBoundary(std::chrono::system_clock::time_point made);

    enum class FileOutcome {
        Appended,
        CannotOpen, // missing, unreadable or not a regular file
        NameUnfit,  // a double quote, CR or LF would break the part's header line
    };

    void AppendField(const std::string& name, const std::string& value);
    // A file part naming `fileName` (the path, sent as it is) with the file's bytes as they are
    // when the body is read; the file's size is measured now.
    FileOutcome AppendFilePart(const std::string& name, const std::string& fileName,
                               const std::string& contentType);
    // A file part whose bytes are given here.
    void AppendStreamPart(const std::string& name, const std::string& fileName,
                          const std::string& contentType, const std::string& bytes);
    void AppendClosing();

    const std::string& GetContentType() const { return m_contentType; }
    // The length of the whole body.
    std::uint64_t Size() const { return m_size; }

    // A piece of the body: text held here, or the bytes of a file of a measured size.
    struct Piece {
        std::string bytes;
        std::string path; // a file piece when not empty
        std::uint64_t fileSize = 0;
    };
    const std::vector<Piece>& Pieces() const { return m_pieces; }

  private:
    void appendText(std::string text);
    std::string filePartHeader(const std::string& name, const std::string& fileName,
                               const std::string& contentType) const;

    std::string m_boundary;
    std::string m_contentType;
    std::vector<Piece> m_pieces;
    std::uint64_t m_size = 0;
};

// Reads a body from its start, the files of its file parts one after the other.
class DataStreamReader final {
  public:
    explicit DataStreamReader(const THttpDataStream& stream);

    enum class Status {
        Data,       // `bytes` bytes were read
        End,        // the whole body was read
        FileFailed, // a file could not be read whole, or its size changed since it was measured
    };
    struct Read {
        Status status = Status::End;
        size_t bytes = 0;
    };
    // Up to `capacity` bytes into `buffer`.
    Read read(char* buffer, size_t capacity);

  private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    Read readText(const THttpDataStream::Piece& piece, char* buffer, size_t capacity);
    Read readFile(const THttpDataStream::Piece& piece, char* buffer, size_t capacity);

    const THttpDataStream& m_stream;
    size_t m_piece = 0;
    std::uint64_t m_offset = 0; // within the current piece
    std::unique_ptr<std::FILE, CloseFile> m_file;
    bool m_failed = false;
};

} // namespace tessel
