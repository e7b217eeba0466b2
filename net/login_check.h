#pragma once

#include "net/page_read.h"

namespace tessel {

// What the state page's read told of a login. The login window heeds only a page's word, so a
// 401 alone is no answer there, while `tessel login` tells it apart from no answer.
struct LoginCheck {
    Verdict verdict = Verdict::NoAnswer;
    bool pageCame = false;

    bool accepted() const { return pageCame && verdict == Verdict::Answered; }
    bool refused() const { return pageCame && verdict == Verdict::LoginRefused; }
};

// Asks the box for its state page with the given credentials. Without an address there is no box
// to vouch for them, so that is no answer rather than an accepted login.
LoginCheck CheckDeviceLogin(const DeviceCredentials& credentials,
                            const PageFetcher& fetch = DevicePageFetcher(),
                            FirstTry firstTry = FirstTry::AfterPause);

} // namespace tessel
