// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the program's icon at one size as a PNG file, for the desktop's icon theme; maskable:
// the one an installed web app shows where the system crops it.
//   write_icon_png SIZE OUTPUT.png [maskable]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "platform/sdl/window_icon.h"
#include "services/png_image.h"

int main(int argc, char** argv) {
    const bool maskable = argc == 4 && std::string_view(argv[3]) == "maskable";
    const int size = argc == 3 || maskable ? std::atoi(argv[1]) : 0;
    if (size <= 0) {
        std::cerr << "usage: write_icon_png SIZE OUTPUT.png [maskable]\n";
        return 2;
    }
    const std::vector<unsigned char> png = krombix::encodePng(
        size, size, maskable ? krombix::drawMaskableIcon(size) : krombix::drawWindowIcon(size));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
        std::cerr << "write_icon_png: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
