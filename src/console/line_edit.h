// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace krombix {

// The text of a line entry and its cursor index, with the editing keys as operations. Knows
// nothing of the screen. Operations that would pass the length limit give false and change nothing.
class LineEdit {
public:
    static constexpr std::size_t kMaxLength = 255;
    static constexpr std::size_t kTabWidth = 8;

    const std::string& text() const { return text_; }
    std::size_t cursor() const { return cursor_; }
    bool insertMode() const { return insert_; }

    bool type(std::uint8_t character);
    bool tab();
    void backspace();
    void deleteUnderCursor();
    void left();
    bool right();
    void home() { cursor_ = 0; }
    void end() { cursor_ = text_.size(); }
    void wordLeft();
    void wordRight();
    void eraseToEnd() { text_.erase(cursor_); }
    void eraseAll();
    void toggleInsert() { insert_ = !insert_; }

private:
    bool isWordCharacterAt(std::size_t index) const;

    std::string text_;
    std::size_t cursor_ = 0;
    bool insert_ = false;
};

}  // namespace krombix
