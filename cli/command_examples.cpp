#include "cli/command_examples.h"

namespace tessel::cli {
namespace {

constexpr const char* ExitPointer = "Exit status: see 'tessel --help'.";

// For "boxes" this gives the heading, two indented lines, an empty line and then the pointer. A
// command without an entry gets the pointer alone.
std::string Footer(const std::string& command) {
    std::string footer;
    for (const CommandExamples& examples : Examples()) {
        // The whole path must match, so "folder" does not pick up the samples of "folder list".
        // The loop does not stop at a match: a second entry with the same words would add a second
        // "Examples:" block.
        if (command != examples.command)
            continue;
        footer += "Examples:\n";
        for (const char* line : examples.lines)
            footer += std::string("  ") + line + "\n";
        footer += "\n";
    }
    return footer + ExitPointer;
}

// Sets this command's footer, then does the same for everything nested in it. From "ftp" the path
// grows to "ftp account" and then "ftp account set", which is the form the table's keys have.
void AddTo(CLI::App& command, const std::string& path) {
    command.footer(Footer(path));
    // The empty filter makes CLI11 return every subcommand defined; the call without an argument
    // returns only those found by parsing, and none has been parsed while the help is being set
    // up.
    for (CLI::App* sub : command.get_subcommands({}))
        AddTo(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
}

} // namespace

const std::vector<CommandExamples>& Examples() {
    static const std::vector<CommandExamples> examples = {
        {"discover",
         {"tessel discover", "tessel discover --wait 5 --json",
          "tessel discover --address 10.1.2.20 --address 10.1.2.21",
          "tessel discover --subnet 10.1.2.0/24 --plain"}},
        {"boxes", {"tessel boxes", "tessel boxes --names"}},
        {"login",
         {"tessel login 192.168.1.20", "tessel login 192.168.1.20 192.168.1.21 192.168.1.22",
          "secret-tool lookup box nas | tessel login 192.168.1.20 --user admin --password-stdin"}},
        {"state",
         {"tessel state 192.168.1.20", "tessel state 192.168.1.20 host_name ip --json",
          "tessel state 192.168.1.20 192.168.1.21 host_name", "tessel state --all host_name --json"}},
        {"mount",
         {"tessel mount 192.168.1.20 PUBLIC", "tessel mount 192.168.1.20 PHOTOS --letter p --reconnect"}},
        {"set-names",
         {"tessel set-names 192.168.1.20 NAS-OFFICE WORKGROUP",
          "tessel set-names 192.168.1.20 192.168.1.21 NAS WORKGROUP --jobs 2"}},
        {"set-password", {"tessel set-password 192.168.1.20"}},
        {"set-time",
         {"tessel set-time 192.168.1.20 --sntp on --server pool.ntp.org --zone 1",
          "tessel set-time 192.168.1.20 --sntp off --date 2026/12/24 --time 18:00:00"}},
        {"set-dhcp-server", {"tessel set-dhcp-server 192.168.1.20 disable"}},
        {"set-language", {"tessel set-language 192.168.1.20 0"}},
        {"set-ip",
         {"tessel set-ip 192.168.1.20 auto",
          "tessel set-ip 192.168.1.20 static 192.168.1.30 255.255.255.0 192.168.1.1 192.168.1.1"}},
        {"firmware", {"tessel firmware 192.168.1.20 fw-1.2.1.bin --wait"}},
        {"reboot", {"tessel reboot 192.168.1.20 --yes --wait", "tessel reboot --all"}},
        {"reset", {"tessel reset 192.168.1.20"}},
        {"folder", {"tessel folder list 192.168.1.20", "tessel folder share 192.168.1.20 PHOTOS"}},
        {"folder list", {"tessel folder list 192.168.1.20 --json"}},
        {"folder create", {"tessel folder create 192.168.1.20 PHOTOS"}},
        {"folder rename", {"tessel folder rename 192.168.1.20 PHOTOS PICTURES"}},
        {"folder delete", {"tessel folder delete 192.168.1.20 PHOTOS --yes"}},
        {"folder share", {"tessel folder share 192.168.1.20 PHOTOS"}},
        {"folder unshare", {"tessel folder unshare 192.168.1.20 PHOTOS"}},
        {"folder password", {"tessel folder password 192.168.1.20 PHOTOS"}},
        {"disk", {"tessel disk show 192.168.1.20", "tessel disk scan 192.168.1.20 --follow"}},
        {"disk show", {"tessel disk show 192.168.1.20 --json"}},
        {"disk sleep", {"tessel disk sleep 192.168.1.20 15", "tessel disk sleep 192.168.1.20 0"}},
        {"disk scan", {"tessel disk scan 192.168.1.20 --follow --timeout 600"}},
        {"disk clear", {"tessel disk clear 192.168.1.20"}},
        {"disk format", {"tessel disk format 192.168.1.20"}},
        {"ftp", {"tessel ftp show 192.168.1.20", "tessel ftp server 192.168.1.20 --enable --port 2121"}},
        {"ftp server",
         {"tessel ftp server 192.168.1.20 --enable --port 21", "tessel ftp server 192.168.1.20 --disable"}},
        {"ftp anonymous", {"tessel ftp anonymous 192.168.1.20 --enable --read-only --home PUBLIC"}},
        {"ftp show", {"tessel ftp show 192.168.1.20 --json"}},
        {"ftp account",
         {"tessel ftp account add 192.168.1.20 bob", "tessel ftp account set 192.168.1.20 bob --password"}},
        {"ftp account add", {"tessel ftp account add 192.168.1.20 bob"}},
        {"ftp account delete", {"tessel ftp account delete 192.168.1.20 bob --yes"}},
        {"ftp account enable", {"tessel ftp account enable 192.168.1.20 bob"}},
        {"ftp account disable", {"tessel ftp account disable 192.168.1.20 bob"}},
        {"ftp account set", {"tessel ftp account set 192.168.1.20 bob --read-write --password"}},
        {"ftp account folders", {"tessel ftp account folders 192.168.1.20 bob --add PUBLIC --remove PHOTOS"}},
        {"settings",
         {"tessel settings save 192.168.1.20 --output office.toml",
          "tessel settings diff office.toml 192.168.1.20 192.168.1.21",
          "tessel settings apply office.toml 192.168.1.21"}},
        {"settings save",
         {"tessel settings save 192.168.1.20 --output office.toml",
          "tessel settings save 192.168.1.20 --output office-secrets.toml --with-secrets"}},
        {"settings diff",
         {"tessel settings diff office.toml 192.168.1.21",
          "tessel settings diff office.toml 192.168.1.21 192.168.1.22 --jobs 2",
          "tessel settings diff office.toml --all"}},
        {"settings apply",
         {"tessel settings apply office.toml 192.168.1.21 --dry-run",
          "tessel settings apply office.toml 192.168.1.21 192.168.1.22 --yes"}},
    };
    return examples;
}

// Starts at the root's children, so the root keeps its own footer with the full exit table. It
// must run after all commands have been added, because one added later would get neither samples
// nor pointer.
void AddExamplesToHelp(CLI::App& tessel) {
    for (CLI::App* command : tessel.get_subcommands({}))
        AddTo(*command, command->get_name());
}

} // namespace tessel::cli
