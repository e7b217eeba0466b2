#include "cli/process_environment.h"

#include "cli/password_source.h"
#include "platform/terminal.h"

#include <cstdlib>
#include <iostream>

namespace tessel::cli {
namespace {

std::optional<std::string> ProcessVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str()))
        return value;
    return std::nullopt;
}

} // namespace

ProcessEnvironment::ProcessEnvironment()
    : m_drives(NewSystemNetworkDrives()), // GVfs on Linux, the network provider on Windows
      m_environment{.out = std::cout,
                    .err = std::cerr,
                    .in = std::cin,
                    .errIsTerminal = StandardErrorIsTerminal(),
                    .askTerminal = AskTerminal,
                    .variable = ProcessVariable,
                    .fetchPage = DevicePageFetcher(),
                    .commands = *m_commands,
                    .upload = *m_upload,
                    .drives = *m_drives,
                    .adapters = NetworkAdapters} {}

} // namespace tessel::cli
