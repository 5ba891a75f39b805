// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace krombix::testing {

// Under CI (CI set) every piece of the suite must be there.
inline bool underContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

inline std::string missingCollectionMessage(const std::filesystem::path& folder) {
    return "no collection of real files at " + folder.string() + " (../shared beside the project)";
}

}  // namespace krombix::testing

// Goes on only when the collection of real files kept beside the project is there: without it
// the test fails under CI, which must run it, and skips elsewhere, saying which folder it lacks.
#define KROMBIX_NEEDS_COLLECTION(folder)                                                       \
    if (!std::filesystem::is_directory(folder)) {                                              \
        if (::krombix::testing::underContinuousIntegration()) {                                \
            FAIL() << ::krombix::testing::missingCollectionMessage(folder) << ": CI needs it"; \
        }                                                                                      \
        GTEST_SKIP() << ::krombix::testing::missingCollectionMessage(folder);                  \
    }
