// SPDX-License-Identifier: GPL-2.0-or-later
// The converter's files through Win32 calls; built for Windows and run under wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "services/failure.h"
#include "services/os_error_mapping.h"
#include "services/windows/utf16.h"
#include "services/windows/windows_errors.h"
#include "services/windows/windows_handle.h"
#include "services/windows/windows_whole_files.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

bool runsUnderWine() {
    const HMODULE system = GetModuleHandleW(L"ntdll.dll");
    return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
}

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("krombix-windows-" + std::to_string(GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(const std::wstring& name) const { return folder_ / name; }
    static void write(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::wstring> names() const {
        std::vector<std::wstring> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            found.push_back(entry.path().filename().wstring());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // The file open as another program might hold it, sharing only what `share` lets others do.
    static WindowsHandle hold(const fs::path& path, DWORD share) {
        return WindowsHandle(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    }

    WindowsWholeFiles files_;
    fs::path folder_;
};

TEST_F(WindowsFiles, ASaveReplacesTheFileWholeUnderItsUnicodeNameAndLeavesNothingBeside) {
    const fs::path old = file(L"old.map");
    const fs::path fresh = file(L"caf\u00e9 \u00fc\u20ac.gpl");
    write(old, "the old palette, longer than the new one");
    EXPECT_EQ(files_.save(utf8(old), "new"), 0);
    EXPECT_EQ(read(old), "new");
    EXPECT_EQ(files_.save(utf8(fresh), "made"), 0);
    EXPECT_EQ(read(fresh), "made");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"caf\u00e9 \u00fc\u20ac.gpl", L"old.map"}));
}

TEST_F(WindowsFiles, ALinkedFileIsSavedUnderEachOfItsNames) {
    const fs::path target = file(L"real.map");
    write(target, "the old palette");
    ASSERT_TRUE(CreateHardLinkW(file(L"other.map").c_str(), target.c_str(), nullptr));
    EXPECT_EQ(files_.save(utf8(target), "new"), 0);
    EXPECT_EQ(read(file(L"other.map")), "new");
}

TEST_F(WindowsFiles, ASymbolicLinkIsFollowedToTheFileItNames) {
    const fs::path target = file(L"real.map");
    write(target, "the old palette");
    fs::create_directory(file(L"sub"));
    if (runsUnderWine()) GTEST_SKIP() << "wine gives a file's final path without its links";
    if (!CreateSymbolicLinkW(file(L"sub\\link.map").c_str(), L"..\\real.map", 0)) {
        GTEST_SKIP() << "no symbolic links here (Windows error " << GetLastError() << ")";
    }
    EXPECT_EQ(files_.save(utf8(file(L"sub\\link.map")), "newer"), 0);
    EXPECT_EQ(read(target), "newer");
    EXPECT_TRUE(fs::is_symlink(file(L"sub\\link.map")));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"real.map", L"sub"}));
}

TEST_F(WindowsFiles, AFileThatCannotBeReplacedKeepsItsBytesAndNoNewFileIsLeft) {
    const fs::path target = file(L"held.map");
    write(target, "the old palette");
    {
        // Readable and writable by others, but not to be removed or replaced: the new file is
        // written and flushed, and then the move is refused.
        const WindowsHandle held = hold(target, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held);
        EXPECT_NE(files_.save(utf8(target), "new"), 0);
    }
    {
        const WindowsHandle held = hold(target, 0);
        ASSERT_TRUE(held);
        EXPECT_EQ(files_.save(utf8(target), "new"), error::kPermissionDenied);
    }
    EXPECT_EQ(read(target), "the old palette");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"held.map"}));
}

TEST_F(WindowsFiles, WhatIsNoFileGetsTheFailureThatLinuxGives) {
    fs::create_directory(file(L"folder.map"));
    const std::pair<std::string, int> cases[] = {
        {utf8(file(L"folder.map")), error::kPathFileAccessError},
        {utf8(file(L"missing") / L"new.map"), error::kPathNotFound},
        {utf8(file(L"a?b.map")), error::kBadFileName},
        {utf8(folder_) + "\\bad\xff.map", error::kBadFileName},
        {"", error::kBadFileNameOrNumber},
    };
    for (const auto& [path, failure] : cases) {
        EXPECT_EQ(files_.save(path, "new"), failure) << path;
    }
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"folder.map"}));
}

TEST_F(WindowsFiles, OnlyARegularFileIsRead) {
    write(file(L"three.act"), "abc");
    fs::create_directory(file(L"folder.map"));
    EXPECT_EQ(files_.read(utf8(file(L"three.act")), 3).bytes, "abc");
    EXPECT_EQ(files_.read(utf8(file(L"three.act")), 2).refusal, ReadRefusal::tooLarge);
    EXPECT_EQ(files_.read(utf8(file(L"folder.map")), 10).refusal, ReadRefusal::folder);
    EXPECT_EQ(files_.read("NUL", 10).refusal, ReadRefusal::notRegularFile);
    const WholeFile missing = files_.read(utf8(file(L"missing.map")), 10);
    EXPECT_EQ(missing.refusal, ReadRefusal::systemError);
    EXPECT_FALSE(missing.systemMessage.empty());
    EXPECT_NE(missing.systemMessage.back(), '\n');
}

TEST(WindowsErrors, MapToTheFailuresOfTheirLinuxCounterparts) {
    struct Case {
        DWORD windowsError;
        int opening;  // for writing
        int transfer;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, error::kPathNotFound, error::kDeviceIoError},
        {ERROR_PATH_NOT_FOUND, error::kPathNotFound, error::kDeviceIoError},
        {ERROR_ACCESS_DENIED, error::kPathFileAccessError, error::kPathFileAccessError},
        {ERROR_SHARING_VIOLATION, error::kPermissionDenied, error::kPermissionDenied},
        {ERROR_WRITE_PROTECT, error::kPermissionDenied, error::kPermissionDenied},
        {ERROR_INVALID_NAME, error::kBadFileName, error::kDeviceIoError},
        {ERROR_NOT_READY, error::kDeviceUnavailable, error::kDeviceIoError},
        {ERROR_DISK_FULL, error::kTooManyFiles, error::kDiskFull},
        {ERROR_HANDLE_DISK_FULL, error::kTooManyFiles, error::kDiskFull},
        {ERROR_CRC, error::kDeviceIoError, error::kDeviceIoError},
        {ERROR_TOO_MANY_OPEN_FILES, error::kTooManyFiles, error::kDeviceIoError},
    };
    for (const Case& c : cases) {
        const int systemError = systemErrorOfWindowsError(c.windowsError);
        EXPECT_EQ(openingFailure(systemError, FileAccess::writing), c.opening) << c.windowsError;
        EXPECT_EQ(transferFailure(systemError), c.transfer) << c.windowsError;
    }
}

TEST(Utf16, NamesGoBothWaysAndBytesThatAreNotUtf8NameNothing) {
    EXPECT_EQ(utf16FromUtf8("caf\xc3\xa9 \xe2\x82\xac"), std::wstring(L"caf\u00e9 \u20ac"));
    EXPECT_EQ(utf8FromUtf16(L"caf\u00e9 \u20ac"), "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(utf16FromUtf8("bad\xff"), std::nullopt);
    EXPECT_EQ(utf8FromUtf16(std::wstring(1, wchar_t{0xd800})), "\xef\xbf\xbd");
}

ConvertReply convert(WholeFiles& files, const std::vector<std::string>& arguments) {
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    return runConvert(pointers, files);
}

TEST_F(WindowsFiles, AConversionNamesItsPaletteAfterTheFileWhateverItsFoldersSeparator) {
    write(file(L"reds.act"), std::string(768, '\x10'));
    // The folder as Windows writes it, with backslashes.
    const std::string in = utf8(file(L"reds.act").make_preferred());
    const std::string out = utf8(file(L"reds.gpl").make_preferred());
    ASSERT_NE(in.find('\\'), std::string::npos);
    EXPECT_EQ(convert(files_, {in, out}).exitStatus, kConvertedStatus);
    EXPECT_NE(read(file(L"reds.gpl")).find("Name: reds\n"), std::string::npos);
}

TEST_F(WindowsFiles, AFailedConversionLeavesTheOldOutput) {
    write(file(L"reds.act"), std::string(768, '\x10'));
    write(file(L"old.map"), "the old palette");
    const std::string out = utf8(file(L"old.map"));
    WindowsHandle held = hold(file(L"old.map"), 0);
    const ConvertReply reply = convert(files_, {utf8(file(L"reds.act")), out});
    held.reset();
    EXPECT_EQ(reply.exitStatus, kBadInputStatus);
    EXPECT_EQ(reply.standardError, "krombix-convert: " + out + ": Permission denied\n");
    EXPECT_EQ(read(file(L"old.map")), "the old palette");
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"old.map", L"reds.act"}));
}

}  // namespace
}  // namespace krombix
