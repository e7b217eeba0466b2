#pragma once

namespace tessel {

// Marks an English text that is translated away from where it is written (a table, a named
// title, a message chosen by a code), so that the key list of the language files holds it.
// It changes nothing.
constexpr const char* TextKey(const char* text) {
    return text;
}

} // namespace tessel
