// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/line_reader.h"

#include <algorithm>
#include <cerrno>

#include "services/failure.h"
#include "services/file_system.h"
#include "services/os_error_mapping.h"

namespace krombix {

namespace {
constexpr int kEndOfFileCharacter = 26;

// A byte that goes into the line as it is.
bool isPlain(unsigned char c) {
    return c != 0 && c != '\n' && c != '\r' && c != kEndOfFileCharacter;
}

}  // namespace

LineReader::~LineReader() {
    fileSystem_.close(fd_);
}

std::string LineReader::readLine() {
    std::string line;
    std::size_t taken = 0;  // bytes of this line so far, NULs included
    for (int c = peekByte(); c >= 0; c = peekByte()) {
        if (c == '\n' || c == '\r') {
            ++count_;
            if (c == '\r' && peekByte() == '\n') ++count_;
            return line;
        }
        if (taken == kLongestLine) raiseFailure(error::kLineBufferOverflow);
        if (c == 0) {
            ++count_;
            ++taken;
            continue;
        }
        const std::size_t run = plainRun(kLongestLine - taken);
        line.append(buffer_.data() + count_, run);
        count_ += run;
        taken += run;
    }
    // Blanks and NULs alone before the end of the file are no line: the read passes over them
    // and meets the end.
    if (line.find_first_not_of(' ') == std::string::npos) raiseFailure(error::kInputPastEndOfFile);
    return line;
}

std::size_t LineReader::plainRun(std::size_t most) const {
    const std::size_t end = std::min(filled_, count_ + most);
    std::size_t at = count_;
    while (at < end && isPlain(static_cast<unsigned char>(buffer_[at]))) ++at;
    return at - count_;
}

int LineReader::peekByte() {
    if (!atEnd_ && count_ == filled_) fillBuffer();
    if (atEnd_) return -1;
    const auto c = static_cast<unsigned char>(buffer_[count_]);
    if (c == kEndOfFileCharacter) {
        atEnd_ = true;
        return -1;
    }
    return c;
}

void LineReader::fillBuffer() {
    ssize_t got;
    do {
        got = fileSystem_.read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) raiseFailure(transferFailure(errno));
    count_ = 0;
    filled_ = static_cast<std::size_t>(got);
    if (got == 0) atEnd_ = true;
}

}  // namespace krombix
