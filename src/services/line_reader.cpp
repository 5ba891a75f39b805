#include "services/line_reader.h"

#include <cerrno>

#include "services/failure.h"
#include "services/file_system.h"
#include "services/os_error_mapping.h"

namespace krombix {

namespace {
constexpr int kEndOfFileCharacter = 26;
}

LineReader::~LineReader() {
    fileSystem_.close(fd_);
}

std::string LineReader::readLine() {
    std::string line;
    std::size_t taken = 0;  // bytes of this line so far, NULs included
    for (int c = peekByte(); c >= 0; c = peekByte()) {
        if (taken == kLongestLine) raiseFailure(error::kLineBufferOverflow);
        ++count_;
        ++taken;
        if (c == '\n') return line;
        if (c == '\r') {
            if (peekByte() == '\n') ++count_;
            return line;
        }
        if (c == 0) continue;
        line.push_back(static_cast<char>(c));
    }
    // NULs alone before the end of the file are no line.
    if (line.empty()) raiseFailure(error::kInputPastEndOfFile);
    return line;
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
