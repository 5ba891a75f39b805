// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/os_error_mapping.h"

#include <cerrno>

#include "services/failure.h"

namespace krombix {

int openingFailure(int systemError, FileAccess access) {
    const bool reading = access == FileAccess::reading;
    switch (systemError) {
        case ENOENT:
            // Opening for writing creates a missing file, so there it is the folder that lacks.
            return reading ? error::kFileNotFound : error::kPathNotFound;
        case ENOTDIR:
        case ELOOP:
            return error::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
            return error::kPathFileAccessError;
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case EAGAIN:
            return error::kPermissionDenied;
        case ENAMETOOLONG:
            return error::kBadFileName;
        case ENXIO:
        case ENODEV:
            return error::kDeviceUnavailable;
        case EIO:
            return error::kDeviceIoError;
        case EMFILE:
        case ENFILE:
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        default:
            return reading ? error::kFileNotFound : error::kTooManyFiles;
    }
}

int transferFailure(int systemError) {
    switch (systemError) {
        case ENOSPC:
#ifdef EDQUOT  // Windows's C library has no quota error
        case EDQUOT:
#endif
        case EFBIG:
            return error::kDiskFull;
        case EACCES:
        case EPERM:
            return error::kPathFileAccessError;
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case EAGAIN:
            return error::kPermissionDenied;
        case EIO:
        default:
            return error::kDeviceIoError;
    }
}

}  // namespace krombix
