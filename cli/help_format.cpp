#include "cli/help_format.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <regex>
#include <set>
#include <string_view>
#include <vector>

namespace tessel::cli {
namespace {

// The characters a text takes on the terminal: its UTF-8 sequences counted once each.
size_t Columns(std::string_view text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : between) + part;
    return joined;
}

// Words put after lead, lines broken so that none is wider than width: the lines after the first
// start at column hanging, and each but the last ends with lineEnd. A word too long for a line of
// its own is cut.
std::string Wrap(const std::string& lead, std::string_view words, unsigned width, size_t hanging,
                 std::string_view lineEnd = {}) {
    std::string wrapped = lead;
    size_t column = Columns(std::string_view(lead).substr(lead.rfind('\n') + 1));
    size_t lineStart = column;
    const auto breakLine = [&] {
        wrapped += std::string(lineEnd) + "\n" + std::string(hanging, ' ');
        column = lineStart = hanging;
    };
    const size_t room = std::max<size_t>(width, hanging + 1 + lineEnd.size()) - lineEnd.size();
    for (std::string word; !words.empty() || !word.empty();) {
        if (word.empty()) {
            const size_t end = std::min(words.find(' '), words.size());
            word = std::string(words.substr(0, end));
            words.remove_prefix(std::min(end + 1, words.size()));
            if (word.empty())
                continue;
        }
        const size_t gap = column > lineStart ? 1 : 0;
        if (column + gap + Columns(word) <= room) {
            wrapped += std::string(gap, ' ') + word;
            column += gap + Columns(word);
            word.clear();
        } else if (column > hanging || column > lineStart) {
            breakLine();
        } else {
            const size_t fits = room - column;
            wrapped += word.substr(0, fits);
            word.erase(0, fits);
            breakLine();
        }
    }
    return wrapped;
}

// One paragraph or row of free text, as WrapText reads it; an empty text is a blank line.
struct TextBlock {
    size_t indent = 0;
    size_t hanging = 0;
    std::string lead; // the row's indent, label and gap, kept as written
    std::string words;
    bool command = false;
};

// Where a row's text begins after its label: after the first gap of two spaces; none without one.
std::optional<size_t> TextAfterLabel(const std::string& line, size_t indent) {
    const size_t gap = line.find("  ", indent);
    if (gap == std::string::npos)
        return std::nullopt;
    const size_t text = line.find_first_not_of(' ', gap);
    return text == std::string::npos ? std::nullopt : std::optional<size_t>(text);
}

std::vector<TextBlock> TextBlocks(const std::string& text) {
    std::vector<TextBlock> blocks;
    bool inExamples = false;
    for (const std::string& line : SplitAt(text, '\n')) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) {
            blocks.emplace_back();
            inExamples = false;
            continue;
        }
        TextBlock* last = blocks.empty() || blocks.back().words.empty() ? nullptr : &blocks.back();
        const std::string body = line.substr(indent);
        const bool goesOn = last != nullptr && (indent == 0 ? last->indent == 0 && !last->words.ends_with(':')
                                                            : last->indent > 0 && indent == last->hanging);
        if (goesOn) {
            last->words += " " + body;
            continue;
        }
        TextBlock block{.indent = indent,
                        .hanging = indent,
                        .lead = std::string(indent, ' '),
                        .words = body,
                        .command = inExamples};
        if (inExamples) {
            block.hanging = indent + 4;
        } else if (const std::optional<size_t> text = TextAfterLabel(line, indent); text && indent > 0) {
            block.hanging = *text;
            block.lead = line.substr(0, *text);
            block.words = line.substr(*text);
        } else if (indent > 0) {
            block.hanging = indent + 2;
        }
        if (indent == 0)
            inExamples = body == "Examples:";
        blocks.push_back(std::move(block));
    }
    return blocks;
}

struct Row {
    std::string left;
    std::string right;
};

// Rows of two columns: the right one wrapped beside the left, or under it when the left is too
// wide; it starts at the same column in every row.
std::string Table(const std::vector<Row>& rows, unsigned width) {
    constexpr size_t Indent = 2;
    constexpr size_t Gap = 2;
    // Wider names go on a line of their own rather than push every description right.
    constexpr size_t WidestLeftColumn = 32;
    size_t widest = 0;
    for (const Row& row : rows)
        widest = std::max(widest, Columns(row.left));
    const size_t column =
        std::min<size_t>(Indent + widest + Gap, std::min<size_t>(WidestLeftColumn, width / 2));
    std::string table;
    for (const Row& row : rows) {
        std::string lead = std::string(Indent, ' ') + row.left;
        if (Columns(lead) + Gap <= column)
            lead += std::string(column - Columns(lead), ' ');
        else
            lead = Wrap(std::string(Indent, ' '), row.left, width, Indent + Gap) + "\n" +
                   std::string(column, ' ');
        table += Wrap(lead, row.right, width, column) + "\n";
    }
    return table;
}

// The parser tells an option's type and its checks' descriptions as one text: TYPE:CHECK:CHECK.
std::vector<std::string> CheckDescriptions(const CLI::Option& option) {
    std::vector<std::string> parts = SplitAt(option.get_type_name(), ':');
    parts.erase(parts.begin());
    return parts;
}

std::string TypeOf(const CLI::Option& option) {
    return SplitAt(option.get_type_name(), ':').front();
}

// A set check describes itself as {A,B,C}.
std::vector<std::string> SetMembers(const std::string& description) {
    if (description.size() < 2 || description.front() != '{' || description.back() != '}')
        return {};
    return SplitAt(description.substr(1, description.size() - 2), ',');
}

// A range check describes itself as "INT in [1 - 86400]": told as "1 to 86400".
std::optional<std::string> RangeInWords(const std::string& description) {
    static const std::regex range(R"(^[A-Z]+ in \[(\S+) - (\S+)\]$)");
    std::smatch bounds;
    if (!std::regex_match(description, bounds, range))
        return std::nullopt;
    return bounds[1].str() + " to " + bounds[2].str();
}

// A check that names what the value is (ADDRESS, ADDRESS/PREFIX) rather than limiting it.
bool NamesTheValue(const std::string& description) {
    return !description.empty() && std::all_of(description.begin(), description.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || c == '/';
    });
}

// The parser's own names for a value's type, which mean nothing to the reader.
bool IsParserType(const std::string& type) {
    static const std::set<std::string> parserTypes = {"TEXT",    "INT",  "UINT", "FLOAT",
                                                      "BOOLEAN", "ENUM", "CHAR", ""};
    return parserTypes.contains(type);
}

// The options whose value the parser knows only by its type; any other is named by its long name.
const std::map<std::string, std::string>& NamedValues() {
    static const std::map<std::string, std::string> names = {
        {"timeout", "SECONDS"}, {"wait", "SECONDS"},  {"jobs", "N"},     {"date", "Y/M/D"},
        {"time", "H:M:S"},      {"server", "HOST"},   {"zone", "HOURS"}, {"home", "FOLDER"},
        {"add", "FOLDER"},      {"remove", "FOLDER"},
    };
    return names;
}

std::string Upper(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
    return word;
}

bool TakesSeveral(const CLI::Option& option) {
    return option.get_expected_max() > 1 || (option.get_positional() && option.get_allow_extra_args());
}

// The names as typed: "-h, --help"; an argument's name and its value are one.
std::string FlagNames(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames())
        names.push_back("-" + name);
    for (const std::string& name : option.get_lnames())
        names.push_back("--" + name);
    return Joined(names, ", ");
}

std::vector<std::string> NamesOf(const std::set<CLI::Option*>& options) {
    std::vector<std::string> names;
    names.reserve(options.size());
    for (const CLI::Option* option : options)
        names.push_back(option->get_name());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the option's own description names every one of these already ("instead of ADDRESS").
bool TellsOf(const CLI::Option& option, const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(), [&option](const std::string& name) {
        return option.get_description().find(name) != std::string::npos;
    });
}

// What the parser checks of the option, in words: its range and set, its default, whether it
// may be given again, and the options it needs or excludes.
std::vector<std::string> OptionFacts(const CLI::Option& option) {
    std::vector<std::string> facts;
    for (const std::string& check : CheckDescriptions(option)) {
        if (const std::optional<std::string> range = RangeInWords(check))
            facts.push_back(*range);
        const std::vector<std::string> members = SetMembers(check);
        if (!members.empty() && option.get_positional())
            facts.push_back("one of: " + Joined(members, ", "));
    }
    if (!option.get_default_str().empty())
        facts.push_back("default " + option.get_default_str());
    if (!option.get_positional() && TakesSeveral(option))
        facts.push_back("repeatable");
    const std::vector<std::string> excluded = NamesOf(option.get_excludes());
    if (option.get_required() && !excluded.empty())
        facts.push_back("required unless " + Joined(excluded, " or "));
    else if (option.get_required() && !option.get_positional())
        facts.push_back("required");
    else if (!excluded.empty() && !TellsOf(option, excluded))
        facts.push_back("not with " + Joined(excluded, " or "));
    if (const std::vector<std::string> needed = NamesOf(option.get_needs()); !needed.empty())
        facts.push_back("only with " + Joined(needed, " and "));
    return facts;
}

Row OptionRow(const CLI::Option& option) {
    Row row;
    if (option.get_positional())
        row.left = ValueName(option);
    else
        row.left = FlagNames(option) + (option.get_expected_max() > 0 ? " " + ValueName(option) : "");
    row.right = option.get_description();
    const std::vector<std::string> facts = OptionFacts(option);
    if (!facts.empty())
        row.right += (row.right.empty() ? "" : "; ") + Joined(facts, ", ");
    return row;
}

std::vector<const CLI::App*> NamedSubcommands(const CLI::App& command) {
    return command.get_subcommands(
        [](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_disabled(); });
}

std::string UsageLine(const CLI::App& command, const std::string& name, unsigned width) {
    std::string usage = name;
    if (!command.get_options([](const CLI::Option* option) { return option->nonpositional(); }).empty())
        usage += " [OPTIONS]";
    for (const CLI::Option* argument :
         command.get_options([](const CLI::Option* option) { return option->get_positional(); })) {
        const std::string word = ValueName(*argument);
        usage += " " + (argument->get_required() ? word : "[" + word + "]");
    }
    if (!NamedSubcommands(command).empty())
        usage += command.get_require_subcommand_min() > 0 ? " COMMAND" : " [COMMAND]";
    return Wrap("Usage: ", usage, width, 7) + "\n";
}

std::string Section(const std::string& heading, const std::vector<Row>& rows, unsigned width) {
    return rows.empty() ? std::string() : "\n" + heading + ":\n" + Table(rows, width);
}

} // namespace

unsigned HelpWidth(const std::optional<std::string>& columnsVariable,
                   std::optional<unsigned> terminalColumns) {
    unsigned width = terminalColumns.value_or(DefaultHelpWidth);
    if (columnsVariable) {
        unsigned columns = 0;
        const char* end = columnsVariable->data() + columnsVariable->size();
        const auto [stop, fault] = std::from_chars(columnsVariable->data(), end, columns);
        if (fault == std::errc() && stop == end && columns > 0)
            width = columns;
    }
    return std::max(width, NarrowestHelpWidth);
}

std::string WrapText(const std::string& text, unsigned width) {
    std::string wrapped;
    for (const TextBlock& block : TextBlocks(text)) {
        if (!wrapped.empty())
            wrapped += "\n";
        if (!block.words.empty())
            wrapped += Wrap(block.lead, block.words, width, block.hanging, block.command ? " \\" : "");
    }
    return wrapped;
}

std::string ValueName(const CLI::Option& option) {
    if (option.get_positional())
        return option.get_name() + (TakesSeveral(option) ? "..." : "");
    for (const std::string& check : CheckDescriptions(option)) {
        if (NamesTheValue(check))
            return check;
        if (const std::vector<std::string> members = SetMembers(check); !members.empty())
            return Joined(members, "|");
    }
    if (std::string type = TypeOf(option); !IsParserType(type))
        return type;
    const std::string longName = option.get_lnames().empty() ? "" : option.get_lnames().front();
    const auto named = NamedValues().find(longName);
    return named != NamedValues().end() ? named->second : Upper(longName);
}

std::string HelpFormat::make_help(const CLI::App* command, std::string name, CLI::AppFormatMode) const {
    std::string help;
    if (!command->get_description().empty())
        help += WrapText(command->get_description(), m_width) + "\n\n";
    help += UsageLine(*command, name, m_width);
    std::vector<Row> arguments;
    for (const CLI::Option* argument : command->get_options([](const CLI::Option* option) {
             return option->get_positional() && !option->get_group().empty();
         }))
        arguments.push_back(OptionRow(*argument));
    help += Section("Arguments", arguments, m_width);
    for (const std::string& group : command->get_groups()) {
        std::vector<Row> options;
        for (const CLI::Option* option : command->get_options([&group](const CLI::Option* option) {
                 return option->nonpositional() && option->get_group() == group;
             }))
            options.push_back(OptionRow(*option));
        help += Section(group, options, m_width);
    }
    std::vector<Row> subcommands;
    for (const CLI::App* sub : NamedSubcommands(*command))
        subcommands.push_back({sub->get_name(), sub->get_description()});
    help += Section("Commands", subcommands, m_width);
    if (const std::string footer = command->get_footer(); !footer.empty())
        help += "\n" + WrapText(footer, m_width) + "\n";
    return help;
}

void UseHelpFormat(CLI::App& command, const std::shared_ptr<HelpFormat>& format) {
    command.formatter(format);
    for (CLI::App* sub : command.get_subcommands({}))
        UseHelpFormat(*sub, format);
}

} // namespace tessel::cli
