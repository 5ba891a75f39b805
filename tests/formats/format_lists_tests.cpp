// SPDX-License-Identifier: GPL-2.0-or-later
// The lists of formats kept outside the library (the page's, the man page's, the README's) against
// its table, so that a format added to the table is not left out of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/palette_formats.h"
#include "palette_fixtures.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;

const fs::path kSource = KROMBIX_SOURCE_DIR;

// The text of the line of `text` that starts with `start`, and the lines that continue it up to
// its ';'.
std::string statement(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return {};
    return text.substr(at, text.find(';', at) - at);
}

TEST(FormatLists, ThePageAddsAndDownloadsEveryFormatOfTheTable) {
    const std::string script = fileBytes(kSource / "src/platform/web/page/palette_files.js");
    const std::string readable = statement(script, "const kReadable");
    const std::string downloads = statement(script, "const kDownloads");
    const std::string page = fileBytes(kSource / "src/platform/web/page/index.html");
    ASSERT_FALSE(readable.empty());
    ASSERT_FALSE(downloads.empty());
    for (const PaletteFormatRow& row : paletteFormats()) {
        if (row.format == PaletteFormat::map) continue;  // what the folder holds already
        const std::string ending(row.endings[0]);
        SCOPED_TRACE(ending);
        EXPECT_NE(downloads.find("'" + ending + "'"), std::string::npos);
        if (row.read == nullptr) continue;
        for (std::string_view each : row.endings) {
            if (each.empty()) continue;
            const std::string bare(each.substr(1));
            EXPECT_TRUE(readable.find("|" + bare + "|") != std::string::npos ||
                        readable.find("(" + bare + "|") != std::string::npos ||
                        readable.find("|" + bare + ")") != std::string::npos)
                << each;
        }
        EXPECT_NE(page.find(ending), std::string::npos) << "the strip's line of formats";
    }
}

TEST(FormatLists, TheManPageAndTheReadmeDescribeEveryFormatOfTheTable) {
    const std::string manual = fileBytes(kSource / "docs/krombix-convert.1");
    const std::string readme = fileBytes(kSource / "README.md");
    for (const PaletteFormatRow& row : paletteFormats()) {
        const std::string ending(row.endings[0]);
        EXPECT_NE(manual.find(".B " + ending), std::string::npos) << ending;
        EXPECT_NE(readme.find("\n| `" + ending + "`"), std::string::npos) << ending;
    }
}

}  // namespace
}  // namespace krombix
