#pragma once

#include <CLI/App.hpp>
#include <CLI/FormatterFwd.hpp>
#include <memory>
#include <optional>
#include <string>

namespace tessel::cli {

// The width of the help when nothing tells another: a pipe, a file, a terminal that does not say.
constexpr unsigned DefaultHelpWidth = 80;
// Narrower than this and a line holds hardly two words beside an option's name.
constexpr unsigned NarrowestHelpWidth = 40;

// The width the help is wrapped to: the COLUMNS variable when it holds a number, as the shells
// and many programs take it, else the width of the terminal standard output is, else 80.
unsigned HelpWidth(const std::optional<std::string>& columnsVariable,
                   std::optional<unsigned> terminalColumns);

// Free text wrapped to the width at its spaces. A line at the margin goes on with the lines at
// the margin under it (one paragraph) unless it ends with ':' (a heading); an indented line is a
// row of its own, its wrapped lines under its text after the first gap of two spaces
// ("  64  the command line..."), and a line indented that far below it goes on with it. The rows
// under "Examples:" are commands: they wrap with a " \" at the end, so that they still paste.
std::string WrapText(const std::string& text, unsigned width);

// tessel's help as a person reads it, as `curl --help` and `gh help` write theirs: wrapped to the
// width, each value named for what it is (SECONDS, N, ADDRESS...), and an option's range, default
// and the options it goes with or not told in words instead of in the parser's types.
class HelpFormat final : public CLI::FormatterBase {
  public:
    explicit HelpFormat(unsigned width) : m_width(width) {}

    std::string make_help(const CLI::App* command, std::string name, CLI::AppFormatMode mode) const override;

  private:
    unsigned m_width;
};

// The command and every command under it write their help in format.
void UseHelpFormat(CLI::App& command, const std::shared_ptr<HelpFormat>& format);

// The word that stands for the option's value in the help ("SECONDS", "on|off"); an argument's
// is its name, with "..." when it takes several words.
std::string ValueName(const CLI::Option& option);

} // namespace tessel::cli
