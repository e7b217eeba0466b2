#pragma once

#include "net/page_fetch.h"
#include "platform/box_endpoint.h"

#include <functional>
#include <string>

namespace tessel {

// How a page is fetched; tests put a scripted fake in its place.
using PageFetcher = std::function<HttpReply(const DeviceCredentials&, const std::string& path)>;

// FetchDevicePage on the box's endpoint with the default limits.
PageFetcher DevicePageFetcher();

constexpr const char* UtilityPagePath = "/utility_use.htm";

// Whether the first try waits the pause too. A read right after a command gives the box that
// pause to apply it; a read with nothing sent before it has nothing to wait for.
enum class FirstTry { AfterPause, AtOnce };

// Up to 8 tries, each after a 20 ms pause, until a body or a status comes back, the box cut its
// answer off or the wait was cancelled (then no further try is sent).
HttpReply FetchWithRetries(const DeviceCredentials& credentials, const std::string& path,
                           const PageFetcher& fetch, FirstTry firstTry = FirstTry::AfterPause);

// Whether a read gave the page: a 200 reply with a body. Everything else is "Connection Fail".
bool PageWasRead(const HttpReply& reply);

} // namespace tessel
