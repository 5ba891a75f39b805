// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/posix_whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "services/failure.h"
#include "services/file_system.h"
#include "services/file_writer.h"
#include "services/temporary_files.h"

namespace krombix {

namespace {

// Closes the file however the reading ends.
class OpenInput {
public:
    OpenInput(FileSystem& fileSystem, int fd) : fileSystem_(fileSystem), fd_(fd) {}
    ~OpenInput() { fileSystem_.close(fd_); }
    OpenInput(const OpenInput&) = delete;
    OpenInput& operator=(const OpenInput&) = delete;

private:
    FileSystem& fileSystem_;
    int fd_;
};

WholeFile refused(ReadRefusal refusal, int systemError = 0) {
    WholeFile file;
    file.refusal = refusal;
    if (systemError != 0) file.systemMessage = std::strerror(systemError);
    return file;
}

}  // namespace

WholeFile PosixWholeFiles::read(const std::string& path, std::size_t most) {
    // Non-blocking, so that a FIFO named in its place does not hang the open; fstat refuses it.
    const int fd = fileSystem_.open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) return refused(ReadRefusal::systemError, errno);
    OpenInput input(fileSystem_, fd);
    struct stat info {};
    if (fileSystem_.fstat(fd, info) != 0) return refused(ReadRefusal::systemError, errno);
    if (S_ISDIR(info.st_mode)) return refused(ReadRefusal::folder);
    if (!S_ISREG(info.st_mode)) return refused(ReadRefusal::notRegularFile);
    WholeFile file;
    char buffer[65536];
    for (;;) {
        const ssize_t got = fileSystem_.read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refused(ReadRefusal::systemError, errno);
        if (got == 0) return file;
        if (file.bytes.size() + static_cast<std::size_t>(got) > most) {
            return refused(ReadRefusal::tooLarge);
        }
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

int PosixWholeFiles::save(const std::string& path, std::string_view bytes) {
    try {
        auto writer = FileWriter::open(fileSystem_, cleanUp_, path);
        writer->appendBytes(bytes);
        const int failed = writer->commit();
        if (failed != 0) writer->discard();
        return failed;
    } catch (const Failure& failure) {
        return failure.number;
    }
}

int PosixWholeFiles::listFolder(const std::string& folder, std::vector<std::string>& names,
                                std::string& why) {
    const int fd = fileSystem_.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    const int listed = fileSystem_.listFolder(fd, names);
    const int systemError = errno;
    fileSystem_.close(fd);
    if (listed == 0) return 0;
    why = std::strerror(systemError);
    return -1;
}

bool PosixWholeFiles::exists(const std::string& path) {
    struct stat info {};
    return fileSystem_.lstat(path, info) == 0;
}

}  // namespace krombix
