// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

struct Editor;

// The editor of the run that starts, for the page's palette view to read; none between runs.
void watchEditorForThePage(const Editor& editor);
void forgetEditorForThePage();

}  // namespace krombix
