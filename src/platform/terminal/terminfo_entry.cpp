// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace krombix {

namespace {

constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
// The 32-bit format's limit; anything larger is no entry.
constexpr std::size_t kLargestEntry = 32768;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kExtendedHeaderSize = 10;

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The folder of the layout that case-insensitive file systems need: "78" for x.
std::string hexFolderName(char first) {
    constexpr char kDigits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(first);
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// The whole file when it is a regular file of a sensible size; a FIFO or device is not waited
// on. Checked by name: glibc's fstat(2) reads a constant that brings 64 kB of the library's
// read-only data into the idle program's memory.
std::string readSmallFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > kLargestEntry) {
        return {};
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return {};
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0 || bytes.size() + static_cast<std::size_t>(count) > kLargestEntry) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return bytes;
}

// Reads the little-endian numbers of an entry, refusing every read past its end.
class EntryReader {
public:
    explicit EntryReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<int> shortAt(std::size_t offset) const {
        if (offset + 2 > bytes_.size() || offset + 2 < offset) return std::nullopt;
        const auto low = static_cast<std::uint8_t>(bytes_[offset]);
        const auto high = static_cast<std::uint8_t>(bytes_[offset + 1]);
        return static_cast<std::int16_t>(low | (high << 8));
    }
    std::optional<std::int32_t> numberAt(std::size_t offset, std::size_t width) const {
        if (width == 2) return shortAt(offset);
        if (offset + 4 > bytes_.size() || offset + 4 < offset) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < 4; ++byte) {
            value |= std::uint32_t(static_cast<std::uint8_t>(bytes_[offset + byte])) << (8 * byte);
        }
        return static_cast<std::int32_t>(value);
    }
    std::optional<std::uint8_t> byteAt(std::size_t offset) const {
        if (offset >= bytes_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[offset]);
    }
    // The NUL-ended string from an offset into the table; none when it runs past the table.
    std::optional<std::string_view> stringAt(std::size_t table, std::size_t tableSize,
                                             int offset) const {
        if (offset < 0 || static_cast<std::size_t>(offset) >= tableSize) return std::nullopt;
        const std::size_t start = table + static_cast<std::size_t>(offset);
        const std::size_t end = bytes_.find('\0', start);
        if (end == std::string_view::npos || end >= table + tableSize) return std::nullopt;
        return bytes_.substr(start, end - start);
    }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string_view bytes_;
};

std::size_t evenUp(std::size_t offset) {
    return offset + (offset & 1);
}

// What the extended section says of one capability, by its position among the names: flags
// first, then numbers, then strings.
struct ExtendedSection {
    int flags = 0, numbers = 0, strings = 0;
    std::size_t flagValues = 0, numberValues = 0, stringOffsets = 0, nameOffsets = 0;
    std::size_t table = 0, tableSize = 0, numberWidth = 2;
};

// The five counts of a header, none of them negative.
std::optional<std::array<int, 5>> countsAt(const EntryReader& entry, std::size_t offset) {
    std::array<int, 5> counts{};
    for (std::size_t index = 0; index < counts.size(); ++index) {
        const auto count = entry.shortAt(offset + 2 * index);
        if (!count || *count < 0) return std::nullopt;
        counts[index] = *count;
    }
    return counts;
}

std::optional<ExtendedSection> findExtendedSection(const EntryReader& entry) {
    const auto magic = entry.shortAt(0);
    if (!magic || (*magic != kLegacyMagic && *magic != kWideNumbersMagic)) return std::nullopt;
    const std::size_t numberWidth = *magic == kLegacyMagic ? 2 : 4;
    const auto counts = countsAt(entry, 2);
    if (!counts) return std::nullopt;
    const auto [namesSize, flagCount, numberCount, stringCount, tableSize] = *counts;
    std::size_t offset = evenUp(kHeaderSize + std::size_t(namesSize) + std::size_t(flagCount));
    offset += std::size_t(numberCount) * numberWidth + std::size_t(stringCount) * 2;
    offset = evenUp(offset + std::size_t(tableSize));

    ExtendedSection section;
    section.numberWidth = numberWidth;
    const auto extended = countsAt(entry, offset);
    if (!extended) return std::nullopt;
    section.flags = (*extended)[0];
    section.numbers = (*extended)[1];
    section.strings = (*extended)[2];
    section.tableSize = std::size_t((*extended)[4]);
    section.flagValues = offset + kExtendedHeaderSize;
    section.numberValues = evenUp(section.flagValues + std::size_t(section.flags));
    section.stringOffsets = section.numberValues + std::size_t(section.numbers) * numberWidth;
    section.nameOffsets = section.stringOffsets + std::size_t(section.strings) * 2;
    const int names = section.flags + section.numbers + section.strings;
    section.table = section.nameOffsets + std::size_t(names) * 2;
    if (section.table + section.tableSize > entry.size()) return std::nullopt;
    return section;
}

// The names follow the string values in the table: they start past the end of the last value.
std::size_t namesStart(const EntryReader& entry, const ExtendedSection& section) {
    std::size_t start = 0;
    for (int index = 0; index < section.strings; ++index) {
        const auto offset = entry.shortAt(section.stringOffsets + 2 * std::size_t(index));
        if (!offset) continue;
        if (const auto value = entry.stringAt(section.table, section.tableSize, *offset)) {
            const std::size_t end = std::size_t(*offset) + value->size() + 1;
            if (end > start) start = end;
        }
    }
    return start;
}

// Whether the capability at this position is there: a flag that is set, a number or a string
// that is not absent or cancelled.
bool isPresent(const EntryReader& entry, const ExtendedSection& section, int index) {
    if (index < section.flags) {
        return entry.byteAt(section.flagValues + std::size_t(index)) == std::uint8_t{1};
    }
    index -= section.flags;
    if (index < section.numbers) {
        const auto value = entry.numberAt(
            section.numberValues + std::size_t(index) * section.numberWidth, section.numberWidth);
        return value && *value >= 0;
    }
    index -= section.numbers;
    const auto offset = entry.shortAt(section.stringOffsets + 2 * std::size_t(index));
    return offset && *offset >= 0;
}

}  // namespace

std::vector<std::string> terminfoFolders() {
    std::vector<std::string> folders;
    if (const char* own = variable("TERMINFO")) folders.emplace_back(own);
    if (const char* home = variable("HOME")) folders.push_back(std::string(home) + "/.terminfo");
    if (const char* list = variable("TERMINFO_DIRS")) {
        const std::string_view dirs(list);
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = dirs.find(':', start);
            const std::string_view folder = dirs.substr(start, end - start);
            folders.emplace_back(folder.empty() ? "/usr/share/terminfo" : folder);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        folders.emplace_back(system);
    }
    return folders;
}

std::string readTerminfoEntry(std::string_view name, const std::vector<std::string>& folders) {
    if (!isPlainName(name)) return {};
    const std::string file(name);
    for (const std::string& folder : folders) {
        for (const std::string& subfolder : {std::string(1, name[0]), hexFolderName(name[0])}) {
            std::string entry = readSmallFile(folder + "/" + subfolder + "/" + file);
            if (!entry.empty()) return entry;
        }
    }
    return {};
}

bool hasDirectColourCapability(std::string_view bytes) {
    const EntryReader entry(bytes);
    const auto section = findExtendedSection(entry);
    if (!section) return false;
    const std::size_t names = namesStart(entry, *section);
    const int count = section->flags + section->numbers + section->strings;
    for (int index = 0; index < count; ++index) {
        const auto offset = entry.shortAt(section->nameOffsets + 2 * std::size_t(index));
        if (!offset || *offset < 0 || names + std::size_t(*offset) >= section->tableSize) continue;
        const auto name =
            entry.stringAt(section->table + names, section->tableSize - names, *offset);
        if (!name) continue;
        const bool isFlag = index < section->flags;
        if ((*name == "RGB" || (*name == "Tc" && isFlag)) && isPresent(entry, *section, index)) {
            return true;
        }
    }
    return false;
}

}  // namespace krombix
