/*
 * Keeps one stop token per thread; a scope swaps its own in and later puts the previous back, so
 * scopes nest.
 */
#include "platform/stop_scope.h"

namespace tessel {
namespace {

thread_local std::stop_token t_stop;

} // namespace

StopScope::StopScope(std::stop_token token) : m_previous(std::exchange(t_stop, std::move(token))) {}

StopScope::~StopScope() {
    t_stop = std::move(m_previous);
}

bool StopRequested() {
    return t_stop.stop_requested();
}

std::stop_token CurrentStopToken() {
    return t_stop;
}

} // namespace tessel
