// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console.h"

#include "console/end_request.h"
#include "console/keyboard.h"
#include "console/text_grid.h"
#include "console/tone_player.h"
#include "console/vga_display.h"

namespace krombix {

Console::Console(Machine& machine, EndSteps& endSteps)
    : machine_(machine),
      display_(std::make_unique<VgaDisplay>(machine)),
      grid_(std::make_unique<TextGrid>(*display_)),
      tones_(std::make_unique<TonePlayer>(machine, *display_, endSteps)),
      keyboard_(std::make_unique<Keyboard>(machine, *display_, *grid_, *tones_, endSteps)),
      endSteps_(endSteps) {
    endSteps.add([tones = tones_.get()] { tones->stop(); });
    machine_.setEndSteps(&endSteps);
}

Console::~Console() {
    machine_.setEndSteps(nullptr);
}

void Console::clearScreen() {
    grid_->clearScreen();
}
void Console::moveCursor(int row, int column) {
    grid_->moveCursor(row, column);
}
void Console::setTextColour(int attribute) {
    grid_->setTextColour(attribute);
}
void Console::printLine(std::string_view text) {
    grid_->printLine(text);
}
void Console::printNumber(std::int16_t value) {
    grid_->printNumber(value);
}
void Console::printNumber(float value) {
    grid_->printNumber(value);
}
void Console::printNumber(double value) {
    grid_->printNumber(value);
}
void Console::printNumberLine(std::int16_t value) {
    grid_->printNumberLine(value);
}
void Console::printNumberLine(float value) {
    grid_->printNumberLine(value);
}
void Console::printNumberLine(double value) {
    grid_->printNumberLine(value);
}

void Console::setDisplayMode(int mode) {
    display_->setMode(mode);
    grid_->resetForMode();
}

void Console::setPaletteRegister(int attribute, std::int32_t packedColour) {
    display_->setPaletteRegister(attribute, packedColour);
}

void Console::fillBox(int x1, int y1, int x2, int y2, int attribute) {
    display_->fillBox(x1, y1, x2, y2, attribute);
}

Task<> Console::beep() {
    return tones_->beep();
}
Task<> Console::tone(int frequency, float durationTicks) {
    return tones_->tone(frequency, durationTicks);
}

std::string Console::poll() {
    return keyboard_->poll();
}
Task<std::string> Console::waitChar() {
    return keyboard_->waitChar();
}
Task<std::string> Console::readLine() {
    return keyboard_->readLine();
}

Task<> Console::idle() {
    present();
    co_await untilInput(machine_);
    endIfRequested(machine_, endSteps_);
}

void Console::present() {
    display_->presentTo(machine_);
}
void Console::finish() {
    machine_.finish(display_->screen());
}

const ScreenImage& Console::screen() const {
    return display_->screen();
}
int Console::cursorRow() const {
    return grid_->row();
}
int Console::cursorColumn() const {
    return grid_->column();
}
int Console::textColour() const {
    return grid_->textColour();
}

}  // namespace krombix
