#pragma once

namespace tessel {

// How one exchange with a box ended: a page read, a command or an upload. The windows and
// `tessel` judge by this value alone, never by headers or by which message was shown.
enum class Verdict {
    Answered,     // a whole page came back, or the box took the command
    FailurePage,  // the box answered the command with its failure page
    OtherAnswer,  // the box answered with something else: another status, a page without its marker
    LoginRefused, // the box refused the credentials (401, with or without a page)
    NoAnswer,     // the box was never reached, or nothing at all came back
    CutOff,       // the answer stopped short or passed a bound (its deadline, its size)
    Cancelled,    // the user stopped the wait; nothing is reported
    Unconfirmed,  // a command went out, but no answer tells whether the box took it: the answer was
                  // lost or cut, or the box was gone right after it
};

// The box received what was sent: every verdict but no answer and a cancelled wait.
constexpr bool Delivered(Verdict verdict) {
    return verdict != Verdict::NoAnswer && verdict != Verdict::Cancelled;
}

} // namespace tessel
