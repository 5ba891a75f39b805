// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/krombix.h"

#include <optional>

#include "commands/palette_commands.h"
#include "console/console.h"
#include "core/fatal_end.h"
#include "core/key_dispatch.h"
#include "core/menu_bar.h"
#include "core/shutdown.h"
#include "panels/info_panels.h"
#include "services/file_system.h"
#include "services/text_file.h"
#include "state/editor.h"

namespace krombix {

namespace {

// Runs the code of one point and names the point at which the loop goes on.
Task<Point> runPoint(Editor& editor, Point point) {
    switch (point) {
        case Point::StartUp:
            co_return startUp(editor);
        case Point::Refresh:
            co_return refreshPanels(editor);
        case Point::Menu:
            co_return drawMenuBar(editor);
        case Point::Poll:
            co_return co_await dispatchKey(editor);
        case Point::OnModeFailure:
            co_return onModeFailure(editor);
        case Point::EndAfterModeFailure:
            endAfterModeFailure(editor);
        case Point::OnWriteFailure:
            co_return onWriteFailure(editor);
        case Point::OnReadFailure:
            co_return onReadFailure(editor);
        case Point::FileFailureResume:
            co_return co_await fileFailureResume(editor);
    }
    co_return Point::Poll;
}

Point handlerPoint(Handler handler) {
    switch (handler) {
        case Handler::ModeFailure:
            return Point::OnModeFailure;
        case Handler::WriteFailure:
            return Point::OnWriteFailure;
        case Handler::ReadFailure:
            return Point::OnReadFailure;
    }
    return Point::OnModeFailure;
}

// A failure abandons whatever was under way and lands here, at the top of the loop; the armed
// handler then runs as a point of the loop, with nothing of the interrupted work to return into.
// It ends only by an exception: the program's end or a fatal failure.
Task<> runLoop(Editor& editor, Point point) {
    for (;;) {
        try {
            point = co_await runPoint(editor, point);
        } catch (const Failure& failure) {
            point = handlerPoint(editor.trap.take(failure));
        }
    }
}

}  // namespace

Task<int> runKrombixTask(Machine& machine, EditorSetup setup,
                         std::shared_ptr<FileSystem> fileSystem, EditorWatch watch) {
    EndSteps endSteps;
    TextFiles files(fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>());
    endSteps.add([&files] { files.closeAll(); });
    Console console(machine, endSteps);
    Editor editor{console, files, endSteps, {}, {}, {}, 0, 1, "none"};
    if (setup) setup(editor.store);
    if (watch) watch(editor);
    try {
        std::optional<Failure> fatalFailure;
        try {
            co_await runLoop(editor, Point::StartUp);
        } catch (const FatalFailure& fatal) {
            fatalFailure = fatal.failure;
        }
        // Outside the handler, which cannot wait.
        if (fatalFailure) co_await fatalEnd(editor, *fatalFailure);
    } catch (const ProgramEnd&) {
        console.finish();
    }
    co_return 0;
}

int runKrombix(Machine& machine, const EditorSetup& setup, std::shared_ptr<FileSystem> fileSystem,
               const EditorWatch& watch) {
    return finishNow(runKrombixTask(machine, setup, std::move(fileSystem), watch));
}

int runKrombix(Machine& machine, const EditorSetup& setup, std::shared_ptr<FileSystem> fileSystem) {
    return runKrombix(machine, setup, std::move(fileSystem), nullptr);
}

int runKrombix(Machine& machine, const EditorSetup& setup) {
    return runKrombix(machine, setup, nullptr, nullptr);
}

int runKrombix(Machine& machine) {
    return runKrombix(machine, nullptr, nullptr, nullptr);
}

}  // namespace krombix
