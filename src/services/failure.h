// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace krombix {

// Error numbers of the failures that the services raise.
namespace error {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kResumeWithoutFailure = 20;
inline constexpr int kLineBufferOverflow = 23;
inline constexpr int kDeviceFault = 25;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// An operation that cannot do its work. It travels as an exception to the top of the main loop,
// abandoning everything under way; nothing in between catches it.
struct Failure {
    int number;
    std::uint32_t place;  // where it was raised: a 16-bit module tag and a 16-bit line
};

// The place of a source line as the fatal report prints it: "XXXX:XXXX".
std::uint32_t failurePlace(const char* file, unsigned line);

// The default arguments are filled in at the call site: the place that met the failure.
[[noreturn]] void raiseFailure(int number, const char* file = __builtin_FILE(),
                               unsigned line = __builtin_LINE());

// The message text of an ordinary failure, "Unprintable error" for a number without one.
std::string_view failureMessage(int number);

}  // namespace krombix
