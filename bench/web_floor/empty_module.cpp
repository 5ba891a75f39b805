// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's floor: an emscripten module that does nothing, linked with the page's flags.
int main() {
    return 0;
}
