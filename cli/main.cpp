/*
 * Prepares console output, rebuilds the argument array from ProcessArguments and returns the
 * status of RunCommandLine.
 */
#include "cli/command_line.h"
#include "cli/process_environment.h"
#include "platform/process_text.h"
#include "platform/terminal.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    tessel::UseUtf8ConsoleOutput();
    const std::vector<std::string> arguments = tessel::ProcessArguments(argc, argv);
    // These pointers refer into arguments, which must stay alive and unchanged until
    // RunCommandLine returns.
    std::vector<const char*> texts;
    texts.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        texts.push_back(argument.c_str());
    // The closing null follows the argv convention and is not counted in the size passed on.
    texts.push_back(nullptr);
    tessel::cli::ProcessEnvironment process;
    return tessel::cli::RunCommandLine(int(arguments.size()), texts.data(), process.environment());
}
