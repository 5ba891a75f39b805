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
    if (peekCharacter() < 0) raiseFailure(error::kInputPastEndOfFile);
    std::string line;
    for (int c = peekCharacter(); c >= 0; c = peekCharacter()) {
        ++count_;
        if (c == '\n') break;
        if (c == '\r') {
            if (peekCharacter() == '\n') ++count_;
            break;
        }
        if (line.size() < kLongestLine) line.push_back(static_cast<char>(c));
    }
    return line;
}

int LineReader::peekCharacter() {
    while (!atEnd_) {
        if (count_ == filled_) {
            fillBuffer();
            continue;
        }
        const auto c = static_cast<unsigned char>(buffer_[count_]);
        if (c == 0) {
            ++count_;
            continue;
        }
        if (c == kEndOfFileCharacter) {
            atEnd_ = true;
            break;
        }
        return c;
    }
    return -1;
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
