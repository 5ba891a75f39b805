// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "commands/palette_file.h"

namespace krombix {

Point onWriteFailure(Editor& editor) {
    showMessage(editor, "UNABLE TO WRITE FILE TO DISK - HIT ANY KEY");
    return editor.trap.resumeAt(Point::FileFailureResume);
}

Point onReadFailure(Editor& editor) {
    showMessage(editor, "UNABLE TO READ FILE FROM DISK - HIT ANY KEY");
    return editor.trap.resumeAt(Point::FileFailureResume);
}

Task<Point> fileFailureResume(Editor& editor) {
    // Closing cannot fail here: a file being written is dropped, and its target kept as it was.
    editor.files.closeAfterFailure(kPaletteFileNumber);
    co_await playFailureTones(editor);
    co_await editor.console.waitChar();
    clearMessageRow(editor, kLongClear);
    co_return Point::Refresh;
}

}  // namespace krombix
