// SPDX-License-Identifier: GPL-2.0-or-later
// Runs many conversions in one process, as krombix-convert's entry runs one, so that a whole
// collection goes through the Windows converter in a single start of wine.
// Usage: convert_batch LIST TRANSCRIPT
//   LIST: one conversion a line, its arguments separated by tabs.
//   TRANSCRIPT: for each, its status, standard output and standard error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_command.h"

#ifdef _WIN32
#include "services/windows/windows_whole_files.h"
#else
#include "services/file_system.h"
#endif

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

krombix::ConvertReply convertOne(const std::vector<std::string>& arguments) {
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
#ifdef _WIN32
    krombix::WindowsWholeFiles files;
#else
    krombix::PosixFileSystem files;
#endif
    return krombix::runConvert(pointers, files);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: convert_batch LIST TRANSCRIPT\n";
        return 2;
    }
    std::ifstream list(argv[1], std::ios::binary);
    std::ofstream transcript(argv[2], std::ios::binary);
    if (!list || !transcript) {
        std::cerr << "convert_batch: cannot open the list or the transcript\n";
        return 2;
    }
    for (std::string line; std::getline(list, line);) {
        const krombix::ConvertReply reply = convertOne(fieldsOf(line));
        transcript << "status " << reply.exitStatus << '\n'
                   << reply.standardOutput << reply.standardError;
    }
    return transcript.flush() ? 0 : 1;
}
