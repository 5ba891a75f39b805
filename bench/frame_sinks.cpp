// SPDX-License-Identifier: GPL-2.0-or-later
#include "frame_sinks.h"

#include "platform/terminal/cell_frame.h"

namespace krombix::bench {

// Each sink runs one back-end's conversion for a presented frame, and the terminal's also records
// the byte count. Both sinks capture this, so the object must stay in place for as long as a
// machine may call them.
WindowFrames::WindowFrames() : converter_(std::make_unique<FrameConverter>(PixelOrder::Argb32)) {}

BenchMachine::FrameSink WindowFrames::sink() {
    return [this](const ScreenImage& screen, const Damage& damage) {
        converter_->convert(screen, damage);
    };
}

BenchMachine::FrameSink TerminalFrames::sink() {
    return [this](const ScreenImage& screen, const Damage& damage) {
        updateFrame(frame_, screen, damage);
        writes_.push_back(renderer_.render(frame_).size());
    };
}

std::size_t TerminalFrames::wholeRepaintBytes() {
    return renderer_.redraw().size();
}

}  // namespace krombix::bench
