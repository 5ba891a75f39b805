// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "machine/screen_image.h"
#include "services/end_program.h"
#include "services/task.h"

namespace krombix {

class VgaDisplay;
class TextGrid;
class TonePlayer;
class Keyboard;

// Display mode numbers as `setDisplayMode` takes them.
inline constexpr int kTextMode = 0;
inline constexpr int kGraphicsMode = 12;
// The packed colour that asks `setPaletteRegister` to keep the colour the register has.
inline constexpr std::int32_t kKeepRegister = -1;

// The screen, keyboard and speaker services. Every failure is raised with `raiseFailure`.
class Console {
public:
    Console(Machine& machine, EndSteps& endSteps);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Text grid and number format.
    void clearScreen();
    void moveCursor(int row, int column);
    void setTextColour(int attribute);
    void printLine(std::string_view text);
    void printNumber(std::int16_t value);
    void printNumber(float value);
    void printNumber(double value);
    void printNumberLine(std::int16_t value);
    void printNumberLine(float value);
    void printNumberLine(double value);

    // Display mode, palette register, box and sound.
    void setDisplayMode(int mode);
    void setPaletteRegister(int attribute, std::int32_t packedColour);
    void fillBox(int x1, int y1, int x2, int y2, int attribute);
    Task<> beep();
    Task<> tone(int frequency, float durationTicks);

    // Keyboard. A key text is empty, one character, or character 0 and the scan code.
    std::string poll();
    Task<std::string> waitChar();
    Task<std::string> readLine();

    // Shows the screen if it changed, then sleeps until input may have arrived; ends the
    // program there when it has been asked to end.
    Task<> idle();
    // Hands the screen to the machine if it changed since the last time.
    void present();
    // The last step of the program: the machine gets the screen as it was left.
    void finish();

    const ScreenImage& screen() const;
    int cursorRow() const;
    int cursorColumn() const;
    int textColour() const;
    Machine& machine() { return machine_; }

private:
    Machine& machine_;
    std::unique_ptr<VgaDisplay> display_;
    std::unique_ptr<TextGrid> grid_;
    std::unique_ptr<TonePlayer> tones_;
    std::unique_ptr<Keyboard> keyboard_;
    EndSteps& endSteps_;
};

}  // namespace krombix
