#pragma once

#include <string>

namespace tessel::cli {

// How a command prints what it reports: as text for people, as JSON (--json), or as tab-separated
// rows without a header or padding (--plain).
enum class OutputForm { Text, Json, Plain };

// What the form asks for: the text, the JSON with a line end after it, or the plain rows. Only the
// one asked for is made.
template <typename MakeText, typename MakeJson, typename MakePlain>
std::string InForm(OutputForm form, MakeText text, MakeJson json, MakePlain plain) {
    switch (form) {
    case OutputForm::Json:
        return json() + "\n";
    case OutputForm::Plain:
        return plain();
    case OutputForm::Text:
        break;
    }
    return text();
}

} // namespace tessel::cli
