// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace krombix {

// Where the page's folder outlives the page: one record per file, each change one transaction.
// A store answers a change at once, or (the page's, whose storage commits later) with nothing:
// its outcome then comes to the folder's `answered` under the change's number.
class FolderStore {
public:
    enum class Outcome { kept, noRoom, unavailable };
    using Answer = std::optional<Outcome>;

    virtual ~FolderStore() = default;

    // Holds `bytes` as the whole file `name`, replacing what it held.
    virtual Answer keep(int change, const std::string& name, std::string_view bytes) = 0;
    virtual Answer forget(int change, const std::string& name) = 0;
    // Brings the program's copy of `name` up to what the store holds now, which another tab may
    // have changed or removed; a store that cannot be read leaves the copy as it is. True when
    // done at once.
    virtual bool refresh(int change, const std::string& name) = 0;
    // Whether a file of the folder is being written and not yet kept: leaving then loses it.
    virtual void writesUnderWay(bool underWay) = 0;
};

}  // namespace krombix
