// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/krombix.h"
#include "platform/headless/headless_machine.h"
#include "state/palette_store.h"

namespace krombix::testing {

// Runs the program from its real entry on the headless machine with a script of keys, then
// lets a test read what the user would have seen and heard.
class Scenario {
public:
    explicit Scenario(bool hasGraphics = true) : machine_(hasGraphics) {}

    Scenario& press(Key key);
    Scenario& type(std::string_view text);  // ordinary keys, "\r" for Enter
    Scenario& up(int times = 1);
    Scenario& down(int times = 1);
    Scenario& left(int times = 1);
    Scenario& right(int times = 1);
    Scenario& enter();
    Scenario& esc();
    Scenario& select(int menuItem);  // moves right from red to the item (once, from the start)

    // Runs until the program ends or waits for a key the script no longer has.
    Scenario& run(const EditorSetup& setup = nullptr);

    bool ended() const { return ended_; }
    int exitStatus() const { return exitStatus_; }
    HeadlessMachine& machine() { return machine_; }
    const ScreenImage& screen() const;

    // Row r, columns from..to (1-based, inclusive) as code page 437 text.
    std::string text(int row, int from = 1, int to = 80) const;
    // The same as UTF-8, box-drawing characters included.
    std::string utf8Text(int row, int from = 1, int to = 80) const;
    std::uint8_t colourAt(int row, int column) const;
    Rgb6 colourWindow() const { return screen().registers[2]; }
    std::uint8_t pixel(int x, int y) const { return screen().pixel(x, y); }

private:
    HeadlessMachine machine_;
    bool ended_ = false;
    int exitStatus_ = -1;
};

// A fresh temporary folder, removed with everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// The folder as the working directory while the object lives, so that the names a test types
// are short and the same on every machine, whatever the temporary folder's path.
class InFolder {
public:
    explicit InFolder(const TemporaryFolder& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, std::string_view bytes);

}  // namespace krombix::testing
