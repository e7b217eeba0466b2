#include "cli/command_line.h"
#include "cli/process_environment.h"
#include "platform/terminal.h"

int main(int argc, char* argv[]) {
    tessel::UseUtf8ConsoleOutput();
    tessel::cli::ProcessEnvironment process;
    return tessel::cli::RunCommandLine(argc, argv, process.environment());
}
