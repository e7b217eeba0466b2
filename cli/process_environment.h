#pragma once

#include "cli/command_environment.h"
#include "platform/system_drives.h"
#include "platform/system_transports.h"

#include <memory>

namespace tessel::cli {

// The environment of the tessel process: its standard streams and terminal, its environment
// variables, the box's web port over the system's HTTP client and the GVfs drives. Nothing is
// loaded before a command needs it.
class ProcessEnvironment final {
  public:
    ProcessEnvironment();
    ProcessEnvironment(const ProcessEnvironment&) = delete;
    ProcessEnvironment& operator=(const ProcessEnvironment&) = delete;

    CommandEnvironment& environment() { return m_environment; }

  private:
    std::unique_ptr<CommandTransport> m_commands = NewSystemCommandTransport();
    std::unique_ptr<UploadTransport> m_upload = NewSystemUploadTransport();
    std::unique_ptr<MappingNetworkDrives> m_drives;
    CommandEnvironment m_environment;
};

} // namespace tessel::cli
