// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "services/task.h"
#include "state/editor.h"

namespace krombix {

// The one question the editor answers with Y or N.
inline constexpr std::string_view kZeroingQuestion = "ZEROING OUT PALETTE - ARE YOU SURE? (Y / N)";
// The file-name questions of psave and pload.
inline constexpr std::string_view kSavePrompt = "name of MAP file to save as?";
inline constexpr std::string_view kLoadPrompt = "name of MAP file to load?";

// The commands behind Enter and the key "0"; each ends at the refresh point.
Task<Point> enterRayTraceValues(Editor& editor);
Task<Point> loadPalette(Editor& editor);
Task<Point> savePalette(Editor& editor);
Point resetPalette(Editor& editor);
Task<Point> zeroPalette(Editor& editor);

// The handlers that a save and a load arm, and the point at which both resume.
Point onWriteFailure(Editor& editor);
Point onReadFailure(Editor& editor);
Task<Point> fileFailureResume(Editor& editor);

}  // namespace krombix
