#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::sim {

// The image of an upload that kept to the box's layout.
struct ReceivedImage {
    std::string fileName;
    std::uint64_t size = 0;
    std::string sha256; // lower-case hexadecimal
};

// Reads the body of a firmware upload as it arrives and checks it strictly against the box's
// layout: the fields redirect, failure and type, the file part "filename", then a "--" line and
// the boundary line. Each part opens with the boundary alone, without leading hyphens. The image
// itself is hashed and counted, never kept.
class FirmwareUploadReader final {
  public:
    // The boundary from the request's Content-Type; none when it is not of the box's form.
    static std::optional<std::string> BoundaryOf(std::string_view contentType);

    explicit FirmwareUploadReader(std::string boundary);
    ~FirmwareUploadReader();

    // False as soon as the bytes so far cannot be the start of a valid body.
    bool feed(std::string_view bytes);
    // The image once the whole body has arrived; none when the body broke the layout.
    std::optional<ReceivedImage> finish();
    // Image bytes taken in so far.
    std::uint64_t imageBytes() const { return m_imageBytes; }

  private:
    bool readHead(size_t read);
    void takeImage(std::string_view bytes);

    std::string m_boundary;
    std::string m_expectedHead; // the fields and the file part's header up to its file name
    std::string m_head;         // until the file part's header is complete
    std::string m_pending;      // the last bytes, which may belong to the closing
    std::optional<std::string> m_fileName;
    std::uint64_t m_imageBytes = 0;
    bool m_broken = false;
    struct Hash;
    std::unique_ptr<Hash> m_hash;
};

} // namespace tessel::sim
