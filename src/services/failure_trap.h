// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "services/failure.h"

namespace krombix {

// Thrown when a failure cannot be handed to a handler; the main loop turns it into the fatal end.
struct FatalFailure {
    Failure failure;
};

// Where the next failure goes: one armed handler, or the fatal end. The handlers themselves are
// points of the main loop; the trap only names which one is armed.
template <typename Handler>
class FailureTrap {
public:
    void arm(Handler handler) { armed_ = handler; }

    void disarm() {
        if (handling_) throw FatalFailure{Failure{errorNumber_, place_}};
        armed_.reset();
    }

    // A failure has reached the top of the main loop: gives the handler to run, or throws
    // FatalFailure when none can take it (none armed, an internal number, or one being handled).
    Handler take(const Failure& failure) {
        errorNumber_ = failure.number;
        place_ = failure.place;
        if (failure.number > 255 || !armed_ || handling_) throw FatalFailure{failure};
        handling_ = true;
        return *armed_;
    }

    // Ends the handling of the current failure; the handler goes on at `point`.
    template <typename Point>
    Point resumeAt(Point point) {
        if (!handling_) raiseFailure(error::kResumeWithoutFailure);
        handling_ = false;
        errorNumber_ = 0;
        return point;
    }

    std::optional<Handler> armed() const { return armed_; }
    bool handling() const { return handling_; }
    int errorNumber() const { return errorNumber_; }

private:
    std::optional<Handler> armed_;
    bool handling_ = false;
    int errorNumber_ = 0;
    std::uint32_t place_ = 0;
};

}  // namespace krombix
