/*
 * Ties a command's environment to the real process: its standard streams, terminal, variables,
 * system transports and network drives.
 */
#include "cli/process_environment.h"

#include "cli/password_source.h"
#include "platform/process_text.h"
#include "platform/terminal.h"

#include <iostream>

namespace tessel::cli {
// Members initialize in declaration order, so m_environment must stay declared last: it
// dereferences the three owning pointers, which must be set by then.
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
