// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <utility>

#include "services/failure.h"
#include "services/text_file.h"

namespace krombix::testing {

// The failure number that `action` raises, 0 when it raises none.
template <typename Action>
int failureOf(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

// Saves a palette of 256 black entries as the program does, closing the file after a failure
// as its recovery does; the failure number, 0 when it landed.
inline int saveBlackPalette(TextFiles& files, const std::string& path) {
    try {
        files.openForWriting(1, path);
        for (int entry = 0; entry < 256; ++entry) files.writeLine(1, "0 0 0");
        files.close(1);
    } catch (const Failure& failure) {
        files.closeAfterFailure(1);
        return failure.number;
    }
    return 0;
}

inline int saveBlackPalette(const std::string& path) {
    TextFiles files;
    return saveBlackPalette(files, path);
}

}  // namespace krombix::testing
