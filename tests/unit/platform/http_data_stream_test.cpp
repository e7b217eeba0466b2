#include "platform/http_data_stream.h"
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace tessel {
namespace {

using namespace std::chrono;

// 12:34:56.789 on 6 July 2007, local time.
system_clock::time_point ExampleMoment() {
    std::tm local{};
    local.tm_year = 2007 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 6;
    local.tm_hour = 12;
    local.tm_min = 34;
    local.tm_sec = 56;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local)) + milliseconds(789);
}

const std::string ExampleBoundary = std::string(25, '-') + "20070706123456789";

struct BodyRead {
    std::string bytes;
    DataStreamReader::Status last = DataStreamReader::Status::Data;
};

// The whole body through the reader, `chunk` bytes at a time.
BodyRead ReadAll(const THttpDataStream& stream, size_t chunk) {
    DataStreamReader reader(stream);
    BodyRead body;
    std::string buffer(chunk, '\0');
    for (;;) {
        const DataStreamReader::Read read = reader.read(buffer.data(), chunk);
        body.last = read.status;
        if (read.status != DataStreamReader::Status::Data)
            return body;
        body.bytes.append(buffer, 0, read.bytes);
    }
}

class HttpDataStreamTest : public ::testing::Test {
  protected:
    HttpDataStreamTest() {
        // A folder of its own: a name another run already took is not created again.
        std::random_device random;
        do
            m_dir = std::filesystem::temp_directory_path() / ("tessel-stream-" + std::to_string(random()));
        while (!std::filesystem::create_directory(m_dir));
    }
    ~HttpDataStreamTest() override { std::filesystem::remove_all(m_dir); }

    // The file's path as UTF-8 text, as the program hands it on.
    std::string writeFile(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = m_dir / PathFromText(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return PathText(path);
    }

    std::filesystem::path m_dir;
};

TEST_F(HttpDataStreamTest, BoundaryIsHyphensAndTheLocalTimeToTheMillisecond) {
    EXPECT_EQ(THttpDataStream::MakeBoundary(ExampleMoment()), ExampleBoundary);
    // The box, as any peer, learns the boundary from the Content-Type alone.
    const std::string contentType = "multipart/form-data; boundary=" + ExampleBoundary;
    const THttpDataStream stream(ExampleMoment());
    EXPECT_EQ(stream.GetContentType(), contentType);
    EXPECT_EQ(stream.GetContentType().size(), 72u);
    // Made within the same millisecond, two bodies share their boundary.
    EXPECT_EQ(THttpDataStream(ExampleMoment() + microseconds(300)).GetContentType(), contentType);
    EXPECT_NE(THttpDataStream(ExampleMoment() + milliseconds(1)).GetContentType(), contentType);
}

TEST_F(HttpDataStreamTest, BytesOfEachLayout) {
    const std::string B = ExampleBoundary;
    const std::string header = B +
                               "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"C:\\fw.bin\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n";
    struct Case {
        const char* name;
        std::function<void(THttpDataStream&)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"closed at once", [](THttpDataStream&) {}, "--\r\n" + B + "\r\n"},
        {"empty value", [](THttpDataStream& s) { s.AppendField("a", ""); },
         B + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\r\n--\r\n" + B + "\r\n"},
        {"per cent sign verbatim", [](THttpDataStream& s) { s.AppendField("speed", "100%"); },
         B + "\r\nContent-Disposition: form-data; name=\"speed\"\r\n\r\n100%\r\n--\r\n" + B + "\r\n"},
        {"empty file part",
         [](THttpDataStream& s) { s.AppendStreamPart("f", "C:\\fw.bin", "application/octet-stream", ""); },
         header + "\r\n--\r\n" + B + "\r\n"},
        {"file part keeps bytes as they are",
         [](THttpDataStream& s) {
             s.AppendStreamPart("f", "C:\\fw.bin", "application/octet-stream", std::string("\0\r\n--", 5));
         },
         header + std::string("\0\r\n--", 5) + "\r\n--\r\n" + B + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THttpDataStream stream(ExampleMoment());
        c.build(stream);
        stream.AppendClosing();
        EXPECT_EQ(ReadAll(stream, 7).bytes, c.expected);
        EXPECT_EQ(stream.Size(), c.expected.size());
    }
    EXPECT_EQ(std::string("--\r\n" + B + "\r\n").size(), 48u);
}

// The firmware body: three lines a field, the file part, the closing.
TEST_F(HttpDataStreamTest, ExampleBodyLineByLineFromAFile) {
    const std::string path = writeFile("fw.bin", "ABC");
    THttpDataStream stream(ExampleMoment());
    stream.AppendField("redirect", "man_firm.htm");
    stream.AppendField("type", "file_upload");
    ASSERT_EQ(stream.AppendFilePart("filename", path, "application/octet-stream"),
              THttpDataStream::FileOutcome::Appended);
    stream.AppendClosing();
    const std::string lines[] = {ExampleBoundary,
                                 "Content-Disposition: form-data; name=\"redirect\"",
                                 "",
                                 "man_firm.htm",
                                 ExampleBoundary,
                                 "Content-Disposition: form-data; name=\"type\"",
                                 "",
                                 "file_upload",
                                 ExampleBoundary,
                                 "Content-Disposition: form-data; name=\"filename\"; filename=\"" + path +
                                     "\"",
                                 "Content-Type: application/octet-stream",
                                 "",
                                 "ABC",
                                 "--",
                                 ExampleBoundary};
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\r\n";
    const BodyRead body = ReadAll(stream, 5);
    EXPECT_EQ(body.last, DataStreamReader::Status::End);
    EXPECT_EQ(body.bytes, expected);
    EXPECT_EQ(stream.Size(), expected.size());
}

// A file streamed in any chunk size gives the body built with its bytes in memory; only the
// header text is held, never the file.
TEST_F(HttpDataStreamTest, StreamedFileEqualsTheBodyBuiltInMemory) {
    std::string image;
    for (int i = 0; i < 100000; ++i)
        image += char(i * 7919 % 251);
    const std::string path = writeFile("big.bin", image);
    THttpDataStream streamed(ExampleMoment());
    THttpDataStream inMemory(ExampleMoment());
    for (THttpDataStream* stream : {&streamed, &inMemory})
        stream->AppendField("type", "file_upload");
    ASSERT_EQ(streamed.AppendFilePart("filename", path, "application/octet-stream"),
              THttpDataStream::FileOutcome::Appended);
    inMemory.AppendStreamPart("filename", path, "application/octet-stream", image);
    streamed.AppendClosing();
    inMemory.AppendClosing();
    const std::string expected = ReadAll(inMemory, 4096).bytes;
    for (size_t chunk : {1u, 3u, 4096u, 65536u, 1000000u})
        EXPECT_EQ(ReadAll(streamed, chunk).bytes, expected) << chunk;
    EXPECT_EQ(streamed.Size(), expected.size());
    size_t held = 0;
    for (const THttpDataStream::Piece& piece : streamed.Pieces())
        held += piece.bytes.size();
    EXPECT_LT(held, 1000u);
}

// An image in a folder or under a name in any script is found and sent whole (on Windows the
// ANSI code page lacks most of these letters).
TEST_F(HttpDataStreamTest, StreamsAFileNamedInAnyScript) {
    const std::string path = writeFile("\xe3\x83\x95\xe3\x82\xa1\xe3\x83\xbc\xe3\x83\xa0 \xc5\x81\xc3\xb3"
                                       "d\xc5\xba.bin",
                                       "image bytes");
    THttpDataStream stream(ExampleMoment());
    ASSERT_EQ(stream.AppendFilePart("filename", path, "application/octet-stream"),
              THttpDataStream::FileOutcome::Appended);
    stream.AppendClosing();
    EXPECT_NE(ReadAll(stream, 4096).bytes.find("\r\n\r\nimage bytes\r\n"), std::string::npos);
}

TEST_F(HttpDataStreamTest, RefusesFilesThatCannotGoOut) {
    const std::string quote = writeFile("a\"b.bin", "x");
    const std::string cr = writeFile("a\rb.bin", "x");
    const std::string lf = writeFile("a\nb.bin", "x");
    const struct {
        std::string path;
        THttpDataStream::FileOutcome expected;
    } cases[] = {
        {(m_dir / "missing.bin").string(), THttpDataStream::FileOutcome::CannotOpen},
        {m_dir.string(), THttpDataStream::FileOutcome::CannotOpen},
        {quote, THttpDataStream::FileOutcome::NameUnfit},
        {cr, THttpDataStream::FileOutcome::NameUnfit},
        {lf, THttpDataStream::FileOutcome::NameUnfit},
    };
    for (const auto& c : cases) {
        THttpDataStream stream(ExampleMoment());
        EXPECT_EQ(stream.AppendFilePart("filename", c.path, "application/octet-stream"), c.expected)
            << c.path;
        EXPECT_TRUE(stream.Pieces().empty()) << "nothing is written for " << c.path;
    }
}

// The body must never go out with fewer or more image bytes than measured.
TEST_F(HttpDataStreamTest, AFileChangedAfterMeasuringFailsTheRead) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"vanished", [](const std::string& path) { std::remove(path.c_str()); }},
        {"shrank", [](const std::string& path) { std::ofstream(path, std::ios::binary) << "AB"; }},
        {"grew",
         [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "D"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile("fw.bin", "ABC");
        THttpDataStream stream(ExampleMoment());
        ASSERT_EQ(stream.AppendFilePart("filename", path, "application/octet-stream"),
                  THttpDataStream::FileOutcome::Appended);
        stream.AppendClosing();
        c.change(path);
        const BodyRead body = ReadAll(stream, 2);
        EXPECT_EQ(body.last, DataStreamReader::Status::FileFailed);
        EXPECT_LT(body.bytes.size(), stream.Size());
    }
}

} // namespace
} // namespace tessel
