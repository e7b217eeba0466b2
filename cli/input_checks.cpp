#include "cli/input_checks.h"

#include "cli/command_registration.h"
#include "core/console/status_rules.h"
#include "core/translation.h"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace tessel::cli {
namespace {

constexpr const char* DateAndTimeTitle = "Date and Time";

std::string Quoted(std::string_view value) {
    return "'" + std::string(value) + "'";
}

// The number of a part of one to `longest` digits, none for anything else.
std::optional<unsigned> DigitsNumber(const std::string& part, size_t longest) {
    if (part.empty() || part.size() > longest ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return unsigned(std::stoul(part));
}

Refusal DateAndTimeRefusal(const std::string& text) {
    return {text, TranslateText(DateAndTimeTitle), MessageIcon::Information};
}

} // namespace

int Refuse(std::ostream& err, const Refusal& refusal, std::optional<std::string_view> value) {
    std::string text = refusal.text;
    if (value) {
        const std::string ending = " " + std::string(*value);
        if (!value->empty() && text.ends_with(ending))
            text.replace(text.size() - value->size(), value->size(), Quoted(*value));
        else
            text += " (" + Quoted(*value) + ")";
    }
    err << refusal.title << ": " << text << "\n";
    return ExitStatus::InputRefused;
}

std::optional<Refusal> CheckFieldLength(std::string_view typed, const WindowField& field) {
    // A line edit counts characters: every byte of UTF-8 but its continuation bytes.
    const auto characters = size_t(std::count_if(
        typed.begin(), typed.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (characters <= field.length)
        return std::nullopt;
    std::string text =
        TranslateText(field.caption) + " takes at most " + std::to_string(field.length) + " characters";
    if (!field.secret)
        text += ": " + Quoted(typed);
    return Refusal{text, TranslateText(field.title), MessageIcon::Information};
}

std::optional<Refusal> CheckCalendarDate(const std::string& year, const std::string& month,
                                         const std::string& day) {
    const std::optional<unsigned> y =
        year.size() == YearFieldLength ? DigitsNumber(year, YearFieldLength) : std::nullopt;
    const std::optional<unsigned> m = DigitsNumber(month, DatePartFieldLength);
    const std::optional<unsigned> d = DigitsNumber(day, DatePartFieldLength);
    const bool exists =
        y && m && d &&
        std::chrono::year_month_day{std::chrono::year(int(*y)), std::chrono::month(*m), std::chrono::day(*d)}
            .ok();
    if (exists)
        return std::nullopt;
    return DateAndTimeRefusal("no such date: " + Quoted(year + "/" + month + "/" + day));
}

std::optional<Refusal> CheckTimeOfDay(const std::string& hour, const std::string& minute,
                                      const std::string& second) {
    constexpr unsigned Hours = 24, Minutes = 60;
    const std::optional<unsigned> h = DigitsNumber(hour, DatePartFieldLength);
    const std::optional<unsigned> m = DigitsNumber(minute, DatePartFieldLength);
    const std::optional<unsigned> s = DigitsNumber(second, DatePartFieldLength);
    if (h && m && s && *h < Hours && *m < Minutes && *s < Minutes)
        return std::nullopt;
    return DateAndTimeRefusal("no such time of day: " + Quoted(hour + ":" + minute + ":" + second));
}

} // namespace tessel::cli
