#pragma once

#include "cli/config_file.h"
#include "net/command_sender.h"
#include "net/page_read.h"
#include "platform/drive_mapping.h"
#include "platform/network_adapter.h"
#include "platform/upload_transport.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessel::cli {

// A line typed at the terminal itself after the prompt, echoed only when asked; none without a
// terminal (see AskTerminal).
using TerminalPrompt = std::function<std::optional<std::string>(const std::string& prompt, bool echo)>;

// The value of an environment variable; none when it is not set.
using VariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Everything a command reads and writes besides its parsed options: its streams, the terminal it
// asks on, the environment variables, and the transports that reach the box and the PC's drives.
// main builds it from the process (ProcessEnvironment); tests build one from string streams and
// scripted fakes and run whole commands in-process.
struct CommandEnvironment {
    std::ostream& out;
    std::ostream& err;
    // Standard input: --password-stdin reads its lines here.
    std::istream& in;
    // Only then are the wait line and the upload's progress bar drawn on standard error.
    bool errIsTerminal = false;
    TerminalPrompt askTerminal;
    VariableLookup variable;
    PageFetcher fetchPage;
    CommandTransport& commands;
    UploadTransport& upload;
    MappingNetworkDrives& drives;
    std::function<std::vector<NetworkAdapter>()> adapters;
    // The user's config file, read once the command line is parsed.
    CliConfig config{};
    // --quiet: no notes (see Note); --verbose: a line for every request to a box.
    bool quiet = false;
    bool verbose = false;
};

} // namespace tessel::cli
