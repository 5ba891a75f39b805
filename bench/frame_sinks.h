// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "bench_machine.h"
#include "platform/frame/frame_converter.h"
#include "platform/terminal/cell_renderer.h"

namespace krombix::bench {

// The window's work for one frame: the emulated screen turned into the texture's pixels.
class WindowFrames {
public:
    static constexpr bool kShowsGlyphPixels = true;
    WindowFrames();
    BenchMachine::FrameSink sink();
    const FrameConverter& converter() const { return *converter_; }

private:
    std::unique_ptr<FrameConverter> converter_;
};

// The terminal's work for one frame: the cells composed and the bytes for the changed ones.
class TerminalFrames {
public:
    static constexpr bool kShowsGlyphPixels = false;
    explicit TerminalFrames(ColourDepth depth = ColourDepth::Direct) : renderer_(depth) {}
    BenchMachine::FrameSink sink();
    // Bytes written at each present, in order.
    const std::vector<std::size_t>& writes() const { return writes_; }
    // What a repaint of the whole grid of the last frame costs, measured the same way.
    std::size_t wholeRepaintBytes();

private:
    CellRenderer renderer_;
    CellFrame frame_;
    std::vector<std::size_t> writes_;
};

}  // namespace krombix::bench
