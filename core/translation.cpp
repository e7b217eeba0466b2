#include "core/translation.h"

#include "platform/user_folders.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace tessel {

bool TranslationEnabled = false;

namespace {

std::string LanguageFile = UserLanguageFile;
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// One line without its ending, whichever ending it has: CR LF, LF, or none on the last line.
bool ReadLine(std::istream& file, std::string& line) {
    if (!std::getline(file, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string TranslateFromStream(std::istream& file, const std::string& key, CodePage codePage) {
    // The conversion leaves ASCII as it is and makes no other ASCII than the single-byte code
    // page's '?' for what it cannot hold, so a line without the bytes of an ASCII key without '?'
    // cannot hold the key once converted either; most lines are passed over without being converted.
    const bool asciiKey = IsAscii(key) && key.find('?') == std::string::npos;
    std::string raw;
    bool firstLine = true;
    while (ReadLine(file, raw)) {
        if (firstLine && raw.starts_with(Utf8ByteOrderMark))
            raw.erase(0, Utf8ByteOrderMark.size());
        firstLine = false;
        if (asciiKey && raw.find(key) == std::string::npos)
            continue;
        const std::string line = Utf8ToCodePage(raw, codePage);
        if (line.find(key) == std::string::npos)
            continue;
        const size_t equals = line.find('=');
        // A line without "=" cannot be an entry; it is passed over, not taken as the end.
        if (equals == std::string::npos)
            continue;
        if (line.compare(0, equals, key) == 0) {
            std::string value = line.substr(equals + 1);
            return value.empty() ? key : value;
        }
    }
    return key;
}

void UseLanguageFile(std::string path) {
    LanguageFile = std::move(path);
}

std::string TranslateText(const std::string& key) {
    if (!TranslationEnabled)
        return key;
    std::ifstream file(PathFromText(LanguageFile), std::ios::binary);
    if (!file)
        return key;
    return TranslateFromStream(file, key);
}

} // namespace tessel
