// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "machine/machine.h"
#include "services/task.h"

namespace krombix {

class FileSystem;
struct Editor;
struct PaletteStore;

// The program's entry on a machine: start-up, the loop, and the end. Gives the exit status.
int runKrombix(Machine& machine);

// The same with the palette store prepared before start-up: a seam for tests.
using EditorSetup = std::function<void(PaletteStore&)>;
int runKrombix(Machine& machine, const EditorSetup& setup);
// The same with the files in a file system of the machine's own (the web page's folder).
int runKrombix(Machine& machine, const EditorSetup& setup, std::shared_ptr<FileSystem> fileSystem);

// The same, showing the editor's state, read-only, to a view beside the screen before start-up;
// the view may keep it until the run ends.
using EditorWatch = std::function<void(const Editor&)>;
int runKrombix(Machine& machine, const EditorSetup& setup, std::shared_ptr<FileSystem> fileSystem,
               const EditorWatch& watch);

// The program as a task, for a machine whose waits return to its host (the web page): it is
// suspended at each wait and resumed by the machine. `runKrombix` runs it on a machine that
// blocks.
Task<int> runKrombixTask(Machine& machine, EditorSetup setup,
                         std::shared_ptr<FileSystem> fileSystem, EditorWatch watch);

}  // namespace krombix
