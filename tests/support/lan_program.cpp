/*
 * Builds the complete application on real discovery, command and upload transports for tests, and
 * reads from an environment variable which boxes the tests can talk to.
 */
#include "tests/support/lan_program.h"

#include "core/login_state.h"
#include "platform/curl_command_transport.h"
#include "platform/curl_upload_transport.h"
#include "platform/network_adapter.h"
#include "platform/udp_discovery_socket.h"

#include <cstdlib>
#include <sstream>

namespace tessel::testing {

std::unique_ptr<ScanTesselApp> StartProgramOnLan(MessageBoxService& messages, NetworkDriveService& drives) {
    // The login state outlives one program object, so credentials left by an earlier test would
    // carry over without this.
    Login() = DeviceCredentials{};
    auto app = std::make_unique<ScanTesselApp>(
        PlatformServices{
            .messages = messages, .drives = drives, .adapters = NetworkAdapters, .endProcess = [](int) {}},
        std::make_unique<UdpDiscoverySocket>(), std::make_unique<CurlCommandTransport>(),
        std::make_unique<CurlUploadTransport>());
    app->start();
    return app;
}

std::vector<std::string> LanBoxAddresses(size_t count, const char* variable) {
    const char* list = std::getenv(variable);
    // getenv gives null for an unset variable, and a string must not be built from null.
    std::istringstream words(list ? list : "");
    // Sized up front, so a short list still gives count entries.
    std::vector<std::string> addresses(count);
    for (std::string& address : addresses)
        words >> address;
    return addresses;
}

} // namespace tessel::testing
