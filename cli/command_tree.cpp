// Prints tessel's command tree as its parser knows it, one line per command path, four fields
// separated by tabs; the shell completions are made from it at build time, and their tests check
// against it.
//
//   tessel ftp account set  subcommands:  options: --help --user= ...  arguments: ADDRESS=<box> NAME
//
// An option is written as the word that names it (its long name, else its short one): alone for a
// flag, followed by '=' when it takes a value, then by what the value is: A|B|C when it is one of a
// fixed set, <file> for a file name, <box> for a box's address, nothing for any other value. An
// argument is its name, with '...' when it takes several words, then '=' and what its value is
// when that is known. The value's placeholder in the help tells a file (FILE) and a box (ADDRESS).
// The options are all a command accepts: its own, and those of its parents that the parser lets
// fall through.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<CLI::Validator*> ChecksOf(CLI::Option& option) {
    std::vector<CLI::Validator*> checks;
    try {
        for (int index = 0;; ++index)
            checks.push_back(option.get_validator(index));
    } catch (const CLI::OptionNotFound&) {
        // Past the last check: the parser tells it only this way.
    }
    return checks;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The members of a set check, which describes itself as {A,B,C}; none for any other check.
// Each member is put to the check, so a description misread cannot pass for a set.
std::vector<std::string> MembersOf(const CLI::Validator& check) {
    const std::string description = check.get_description();
    if (description.size() < 2 || description.front() != '{' || description.back() != '}')
        return {};
    std::vector<std::string> members = SplitAt(description.substr(1, description.size() - 2), ',');
    for (std::string member : members) {
        if (!check(member).empty())
            throw std::logic_error(std::string("the check ")
                                       .append(description)
                                       .append(" refuses its own member ")
                                       .append(member));
    }
    return members;
}

// The word the help shows for the value: an argument's name, an option's type.
std::string Placeholder(const CLI::Option& option) {
    return option.get_positional() ? option.get_name() : option.get_type_name();
}

// "A|B|C" for a value from a fixed set, "<file>" or "<box>" for a file name or a box's address,
// "" for any other value.
std::string ValueKind(CLI::Option& option) {
    std::string members;
    for (CLI::Validator* check : ChecksOf(option)) {
        for (const std::string& member : MembersOf(*check))
            members += (members.empty() ? "" : "|") + member;
    }
    if (!members.empty())
        return members;
    const std::string placeholder = Placeholder(option);
    if (placeholder == "FILE")
        return "<file>";
    if (placeholder == "ADDRESS")
        return "<box>";
    return "";
}

std::string OptionWord(const CLI::Option& option) {
    return option.get_lnames().empty() ? "-" + option.get_snames().front()
                                       : "--" + option.get_lnames().front();
}

bool TakesValue(const CLI::Option& option) {
    return option.get_expected_max() > 0;
}

// Option words and their notations, the command's own first: a parent's option of the same name
// never reaches the parent.
std::map<std::string, std::string> AcceptedOptions(CLI::App& command) {
    std::map<std::string, std::string> accepted;
    for (CLI::App* app = &command; app != nullptr;
         app = app->get_fallthrough() ? app->get_parent() : nullptr) {
        for (CLI::Option* option :
             app->get_options([](CLI::Option* option) { return option->nonpositional(); })) {
            const std::string word = OptionWord(*option);
            accepted.emplace(word, word + (TakesValue(*option) ? "=" + ValueKind(*option) : ""));
        }
    }
    return accepted;
}

std::string OptionsField(CLI::App& command) {
    std::string field = "options:";
    for (const auto& [word, notation] : AcceptedOptions(command))
        field += " " + notation;
    return field;
}

std::string ArgumentsField(CLI::App& command) {
    std::string field = "arguments:";
    for (CLI::Option* argument :
         command.get_options([](CLI::Option* option) { return option->get_positional(); })) {
        const std::string kind = ValueKind(*argument);
        field += " " + argument->get_name() + (argument->get_items_expected_max() > 1 ? "..." : "") +
                 (kind.empty() ? "" : "=" + kind);
    }
    return field;
}

std::vector<CLI::App*> SubcommandsOf(CLI::App& command) {
    return command.get_subcommands([](CLI::App*) { return true; });
}

std::string SubcommandsField(CLI::App& command) {
    std::string field = "subcommands:";
    for (const CLI::App* subcommand : SubcommandsOf(command))
        field += " " + subcommand->get_name();
    return field;
}

void PrintTree(CLI::App& command, const std::string& path) {
    std::printf("%s\t%s\t%s\t%s\n", path.c_str(), SubcommandsField(command).c_str(),
                OptionsField(command).c_str(), ArgumentsField(command).c_str());
    for (CLI::App* subcommand : SubcommandsOf(command))
        PrintTree(*subcommand, path + " " + subcommand->get_name());
}

} // namespace

int main() {
    tessel::cli::ParsedCommandLine neverRun;
    const std::unique_ptr<CLI::App> commandLine = tessel::cli::MakeCommandLine(neverRun);
    PrintTree(*commandLine, commandLine->get_name());
    return 0;
}
