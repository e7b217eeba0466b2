// The firmware upload body: as the programs build it, as it is streamed from a file, and as the
// simulator's upload reader takes it in.
#include "fuzz/property.h"
#include "platform/http_data_stream.h"
#include "sim/firmware_upload.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tessel::fuzz {
namespace {

// Used for the file part and the in-memory part alike; the two bodies are compared byte for byte,
// so their part headers must agree.
constexpr const char* ImageType = "application/octet-stream";
// The boundary is made from the clock; any moment from 1970 to 2100 will do.
constexpr int64_t LastMillisecond = 4102444800000;

// A folder of our own under /tmp for the image file, removed when the run ends.
class ImageFolder final {
  public:
    // mkdtemp writes the generated name over the X's, hence a writable array and not a string
    // literal. Without the folder no file can be checked, so failure ends the process.
    ImageFolder() {
        char pattern[] = "/tmp/tessel-fuzz-upload.XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_folder = pattern;
    }
    ~ImageFolder() { std::filesystem::remove_all(m_folder); }
    // A copy would remove the same folder a second time, and the first removal would take it from
    // the other owner.
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    std::string write(const std::string& bytes) const {
        std::string path = m_folder + "/image.bin";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned. The name is the same each time: a later call replaces the
        // earlier image.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

  private:
    std::string m_folder;
};

// The body as the programs send it: the three fields, the image part, the closing.
void AppendUploadFields(THttpDataStream& body) {
    body.AppendField("redirect", "man_firm.htm");
    body.AppendField("failure", "fail.htm");
    body.AppendField("type", "file_upload");
}

// Meant for bodies whose parts were all appended from memory; the file-backed body is read through
// Streamed instead.
std::string InMemory(const THttpDataStream& body) {
    std::string bytes;
    for (const THttpDataStream::Piece& piece : body.Pieces())
        bytes += piece.bytes;
    return bytes;
}

std::string Streamed(const THttpDataStream& body, FuzzedDataProvider& input) {
    DataStreamReader reader(body);
    std::string bytes;
    std::vector<char> buffer(256);
    while (true) {
        // Varying the capacity between 1 and 256 lets reads end anywhere, also across the border
        // between fields and file. When the input is used up the provider returns the lower bound,
        // and the rest is read byte by byte.
        const size_t capacity = input.ConsumeIntegralInRange<size_t>(1, buffer.size());
        const DataStreamReader::Read read = reader.read(buffer.data(), capacity);
        Require(read.status != DataStreamReader::Status::FileFailed, "an unchanged file streams whole");
        if (read.status == DataStreamReader::Status::End)
            return bytes;
        Require(read.bytes <= capacity, "a read fills no more than asked");
        bytes.append(buffer.data(), read.bytes);
    }
}

std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        char pair[3];
        // Two digits and the terminator fill the three characters; the padding keeps a leading
        // zero, so byte 10 becomes "0a".
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

bool FitsHeaderLine(const std::string& name) {
    // A quote would end the quoted file name early, and CR or LF would end the header line.
    return name.find_first_of("\"\r\n") == std::string::npos;
}

// A file's part streams the bytes a part holding them in memory would hold.
void CheckFileStreaming(std::chrono::system_clock::time_point made, const std::string& image,
                        const ImageFolder& folder, FuzzedDataProvider& input) {
    const std::string path = folder.write(image);
    // Both bodies take the same moment because the boundary is made from it; different moments
    // could make them differ for that reason alone.
    THttpDataStream fromFile(made);
    AppendUploadFields(fromFile);
    Require(fromFile.AppendFilePart("filename", path, ImageType) == THttpDataStream::FileOutcome::Appended,
            "a readable file is appended");
    fromFile.AppendClosing();
    THttpDataStream inMemory(made);
    AppendUploadFields(inMemory);
    // The path serves as the name here too, so that the header matches that of the file part.
    inMemory.AppendStreamPart("filename", path, ImageType, image);
    inMemory.AppendClosing();
    const std::string expected = InMemory(inMemory);
    Require(inMemory.Size() == expected.size(), "the stated length is the body's");
    const std::string streamed = Streamed(fromFile, input);
    Require(streamed == expected, "streamed bytes equal the body built in memory");
    Require(fromFile.Size() == streamed.size(), "the stated length equals the bytes streamed");
}

void CheckUnfitName(std::chrono::system_clock::time_point made, const std::string& name) {
    THttpDataStream body(made);
    AppendUploadFields(body);
    // Taken after the fields, so an unchanged size later shows that not even a part header was
    // left behind by the refusal.
    const std::uint64_t before = body.Size();
    Require(body.AppendFilePart("filename", name, ImageType) == THttpDataStream::FileOutcome::NameUnfit,
            "a name that would break its header line is refused");
    Require(body.Size() == before, "a refused part adds nothing");
}

// The simulator takes what the client sends, fed in any pieces.
void CheckSimulatorReads(std::chrono::system_clock::time_point made, const std::string& name,
                         const std::string& image, FuzzedDataProvider& input) {
    THttpDataStream body(made);
    AppendUploadFields(body);
    body.AppendStreamPart("filename", name, ImageType, image);
    body.AppendClosing();
    const std::optional<std::string> boundary = sim::FirmwareUploadReader::BoundaryOf(body.GetContentType());
    // An empty optional never equals a string, so this also guarantees that there is a boundary to
    // dereference below.
    Require(boundary == THttpDataStream::MakeBoundary(made), "the simulator reads the client's boundary");
    sim::FirmwareUploadReader reader(*boundary);
    const std::string bytes = InMemory(body);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // At least one byte is taken, so the loop ends. With 10 bytes left and a piece of 4, the
        // next is drawn from 1 to 6; boundaries and headers can thus be split at any byte.
        const size_t piece = input.ConsumeIntegralInRange<size_t>(1, rest.size());
        Require(reader.feed(rest.substr(0, piece)), "the simulator takes every piece of a valid body");
        // Checked after each piece and not just at the end, so that boundary bytes counted too
        // early show up even if the count were corrected later.
        Require(reader.imageBytes() <= image.size(), "no byte of the layout is counted as image");
        rest.remove_prefix(piece);
    }
    const std::optional<sim::ReceivedImage> received = reader.finish();
    Require(received.has_value(), "the simulator accepts the client's body");
    Require(received->fileName == name && received->size == image.size() &&
                received->sha256 == Sha256Hex(image),
            "the simulator receives the image as sent");
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel::fuzz;
    // Created on the first input and kept for the whole process, so the runs share one folder and
    // overwrite one file.
    static const ImageFolder folder;
    FuzzedDataProvider input(data, size);
    const std::chrono::system_clock::time_point made{
        std::chrono::milliseconds(input.ConsumeIntegralInRange<int64_t>(0, LastMillisecond))};
    const std::string name = input.ConsumeRandomLengthString(128);
    // A random-length string can stop before the input does, which leaves bytes to choose the
    // piece sizes and read capacities. The order of these draws decides what a saved input means.
    const std::string image = input.ConsumeRandomLengthString(size);
    if (FitsHeaderLine(name))
        CheckSimulatorReads(made, name, image, input);
    else
        CheckUnfitName(made, name);
    // Runs for fit and unfit names alike, since the file part is named by the path in our own
    // folder and not by the drawn name.
    CheckFileStreaming(made, image, folder, input);
    return 0;
}
