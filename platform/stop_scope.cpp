#include "platform/stop_scope.h"

namespace tessel {
namespace {

// A plain pointer, so the thread has nothing to destroy when it ends: with MinGW-w64's emulated
// thread-local storage and the shared thread library, a thread-local's destructor runs after its
// storage was freed, on memory that another thread may already use. Each network wait's worker
// thread would have corrupted the heap as it ended.
thread_local const std::stop_token* t_stop = nullptr;

} // namespace

StopScope::StopScope(std::stop_token token)
    : m_token(std::move(token)), m_previous(std::exchange(t_stop, &m_token)) {}

StopScope::~StopScope() {
    t_stop = m_previous;
}

bool StopRequested() {
    return t_stop && t_stop->stop_requested();
}

std::stop_token CurrentStopToken() {
    return t_stop ? *t_stop : std::stop_token();
}

} // namespace tessel
