// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace krombix {

// Where the page's folder outlives the page: one record per file, each change one transaction.
// Every call returns once the change has committed or failed.
class FolderStore {
public:
    enum class Outcome { kept, noRoom, unavailable };

    virtual ~FolderStore() = default;

    // Holds `bytes` as the whole file `name`, replacing what it held.
    virtual Outcome keep(const std::string& name, std::string_view bytes) = 0;
    virtual Outcome forget(const std::string& name) = 0;
    // Brings the page's copy of `name` up to what the store holds now, which another tab may
    // have changed or removed. A store that cannot be read leaves the copy as it is.
    virtual void refresh(const std::string& name) = 0;
    // Whether a file of the folder is being written and not yet kept: leaving then loses it.
    virtual void writesUnderWay(bool underWay) = 0;
};

}  // namespace krombix
