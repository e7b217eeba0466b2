#pragma once

#include "app/app_context.h"
#include "platform/discovery_socket.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace tessel {

// The whole program: every window created once, in the fixed order, and kept until the end.
class ScanTesselApp final {
  public:
    ScanTesselApp(PlatformServices services, std::unique_ptr<DiscoverySocket> socket);
    ~ScanTesselApp();

    // Shows the device list, the one window visible at start.
    void start();

    AppContext& context() { return m_context; }
    const Forms& forms() const { return m_context.forms; }

  private:
    AppContext m_context;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

} // namespace tessel
