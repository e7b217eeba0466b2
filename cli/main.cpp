#include "cli/command_line.h"
#include "cli/process_environment.h"

int main(int argc, char* argv[]) {
    tessel::cli::ProcessEnvironment process;
    return tessel::cli::RunCommandLine(argc, argv, process.environment());
}
