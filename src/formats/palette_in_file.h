// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "formats/colour_table.h"

namespace krombix {

// A palette as a reader comes to it in a file: its name at once, its colours worked out only
// when they are asked for, since a file may hold a million palettes of which one is wanted.
class PaletteInFile {
public:
    virtual std::string name() const = 0;  // empty when the file names none
    virtual Palette palette() const = 0;

protected:
    ~PaletteInFile() = default;
};

// Given each palette of a file in turn.
using PaletteVisitor = std::function<void(const PaletteInFile&)>;

// One that the reader has worked out whole already.
class PaletteAsRead final : public PaletteInFile {
public:
    explicit PaletteAsRead(Palette palette) : palette_(std::move(palette)) {}
    std::string name() const override { return palette_.name; }
    Palette palette() const override { return palette_; }

private:
    Palette palette_;
};

}  // namespace krombix
