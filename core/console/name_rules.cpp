#include "core/console/name_rules.h"

#include <algorithm>

namespace tessel {
namespace {

constexpr unsigned char LastBlankByte = ' ';

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= LastBlankByte;
}

bool IsNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_' || c == '=';
}

} // namespace

std::string TrimBlanks(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::optional<char> FirstInvalidNameCharacter(std::string_view name) {
    const auto bad = std::find_if_not(name.begin(), name.end(), IsNameCharacter);
    if (bad == name.end())
        return std::nullopt;
    return *bad;
}

std::optional<NameProblem> CheckNewName(std::string_view name) {
    if (name.empty())
        return NameProblem::Empty;
    if (name.size() > MaxNameBytes)
        return NameProblem::TooLong;
    if (FirstInvalidNameCharacter(name))
        return NameProblem::RefusedCharacter;
    return std::nullopt;
}

const char* NameProblemMessage(NameProblem problem, const char* refusedCharacterMessage) {
    switch (problem) {
    case NameProblem::Empty:
        return NameMessage::Empty;
    case NameProblem::TooLong:
        return NameMessage::TooLong;
    case NameProblem::RefusedCharacter:
        break;
    }
    return refusedCharacterMessage;
}

std::optional<const char*> PasswordEntriesProblem(std::string_view password, std::string_view verification) {
    if (password.size() > MaxNameBytes || verification.size() > MaxNameBytes)
        return NameMessage::TooLong;
    if (password != verification)
        return NameMessage::EntriesDiffer;
    return std::nullopt;
}

} // namespace tessel
