#pragma once

#include "platform/text_codec.h"
#include "platform/text_key.h"

#include <istream>
#include <string>

namespace tessel {

// Off at start; the device list window switches it on before it sets its own captions.
extern bool TranslationEnabled;

// The file the captions are looked up in: "language" in the working directory, unless the program
// chose a shipped language file at start.
constexpr const char* UserLanguageFile = "language";
void UseLanguageFile(std::string path);

// The caption for an English text: its translation from the language file, or the text itself.
// The file is read anew on every call.
std::string TranslateText(const std::string& key);

// The lookup itself, over any stream of the file's bytes, with the code page as an argument so
// tests can use a single-byte one.
std::string TranslateFromStream(std::istream& file, const std::string& key, CodePage codePage = TextCodePage);

} // namespace tessel
