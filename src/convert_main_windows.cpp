// SPDX-License-Identifier: GPL-2.0-or-later
// krombix-convert.exe. Windows hands the arguments over in UTF-16; the program takes them, as
// all its texts, in UTF-8.
#include <span>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "services/windows/utf16.h"
#include "services/windows/windows_console.h"
#include "services/windows/windows_whole_files.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(krombix::utf8FromUtf16(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    krombix::WindowsWholeFiles files;
    const krombix::ConvertReply reply = krombix::runConvert(pointers, files);
    return krombix::answer(krombix::kConvertProgram, reply.standardOutput, reply.standardError,
                           reply.exitStatus);
}
