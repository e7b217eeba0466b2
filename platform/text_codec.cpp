/*
 * Converts UTF-8 text to a target code page in two steps: the bytes are first decoded into code
 * points, then each code point is encoded for the target. Malformed input never stops the
 * conversion, since the decoder puts U+FFFD in its place. That character then goes through the
 * encoder like the others, so it comes out as '?' in a single-byte target.
 */
#include "platform/text_codec.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tessel {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes UTF-8 the way the system decoder does: each maximal invalid subpart becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point uses up at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        // The range allowed for the second byte. Some leads narrow it below, which rejects
        // overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            // A stray continuation byte, C0, C1 or F5 to FF cannot start a character, so it is
            // replaced alone.
            out.push_back(ReplacementCharacter);
            ++i;
            continue;
        }
        // Counts the lead and the continuation bytes accepted so far. The byte that breaks a
        // sequence is not counted, so it is read again as a possible lead: E2 82 41 gives one
        // U+FFFD and then 'A'.
        size_t consumed = 1;
        bool complete = true;
        for (int k = 1; k < length; ++k) {
            if (i + consumed >= size) {
                complete = false;
                break;
            }
            const unsigned char next = bytes[i + consumed];
            const unsigned char min = (k == 1) ? low : 0x80;
            const unsigned char max = (k == 1) ? high : 0xBF;
            if (next < min || next > max) {
                complete = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (next & 0x3F);
            ++consumed;
        }
        out.push_back(complete ? value : ReplacementCharacter);
        i += consumed;
    }
    return out;
}

// Expects a code point up to U+10FFFF, which DecodeUtf8 guarantees. The lead byte holds the top
// bits and each later byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToAscii(char32_t c) {
    return c < 0x80 ? static_cast<char>(c) : '?';
}

char ToWindows1252(char32_t c) {
    // In these two ranges the byte equals the code point.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The index is the byte's offset from 0x80: U+20AC at index 0 gives 0x80, U+0192 at index 3
    // gives 0x83. U+0081 is not in the table and becomes '?'.
    for (size_t i = 0; i < Windows1252High.size(); ++i) {
        if (Windows1252High[i] != 0 && Windows1252High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::string Utf8ToCodePage(std::string_view utf8, CodePage target) {
    std::string out;
    // Only a first guess for UTF-8 output, which can outgrow its input: one invalid byte becomes
    // the three bytes of U+FFFD.
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8)) {
        if (target == CodePage::Utf8)
            AppendUtf8(out, c);
        else if (target == CodePage::Windows1252)
            out.push_back(ToWindows1252(c));
        else
            out.push_back(ToAscii(c));
    }
    return out;
}

} // namespace tessel
