// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/failure.h"

#include <utility>

namespace krombix {

std::uint32_t failurePlace(const char* file, unsigned line) {
    // A stable 16-bit tag of the source file stands for the code segment, the line for the offset.
    std::uint32_t tag = 0x811C;
    for (const char* p = file; *p != '\0'; ++p) {
        tag = ((tag ^ static_cast<unsigned char>(*p)) * 0x0101u) & 0xFFFFu;
    }
    return (tag << 16) | (line & 0xFFFFu);
}

void raiseFailure(int number, const char* file, unsigned line) {
    throw Failure{number, failurePlace(file, line)};
}

std::string_view failureMessage(int number) {
    static constexpr std::pair<int, std::string_view> kMessages[] = {
        {5, "Illegal function call"},
        {6, "Overflow"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {20, "RESUME without error"},
        {23, "Line buffer overflow"},  // a line of a file with no end in sight
        {25, "Device fault"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {64, "Bad file name"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {72, "Disk-media error"},
        {75, "Path/File access error"},
        {76, "Path not found"},
    };
    for (const auto& [code, text] : kMessages) {
        if (code == number) return text;
    }
    return "Unprintable error";
}

}  // namespace krombix
