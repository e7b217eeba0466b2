#include "app/program_options.h"

#include <algorithm>
#include <string_view>

namespace tessel {
namespace {

constexpr std::string_view LanguageOption = "--language";
constexpr const char* HelpHint = "; 'scan-tessel --help' lists the options";

// The options Qt's application object reads from the command line (its GUI part, its widgets
// and the X11 platform), named without their leading dash: those followed by a value, those
// alone, and those that carry their value after "=".
constexpr std::string_view QtOptionsWithValue[] = {"platform",
                                                   "platformpluginpath",
                                                   "platformtheme",
                                                   "plugin",
                                                   "qwindowgeometry",
                                                   "geometry",
                                                   "qwindowicon",
                                                   "icon",
                                                   "qwindowtitle",
                                                   "title",
                                                   "session",
                                                   "style",
                                                   "stylesheet",
                                                   "display",
                                                   "name",
                                                   "visual"};
constexpr std::string_view QtFlags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};
constexpr std::string_view QtOptionsWithEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

// The option's name without its one or two leading dashes.
std::string_view QtName(std::string_view word) {
    word.remove_prefix(word.starts_with("--") ? 2 : 1);
    return word;
}

template <size_t Count> bool IsAmong(std::string_view name, const std::string_view (&names)[Count]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool IsQtOptionWithEquals(std::string_view name) {
    return std::any_of(std::begin(QtOptionsWithEquals), std::end(QtOptionsWithEquals),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

OptionsRefusal RefusedLine(const std::string& what) {
    return {"scan-tessel: " + what + HelpHint};
}

} // namespace

std::variant<ProgramOptions, OptionsRefusal> ReadProgramOptions(const std::vector<std::string>& words) {
    ProgramOptions options;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const bool hasNext = i + 1 < words.size();
        if (word == "--help") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (word == LanguageOption) {
            if (!hasNext)
                return RefusedLine("--language needs a language code, such as --language de");
            options.language = words[++i];
        } else if (word.starts_with(LanguageOption) && word.substr(LanguageOption.size()).starts_with('=')) {
            options.language = std::string(word.substr(LanguageOption.size() + 1));
        } else if (!word.starts_with('-') || word == "-" || word == "--") {
            return RefusedLine("unexpected argument '" + words[i] + "'");
        } else if (IsAmong(QtName(word), QtOptionsWithValue)) {
            if (!hasNext)
                return RefusedLine("the Qt option " + words[i] + " needs a value");
            ++i;
        } else if (!IsAmong(QtName(word), QtFlags) && !IsQtOptionWithEquals(QtName(word))) {
            return RefusedLine("unknown option '" + words[i] + "'");
        }
    }
    return options;
}

} // namespace tessel
