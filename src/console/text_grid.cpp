// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/text_grid.h"

#include <string>

#include "console/number_format.h"
#include "console/vga_display.h"
#include "services/failure.h"

namespace krombix {

TextGrid::TextGrid(VgaDisplay& display) : display_(display), height_(display.rows()) {
    resetForMode();
}

void TextGrid::resetForMode() {
    height_ = display_.rows();
    row_ = 1;
    column_ = 1;
    colour_ = display_.mode() == DisplayMode::Graphics ? 15 : 7;
}

void TextGrid::clearScreen() {
    display_.clear();
    row_ = 1;
    column_ = 1;
}

void TextGrid::moveCursor(int row, int column) {
    if (row < 1 || row > height_ || column < 1 || column > kColumns) {
        raiseFailure(error::kIllegalFunctionCall);
    }
    row_ = row;
    column_ = column;
}

void TextGrid::setTextColour(int attribute) {
    if (attribute < 0 || attribute > 15) raiseFailure(error::kIllegalFunctionCall);
    colour_ = static_cast<std::uint8_t>(attribute);
}

void TextGrid::printLine(std::string_view text) {
    printItem(text);
    endLine();
}

void TextGrid::printNumber(std::int16_t value) {
    printNumberItem(numberText(value));
}
void TextGrid::printNumber(float value) {
    printNumberItem(numberText(value));
}
void TextGrid::printNumber(double value) {
    printNumberItem(numberText(value));
}

void TextGrid::printNumberLine(std::int16_t value) {
    printNumber(value);
    endLine();
}

void TextGrid::printNumberLine(float value) {
    printNumber(value);
    endLine();
}

void TextGrid::printNumberLine(double value) {
    printNumber(value);
    endLine();
}

void TextGrid::printNumberItem(std::string_view numberText) {
    std::string item(numberText);
    item += ' ';
    printItem(item);
}

void TextGrid::printItem(std::string_view item) {
    const int columnsLeft = kPastLastColumn - column_;
    if (static_cast<int>(item.size()) > columnsLeft && column_ != 1) endLine();
    for (char character : item) writeCharacter(static_cast<std::uint8_t>(character));
}

void TextGrid::writeCharacter(std::uint8_t character) {
    if (column_ > kColumns) endLine();
    display_.writeCell(row_, column_, character, colour_);
    ++column_;
}

bool TextGrid::endLine() {
    column_ = 1;
    if (row_ < lastScrollingRow()) {
        ++row_;
        return false;
    }
    display_.scrollUp(1, lastScrollingRow());
    row_ = lastScrollingRow();
    return true;
}

void TextGrid::placeCursor(int row, int column) {
    row_ = row;
    column_ = column;
}

}  // namespace krombix
