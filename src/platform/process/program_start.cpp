// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/program_start.h"

#include "platform/process/file_size_limit.h"
#include "platform/process/standard_descriptors.h"

namespace krombix {

void startProgram() {
    makeStandardDescriptorsExist();
    letOversizedWritesFail();
}

}  // namespace krombix
