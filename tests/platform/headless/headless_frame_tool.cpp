// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the editor on the headless machine with the keys given on the command line and writes the
// last frame it presented as a binary PPM, each pixel through its palette register.
//   headless_frame_tool OUT.ppm KEY...   (KEY: Up Down Left Right Enter Esc, or text:CHARS)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "core/krombix.h"
#include "platform/headless/headless_machine.h"

namespace {

using krombix::HeadlessMachine;
using krombix::Key;
using krombix::ScreenImage;

bool pressNamedKey(HeadlessMachine& machine, const std::string& name) {
    static const std::map<std::string, Key> kKeys = {
        {"Up", krombix::extendedKey(72)},    {"Down", krombix::extendedKey(80)},
        {"Left", krombix::extendedKey(75)},  {"Right", krombix::extendedKey(77)},
        {"Enter", krombix::ordinaryKey(13)}, {"Esc", krombix::ordinaryKey(27)},
    };
    if (name.rfind("text:", 0) == 0) {
        machine.type(name.substr(5));
        return true;
    }
    auto found = kKeys.find(name);
    if (found == kKeys.end()) return false;
    machine.pressKey(found->second);
    return true;
}

bool writePpm(const ScreenImage& screen, const char* path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << ScreenImage::kWidth << ' ' << ScreenImage::kHeight << "\n255\n";
    for (int y = 0; y < ScreenImage::kHeight; ++y) {
        for (int x = 0; x < ScreenImage::kWidth; ++x) {
            const krombix::Rgb6& level = screen.registers[screen.pixel(x, y) & 15];
            const char rgb[3] = {static_cast<char>(krombix::toScreenLevel(level.red)),
                                 static_cast<char>(krombix::toScreenLevel(level.green)),
                                 static_cast<char>(krombix::toScreenLevel(level.blue))};
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: headless_frame_tool OUT.ppm KEY...\n";
        return 2;
    }
    HeadlessMachine machine;
    for (int i = 2; i < argc; ++i) {
        if (!pressNamedKey(machine, argv[i])) {
            std::cerr << "unknown key " << argv[i] << '\n';
            return 2;
        }
    }
    try {
        krombix::runKrombix(machine);
    } catch (const krombix::ScriptExhausted&) {
    }
    const auto& screen = machine.lastScreen();
    if (!screen || screen->mode != krombix::DisplayMode::Graphics) {
        std::cerr << "the editor presented no graphics frame\n";
        return 1;
    }
    return writePpm(*screen, argv[1]) ? 0 : 1;
}
