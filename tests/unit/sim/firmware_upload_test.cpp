/*
 * Feeds the upload reader multipart bodies and checks what comes out: a received image with its
 * file name, size and SHA-256, or nothing. ConsoleBody makes a good body with the client's own
 * stream, so both ends of the upload are held to one format. Receive takes the boundary from the
 * content type, feeds the body in pieces of a chosen size and asks for the result at the end.
 * Refused bodies are the good one with a single spot changed, one with an overlong file name, or
 * one written by hand.
 */
#include "sim/firmware_upload.h"

#include "platform/http_data_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tessel::sim {
namespace {

// The SHA-256 of "abc" (FIPS 180-2, appendix B.1).
constexpr const char* AbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

struct Body {
    std::string contentType;
    std::string bytes;
};

// The body the console sends, made by the client's own stream.
Body ConsoleBody(const std::string& image, const std::string& fileName = "/home/u/fw.bin") {
    THttpDataStream stream;
    stream.AppendField("redirect", "man_firm.htm");
    stream.AppendField("failure", "fail.htm");
    stream.AppendField("type", "file_upload");
    stream.AppendStreamPart("filename", fileName, "application/octet-stream", image);
    stream.AppendClosing();
    // The size is known before reading. The loop moves on by the count that came back, so short
    // reads still fill the buffer without gaps.
    std::string bytes(stream.Size(), '\0');
    DataStreamReader reader(stream);
    size_t at = 0;
    while (at < bytes.size())
        at += reader.read(bytes.data() + at, bytes.size() - at).bytes;
    return {stream.GetContentType(), bytes};
}

// Nothing comes back for two reasons that a caller can't tell apart: the content type has no
// acceptable boundary, or finish() refuses the body. A chunk must be above zero, or the loop would
// not move on.
std::optional<ReceivedImage> Receive(const Body& body, size_t chunk) {
    const std::optional<std::string> boundary = FirmwareUploadReader::BoundaryOf(body.contentType);
    if (!boundary)
        return std::nullopt;
    FirmwareUploadReader reader(*boundary);
    for (size_t at = 0; at < body.bytes.size(); at += chunk)
        reader.feed(std::string_view(body.bytes).substr(at, chunk));
    return reader.finish();
}

// Changes the first occurrence alone. A text that does not occur makes replace() throw
// std::out_of_range, so a case can't pass by accident with an unchanged body.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(FirmwareUploadReader, TakesTheConsolesBodyInAnyChunks) {
    const Body body = ConsoleBody("abc");
    for (size_t chunk : {1u, 2u, 49u, 50u, 51u, 4096u}) {
        const std::optional<ReceivedImage> image = Receive(body, chunk);
        ASSERT_TRUE(image) << chunk;
        EXPECT_EQ(image->fileName, "/home/u/fw.bin");
        EXPECT_EQ(image->size, 3u);
        EXPECT_EQ(image->sha256, AbcSha256);
    }
    const std::optional<ReceivedImage> empty = Receive(ConsoleBody(""), 7);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size, 0u);
}

// What the reader made of a body, to compare two readings; a long file name by its length and hash.
std::string Outcome(const std::optional<ReceivedImage>& image) {
    if (!image)
        return "refused";
    const std::string name = std::to_string(image->fileName.size()) + ":" +
                             std::to_string(std::hash<std::string>{}(image->fileName));
    return name + " " + std::to_string(image->size) + " " + image->sha256;
}

// The head is read as it arrives: fed whole, byte by byte or in odd pieces, the reader comes to the
// same end, with short and long file names, the header's end split anywhere, and heads it refuses.
TEST(FirmwareUploadReader, ReadsTheHeadAlikeInAnyPieces) {
    const Body good = ConsoleBody("abc");
    // The two long names bracket the head's limit: 8 + 60000 + 4 = 60012 characters are taken, 8 +
    // 70000 = 70008 are refused.
    const struct {
        const char* name;
        Body body;
        bool taken;
    } cases[] = {
        {"a short file name", good, true},
        {"a long file name", ConsoleBody("abc", "/home/u/" + std::string(60000, 'n') + ".bin"), true},
        {"a file name past the head's limit", ConsoleBody("abc", "/home/u/" + std::string(70000, 'n')),
         false},
        {"a wrong field late in the head",
         Body{good.contentType, Replace(good.bytes, "name=\"filename\"", "name=\"filenamx\"")}, false},
        {"a header end that is not the box's",
         Body{good.contentType, Replace(good.bytes, "octet-stream\r\n\r\n", "octet-stream\r\n \r\n")}, false},
    };
    for (const auto& [name, body, taken] : cases) {
        // One feed with the whole body gives the reference. It is checked against the expected
        // verdict first, since two equal readings could both be wrong.
        const std::string whole = Outcome(Receive(body, body.bytes.size()));
        EXPECT_EQ(whole != "refused", taken) << name;
        for (const size_t piece : {1u, 3u, 7u, 13u, 4097u})
            EXPECT_EQ(Outcome(Receive(body, piece)), whole) << name << ", pieces of " << piece;
    }
}

TEST(FirmwareUploadReader, RefusesEveryOtherLayout) {
    const Body good = ConsoleBody("abc");
    const std::string boundary = *FirmwareUploadReader::BoundaryOf(good.contentType);
    const struct {
        const char* name;
        // Called in the loop below; the lambdas hold good and boundary by reference, and both
        // outlive that loop.
        std::function<Body()> make;
    } cases[] = {
        {"the common leading hyphens",
         [&] {
             return Body{good.contentType, Replace(good.bytes, boundary, "--" + boundary)};
         }},
        {"the common closing line",
         [&] {
             // In the console's body the closing hyphens stand on a line of their own before the
             // last boundary, where the common form wraps them around it.
             return Body{good.contentType, Replace(good.bytes, "\r\n--\r\n" + boundary + "\r\n",
                                                   "\r\n--" + boundary + "--\r\n")};
         }},
        {"no failure field",
         [&] {
             return Body{good.contentType, Replace(good.bytes, "name=\"failure\"", "name=\"other\"")};
         }},
        {"another content type",
         [&] {
             return Body{good.contentType, Replace(good.bytes, "application/octet-stream", "text/plain")};
         }},
        {"cut short",
         [&] {
             // One missing byte at the very end is enough for a refusal, so a complete image alone
             // does not satisfy finish().
             return Body{good.contentType, good.bytes.substr(0, good.bytes.size() - 1)};
         }},
        {"a boundary not of the box's form",
         [&] {
             return Body{good.contentType + "x", good.bytes};
         }},
        {"a common boundary",
         [] {
             return Body{"multipart/form-data; boundary=abc", "--abc\r\n"};
         }},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Receive(c.make(), 5)) << c.name;
}

} // namespace
} // namespace tessel::sim
