// The host's layers hold: every file of host/src includes, of the host's own
// folders, only its own and those of the layers below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#ifndef ORVIK_SOURCE_DIR
#define ORVIK_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

// The layers from the bottom up, as the README's map gives them.
const std::vector<std::string> kLayers = {"db",      "session", "dbapi",    "platform", "dxf",
                                          "dialogs", "picture", "commands", "lisp",     "terminal"};

int rank_of(const std::string& layer)
{
    const auto found = std::find(kLayers.begin(), kLayers.end(), layer);
    return found == kLayers.end() ? -1 : static_cast<int>(found - kLayers.begin());
}

TEST(HostLayers, EachFileIncludesOnlyItsOwnLayerAndTheLayersBelow)
{
    const fs::path src = fs::path(ORVIK_SOURCE_DIR) / "host" / "src";
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/[^"]+")re");
    ASSERT_TRUE(fs::is_directory(src)) << src;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string layer = relative.begin()->string();
        ASSERT_GE(rank_of(layer), 0) << relative << " lies in no layer of the map";
        std::ifstream in(entry.path());
        std::string line;
        for (size_t number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string used = match[1];
            EXPECT_GE(rank_of(used), 0) << relative << ":" << number << " includes from " << used;
            EXPECT_LE(rank_of(used), rank_of(layer)) << relative << ":" << number << " (" << layer
                                                     << ") includes " << used << ", a layer above it";
        }
    }
}

}  // namespace
