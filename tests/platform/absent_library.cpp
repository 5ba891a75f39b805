// SPDX-License-Identifier: GPL-2.0-or-later
// A library that the tests build and then leave out of every search path, so that a module
// needing it cannot be loaded.
extern "C" int krombixAbsentLibraryAnswer() {
    return 42;
}
