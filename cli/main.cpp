#include "cli/arguments.h"
#include "cli/commands.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>&);
};

constexpr Subcommand Subcommands[] = {
    {"discover", "discover [--wait SECONDS] [--json]", tessel::cli::RunDiscover},
    {"login", "login ADDRESS [--user NAME] [--password-stdin]", tessel::cli::RunLogin},
    {"state", "state ADDRESS [KEY ...] [--user NAME] [--password-stdin] [--json] [--show-secrets]",
     tessel::cli::RunState},
};

int Usage(FILE* out) {
    std::fprintf(out, "usage: tessel COMMAND ...\n\n");
    for (const Subcommand& command : Subcommands)
        std::fprintf(out, "  tessel %s\n", command.usage);
    std::fprintf(out, "\nThe password comes from a prompt, from standard input with --password-stdin,\n"
                      "or from the TESSEL_PASSWORD variable; never from the command line.\n");
    return out == stdout ? 0 : 64;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return Usage(stderr);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help")
        return Usage(stdout);
    for (const Subcommand& command : Subcommands) {
        if (name != command.name)
            continue;
        try {
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const tessel::cli::UsageError& error) {
            std::fprintf(stderr, "tessel %s: %s\nusage: tessel %s\n", command.name, error.what(),
                         command.usage);
            return 64;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tessel %s: %s\n", command.name, error.what());
            return 70;
        }
    }
    std::fprintf(stderr, "tessel: unknown command %s\n", name.c_str());
    return Usage(stderr);
}
