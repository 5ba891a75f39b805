// SPDX-License-Identifier: GPL-2.0-or-later
// A window module that needs a library which is not installed.
extern "C" int krombixAbsentLibraryAnswer();

extern "C" void* krombixOpenWindowMachine() {
    return krombixAbsentLibraryAnswer() == 0 ? nullptr : nullptr;
}
