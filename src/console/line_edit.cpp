// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_edit.h"

namespace krombix {

namespace {

bool isWordCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9');
}

}  // namespace

bool LineEdit::type(std::uint8_t character) {
    const bool grows = insert_ || cursor_ == text_.size();
    if (grows && text_.size() >= kMaxLength) return false;
    if (grows) {
        text_.insert(cursor_, 1, static_cast<char>(character));
    } else {
        text_[cursor_] = static_cast<char>(character);
    }
    ++cursor_;
    return true;
}

bool LineEdit::tab() {
    do {
        if (!type(' ')) return false;
    } while (cursor_ % kTabWidth != 0);
    return true;
}

void LineEdit::backspace() {
    if (cursor_ > 0) {
        --cursor_;
        text_.erase(cursor_, 1);
    } else if (!text_.empty()) {
        text_.erase(0, 1);
    }
}

void LineEdit::deleteUnderCursor() {
    if (cursor_ < text_.size()) text_.erase(cursor_, 1);
}

void LineEdit::left() {
    if (cursor_ > 0) --cursor_;
}

bool LineEdit::right() {
    if (cursor_ == text_.size()) return type(' ');
    ++cursor_;
    return true;
}

void LineEdit::wordLeft() {
    while (cursor_ > 0 && !isWordCharacterAt(cursor_ - 1)) --cursor_;
    while (cursor_ > 0 && isWordCharacterAt(cursor_ - 1)) --cursor_;
}

void LineEdit::wordRight() {
    while (cursor_ < text_.size() && isWordCharacterAt(cursor_)) ++cursor_;
    while (cursor_ < text_.size() && !isWordCharacterAt(cursor_)) ++cursor_;
}

void LineEdit::eraseAll() {
    text_.clear();
    cursor_ = 0;
}

bool LineEdit::isWordCharacterAt(std::size_t index) const {
    return isWordCharacter(text_[index]);
}

}  // namespace krombix
