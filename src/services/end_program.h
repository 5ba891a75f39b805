// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace krombix {

// Thrown by `endProgram` once its end steps have run; the program's entry catches it and returns
// exit status 0. It is not a failure: no handler ever sees it.
struct ProgramEnd {};

// The steps that the services register to run when the program ends, in the order registered.
class EndSteps {
public:
    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Once: whichever end comes second finds nothing left to do.
    void runAll() {
        std::vector<std::function<void()>> steps = std::move(steps_);
        steps_.clear();
        for (auto& step : steps) step();
    }

private:
    std::vector<std::function<void()>> steps_;
};

// The normal end: every registered step runs, then the program ends with exit status 0.
[[noreturn]] inline void endProgram(EndSteps& steps) {
    steps.runAll();
    throw ProgramEnd{};
}

}  // namespace krombix
