// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/load_keys.h"

#include "services/cp437.h"
#include "services/utf8.h"

namespace krombix {

namespace {

constexpr int kMenuItems = 9;
constexpr int kLoadPosition = 7;

}  // namespace

std::vector<Key> keysToLoad(int menuPosition, std::string_view utf8Name) {
    std::vector<Key> keys;
    const int rights = ((kLoadPosition - menuPosition) % kMenuItems + kMenuItems) % kMenuItems;
    keys.insert(keys.end(), static_cast<std::size_t>(rights), extendedKey(scan::kRight));
    keys.push_back(ordinaryKey(13));
    while (!utf8Name.empty()) {
        const Utf8Character character = takeUtf8Character(utf8Name);
        utf8Name.remove_prefix(character.length == 0 ? 1 : character.length);
        const std::uint8_t code =
            character.codePoint ? toCp437OrQuestionMark(*character.codePoint) : std::uint8_t{'?'};
        keys.push_back(ordinaryKey(code >= 32 ? code : std::uint8_t{'?'}));
    }
    keys.push_back(ordinaryKey(13));
    return keys;
}

}  // namespace krombix
