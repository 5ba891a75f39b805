// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/scenario.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "services/cp437.h"

namespace krombix::testing {

Scenario& Scenario::press(Key key) {
    machine_.pressKey(key);
    return *this;
}

Scenario& Scenario::type(std::string_view text) {
    machine_.type(text);
    return *this;
}

Scenario& Scenario::up(int times) {
    for (int i = 0; i < times; ++i) press(extendedKey(scan::kUp));
    return *this;
}

Scenario& Scenario::down(int times) {
    for (int i = 0; i < times; ++i) press(extendedKey(scan::kDown));
    return *this;
}

Scenario& Scenario::left(int times) {
    for (int i = 0; i < times; ++i) press(extendedKey(scan::kLeft));
    return *this;
}

Scenario& Scenario::right(int times) {
    for (int i = 0; i < times; ++i) press(extendedKey(scan::kRight));
    return *this;
}

Scenario& Scenario::enter() {
    return press(ordinaryKey(13));
}

Scenario& Scenario::esc() {
    return press(ordinaryKey(27));
}

Scenario& Scenario::select(int menuItem) {
    return right(menuItem - 1);
}

Scenario& Scenario::run(const EditorSetup& setup) {
    try {
        exitStatus_ = runKrombix(machine_, setup);
        ended_ = true;
    } catch (const ScriptExhausted&) {
        ended_ = false;
    }
    return *this;
}

const ScreenImage& Scenario::screen() const {
    if (!machine_.lastScreen()) throw std::logic_error("the program never showed its screen");
    return *machine_.lastScreen();
}

std::string Scenario::text(int row, int from, int to) const {
    std::string out;
    for (int column = from; column <= to; ++column) {
        out.push_back(static_cast<char>(screen().cell(row, column).character));
    }
    return out;
}

std::string Scenario::utf8Text(int row, int from, int to) const {
    std::string out;
    for (char ch : text(row, from, to)) out += glyphToUtf8(static_cast<std::uint8_t>(ch));
    return out;
}

std::uint8_t Scenario::colourAt(int row, int column) const {
    return screen().cell(row, column).attribute;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krombix-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

InFolder::InFolder(const TemporaryFolder& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.path());
}

InFolder::~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace krombix::testing
