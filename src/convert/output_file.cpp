// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/output_file.h"

#include "services/failure.h"
#include "services/file_writer.h"
#include "services/temporary_files.h"

namespace krombix {

std::optional<std::string> writeOutputFile(FileSystem& fileSystem, TemporaryCleanUp& cleanUp,
                                           const std::string& path, std::string_view bytes) {
    try {
        auto writer = FileWriter::open(fileSystem, cleanUp, path);
        writer->appendBytes(bytes);
        const int failed = writer->commit();
        if (failed != 0) {
            writer->discard();
            return std::string(failureMessage(failed));
        }
    } catch (const Failure& failure) {
        return std::string(failureMessage(failure.number));
    }
    return std::nullopt;
}

}  // namespace krombix
