/*
 * Checks a firmware upload piece by piece while hashing the image, so that memory use does not
 * grow with the image. Feed collects the head until readHead has matched the fixed fields and
 * found the file name, and from then on passes the bytes to takeImage. That holds back as many
 * bytes as the closing is long, since the end of the body cannot be known earlier. Finish, called
 * once after the last feed, compares the held bytes with the closing and completes the hash.
 */
#include "sim/firmware_upload.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

namespace tessel::sim {
namespace {

constexpr size_t BoundaryHyphens = 25;
constexpr size_t BoundaryDigits = 17;
// A head longer than this is no header of the box's layout.
constexpr size_t MaxHeadSize = size_t{64} * 1024;

std::string Field(const std::string& boundary, const char* name, const char* value) {
    return boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The first line break belongs to the closing and not to the image. With a boundary of 42
// characters the closing is 6 + 42 + 2 = 50 bytes.
std::string Closing(const std::string& boundary) {
    return "\r\n--\r\n" + boundary + "\r\n";
}

} // namespace

// Defined here so that the header needs no OpenSSL. The context is a member initialiser and thus
// exists when the constructor body sets it up. Copying is deleted because two owners would free
// one context.
struct FirmwareUploadReader::Hash {
    Hash() { EVP_DigestInit_ex(context, EVP_sha256(), nullptr); }
    ~Hash() { EVP_MD_CTX_free(context); }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
};

std::optional<std::string> FirmwareUploadReader::BoundaryOf(std::string_view contentType) {
    constexpr std::string_view Prefix = "multipart/form-data; boundary=";
    if (!contentType.starts_with(Prefix))
        return std::nullopt;
    const std::string_view boundary = contentType.substr(Prefix.size());
    // The first character that is not a hyphen must be at index 25, so there are exactly 25
    // hyphens. The size test comes first and also keeps the substr below within the text.
    const bool hyphens = boundary.size() == BoundaryHyphens + BoundaryDigits &&
                         boundary.find_first_not_of('-') == BoundaryHyphens;
    const bool digits =
        hyphens && boundary.substr(BoundaryHyphens).find_first_not_of("0123456789") == std::string_view::npos;
    return digits ? std::optional<std::string>(boundary) : std::nullopt;
}

// m_boundary is declared before m_expectedHead and so is initialised first; the head must be built
// from the member, as the parameter has been moved from.
FirmwareUploadReader::FirmwareUploadReader(std::string boundary)
    : m_boundary(std::move(boundary)),
      m_expectedHead(Field(m_boundary, "redirect", "man_firm.htm") +
                     Field(m_boundary, "failure", "fail.htm") + Field(m_boundary, "type", "file_upload") +
                     m_boundary + "\r\nContent-Disposition: form-data; name=\"filename\"; filename=\""),
      m_hash(std::make_unique<Hash>()) {}

// Defaulted here, where Hash is complete, as unique_ptr needs that to delete it.
FirmwareUploadReader::~FirmwareUploadReader() = default;

bool FirmwareUploadReader::feed(std::string_view bytes) {
    if (m_broken)
        return false;
    if (!m_fileName) {
        const size_t read = m_head.size();
        m_head.append(bytes);
        // Sets the broken mark and returns false in one step; later calls then fail at once.
        if (!readHead(read))
            return !(m_broken = true);
        if (!m_fileName)
            return true;
        // readHead has already given takeImage whatever followed the header, so these bytes must
        // not be counted twice.
        bytes = {};
    }
    takeImage(bytes);
    return true;
}

// The fields and the file part's header, byte for byte; whatever follows is image. Only the bytes
// after `read` are new: they are compared with the fixed start, and the header's end is looked for
// from where the last search stopped (less the end's length, for an end split across pieces).
bool FirmwareUploadReader::readHead(size_t read) {
    const std::string& expected = m_expectedHead;
    if (read < expected.size()) {
        // With 100 bytes read before and a piece of 50, bytes 100 to 149 are compared.
        const size_t common = std::min(expected.size(), m_head.size()) - read;
        if (m_head.compare(read, common, expected, read, common) != 0)
            return false;
    }
    if (m_head.size() < expected.size())
        return true;
    constexpr std::string_view HeaderEnd = "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    // The end is 45 bytes long, so at most 44 of them can have arrived before. With read at 1000
    // the search starts at 956. The test against the length keeps the subtraction from wrapping,
    // and the fixed start is never searched.
    const size_t searchFrom =
        std::max(expected.size(), read < HeaderEnd.size() ? 0 : read - HeaderEnd.size() + 1);
    const size_t end = m_head.find(HeaderEnd, searchFrom);
    if (end == std::string::npos)
        return m_head.size() <= MaxHeadSize;
    // However the body was cut into pieces, a head past the limit is refused.
    if (end + HeaderEnd.size() > MaxHeadSize)
        return false;
    const std::string fileName = m_head.substr(expected.size(), end - expected.size());
    // A quote or line break here means that something else stood between the name and the expected
    // end.
    if (fileName.find_first_of("\"\r\n") != std::string::npos)
        return false;
    m_fileName = fileName;
    const std::string rest = m_head.substr(end + HeaderEnd.size());
    m_head.clear();
    takeImage(rest);
    return true;
}

// With nothing pending and a closing of 50 bytes, a piece of 1000 bytes hashes 950 and keeps 50.
void FirmwareUploadReader::takeImage(std::string_view bytes) {
    m_pending.append(bytes);
    const size_t keep = Closing(m_boundary).size();
    if (m_pending.size() <= keep)
        return;
    const size_t image = m_pending.size() - keep;
    EVP_DigestUpdate(m_hash->context, m_pending.data(), image);
    m_imageBytes += image;
    m_pending.erase(0, image);
}

std::optional<ReceivedImage> FirmwareUploadReader::finish() {
    // A pending text equal to the closing with nothing hashed is an empty image and is accepted
    // with size 0.
    if (m_broken || !m_fileName || m_pending != Closing(m_boundary))
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(m_hash->context, digest, &length);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        // Two digits and the terminating NUL. The zero padding keeps a byte of 10 as "0a", so the
        // 32 bytes of the hash become 64 characters.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return ReceivedImage{*m_fileName, m_imageBytes, hex};
}

} // namespace tessel::sim
