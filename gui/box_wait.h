#pragma once

#include "platform/network_wait.h"
#include "platform/stop_scope.h"

#include <stop_token>
#include <utility>

class QWidget;

namespace tessel {

// Runs an exchange with a box while `window` waits; Escape or the close box stops it, as page
// reads, commands and uploads look at the stop of their thread. The wait tells whether it was
// cancelled; the exchange's verdict says so too.
template <typename Work> auto WaitForBox(NetworkWait& wait, QWidget* window, Work work) {
    return wait.run(window, [&work](std::stop_token token) {
        const StopScope scope(std::move(token));
        return work();
    });
}

} // namespace tessel
