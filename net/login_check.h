#pragma once

#include "net/state_page.h"

namespace tessel {

enum class LoginResult { Accepted = 0, Refused = 1, OtherStatus = 2, NoAnswer = 3 };

// The login window's 0..3 and, beside it, what happened (a cancelled wait, a 401 without a page).
struct LoginCheck {
    LoginResult result = LoginResult::NoAnswer;
    Verdict verdict = Verdict::NoAnswer;
};

// Asks the box for its state page with the given credentials. Without an address there is no box
// to vouch for them, so that is no answer rather than an accepted login.
LoginCheck CheckDeviceLogin(const DeviceCredentials& credentials,
                            const PageFetcher& fetch = DevicePageFetcher(),
                            FirstTry firstTry = FirstTry::AfterPause);

// What a reply to the state page says about the login: a page without a body is no answer.
LoginResult LoginResultOf(const HttpReply& reply);

} // namespace tessel
