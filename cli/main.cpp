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
    {"mount", "mount ADDRESS SHARE [--letter X] [--reconnect] [--password-stdin]", tessel::cli::RunMount},
    {"set-names", "set-names ADDRESS HOST GROUP [--user NAME] [--password-stdin]", tessel::cli::RunSetNames},
    {"set-password",
     "set-password ADDRESS [--user NAME] [--password-stdin]  (the new password: asked twice, "
     "the next line of standard input with --password-stdin, or TESSEL_NEW_PASSWORD)",
     tessel::cli::RunSetPassword},
    {"set-time",
     "set-time ADDRESS [--date Y/M/D] [--time H:M:S] [--sntp enable|disable] [--server NAME] [--zone H] "
     "[--user NAME] [--password-stdin]",
     tessel::cli::RunSetTime},
    {"set-dhcp-server", "set-dhcp-server ADDRESS enable|disable [--user NAME] [--password-stdin]",
     tessel::cli::RunSetDhcpServer},
    {"set-language", "set-language ADDRESS INDEX [--user NAME] [--password-stdin]",
     tessel::cli::RunSetLanguage},
    {"set-ip", "set-ip ADDRESS auto|static IP MASK GATEWAY [PDNS [SDNS]] [--user NAME] [--password-stdin]",
     tessel::cli::RunSetIp},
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
