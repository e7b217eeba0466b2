/*
 * Builds and reads the fixed-size datagrams of the device search. Request and reply share one
 * layout, a marker byte and text fields at fixed offsets, and a reply is a request with its fields
 * filled in. Writing and reading use the same Field constants, so a changed offset or width
 * applies to both.
 */
#include "core/discovery/datagram.h"

#include <algorithm>

namespace tessel {
namespace {

struct Field {
    size_t offset;
    size_t width;
};

constexpr Field DiskNameField{8, 16};
constexpr Field GroupNameField{24, 16};
constexpr Field FirmwareField{40, 30};
constexpr char DiscoveryMarker = 1;

// A zero-padded text field: up to its first zero byte, never past its own width.
std::string ReadField(std::string_view datagram, Field field) {
    const std::string_view bytes = datagram.substr(field.offset, field.width);
    return std::string(bytes.substr(0, std::min(bytes.find('\0'), bytes.size())));
}

void WriteField(std::string& datagram, Field field, const std::string& text) {
    // Overwrites as many bytes as it takes from the text, so the datagram keeps its length: a
    // 20-character disk name puts 16 characters into bytes 8 to 23.
    datagram.replace(field.offset, std::min(text.size(), field.width), text.substr(0, field.width));
}

} // namespace

std::string DiscoveryRequest() {
    std::string request(DiscoveryDatagramSize, '\0');
    request[0] = DiscoveryMarker;
    return request;
}

std::string EncodeDiscoveryReply(const DiscoveryReplyFields& fields) {
    std::string reply = DiscoveryRequest();
    WriteField(reply, DiskNameField, fields.diskName);
    WriteField(reply, GroupNameField, fields.groupName);
    WriteField(reply, FirmwareField, fields.firmwareVersion);
    return reply;
}

std::optional<DiscoveryReplyFields> ParseDiscoveryReply(std::string_view datagram) {
    // The size test comes first because the marker access and the field offsets rely on it.
    if (datagram.size() != DiscoveryDatagramSize || datagram[0] != DiscoveryMarker)
        return std::nullopt;
    DiscoveryReplyFields fields{ReadField(datagram, DiskNameField), ReadField(datagram, GroupNameField),
                                ReadField(datagram, FirmwareField)};
    if (fields.firmwareVersion.empty())
        return std::nullopt;
    return fields;
}

} // namespace tessel
