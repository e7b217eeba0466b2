#include "cli/command_line.h"

int main(int argc, char* argv[]) {
    const tessel::cli::ParsedCommandLine parsed = tessel::cli::ParseCommandLine(argc, argv);
    return parsed.run ? tessel::cli::RunParsedCommand(parsed) : parsed.exitStatus;
}
