#pragma once

#include "cli/command_environment.h"
#include "net/curl_command_transport.h"
#include "net/curl_upload_transport.h"
#include "platform/system_drives.h"

#include <memory>

namespace tessel::cli {

// The environment of the tessel process: its standard streams and terminal, its environment
// variables, the box's web port over libcurl and the GVfs drives. Nothing is loaded before a
// command needs it.
class ProcessEnvironment final {
  public:
    ProcessEnvironment();
    ProcessEnvironment(const ProcessEnvironment&) = delete;
    ProcessEnvironment& operator=(const ProcessEnvironment&) = delete;

    CommandEnvironment& environment() { return m_environment; }

  private:
    CurlCommandTransport m_commands;
    CurlUploadTransport m_upload;
    std::unique_ptr<MappingNetworkDrives> m_drives;
    CommandEnvironment m_environment;
};

} // namespace tessel::cli
