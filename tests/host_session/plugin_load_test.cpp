// The built plug-ins loaded through dlopen as the host loads them: their functions
// appear in every drawing and go with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host_fixture.h"

namespace {

class PluginLoadTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        if (!std::filesystem::exists(ORVIK_PLUGIN_DIR "/Brenvel.so") ||
            !std::filesystem::exists(ORVIK_PLUGIN_DIR "/Kestrom.so"))
            GTEST_SKIP() << "the plug-ins are not built";
    }
};

TEST_F(PluginLoadTest, BothPluginsDefineTheirFunctionsInEveryDrawing)
{
    ASSERT_TRUE(load_kestrom());
    ASSERT_TRUE(load_brenvel());
    EXPECT_EQ(session().current().functions.size(), 52u + 3u);
    EXPECT_TRUE(session().current().functions.count("b_selbgd"));
    std::string out = run("NEW\n(c_strat \"12.5,7,A\" 2 \",\")\n");
    EXPECT_EQ(session().current().functions.size(), 55u);
    EXPECT_NE(out.find("\n\"7\""), std::string::npos) << out;
    run("CLOSE\n");
    EXPECT_EQ(session().current().functions.size(), 55u);
    // Unloading takes every function away.
    session().unload_plugins();
    EXPECT_TRUE(session().current().functions.empty());
    out = run("(c_strat \"a\" 1 \",\")\n");
    EXPECT_NE(out.find("no function definition: C_STRAT"), std::string::npos) << out;
}

// HELP lists the LISP functions of the loaded plug-ins, each under its
// plug-in, in the order of the plug-in's table.
TEST_F(PluginLoadTest, HelpListsThePluginsFunctions)
{
    EXPECT_EQ(run("HELP\n").find("LISP functions of"), std::string::npos);
    ASSERT_TRUE(load_kestrom());
    ASSERT_TRUE(load_brenvel());
    const std::string out = run("HELP\n");
    const size_t kestrom =
        out.find("\nLISP functions of Kestrom (call one in parentheses: (b_treed_poly)):\n");
    const size_t brenvel = out.find("\nLISP functions of Brenvel (call one in parentheses: (");
    ASSERT_NE(kestrom, std::string::npos) << out;
    ASSERT_NE(brenvel, std::string::npos) << out;
    EXPECT_LT(kestrom, brenvel);
    EXPECT_NE(out.find("  b_treed_poly b_dtm_main b_ptpxsection b_xsection b_ddedit_text", kestrom),
              std::string::npos)
        << out;
    // Each function once, as a word of its own, under its plug-in.
    for (const auto& [name, function] : session().current().functions) {
        std::vector<size_t> words;
        for (size_t at = out.find(" " + name, kestrom); at != std::string::npos;
             at = out.find(" " + name, at + 1)) {
            const char after = at + 1 + name.size() < out.size() ? out[at + 1 + name.size()] : '\n';
            if (after == ' ' || after == '\n') words.push_back(at);
        }
        ASSERT_EQ(words.size(), 1u) << name << out;
        EXPECT_EQ(words[0] > brenvel, name.rfind("c_", 0) == 0) << name;
    }
    // No line is wider than 100 columns.
    size_t line_start = kestrom + 1;
    for (size_t end = out.find('\n', line_start); end != std::string::npos;
         end = out.find('\n', line_start)) {
        EXPECT_LE(end - line_start, 100u);
        line_start = end + 1;
    }
}

// The README names every LISP function of both plug-ins in its table, with
// what it does.
TEST_F(PluginLoadTest, TheReadmeNamesEveryFunction)
{
    ASSERT_TRUE(load_kestrom());
    ASSERT_TRUE(load_brenvel());
    std::ifstream in(std::string(ORVIK_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [name, function] : session().current().functions) {
        const size_t row = readme.find("\n| `" + name + "` | ");
        ASSERT_NE(row, std::string::npos) << name;
        const size_t end = readme.find('\n', row + 1);
        EXPECT_GT(end - row, name.size() + 20) << name << ": the row says what it does";
    }
}

TEST_F(PluginLoadTest, LoadLinesResolveBareNamesInThePluginFolder)
{
    std::string out = run("LOAD brenvel\nLOAD Brenvel\n(c_upoint 1 2)\n");
    EXPECT_NE(out.find("Loaded " ORVIK_PLUGIN_DIR "/Brenvel.so."), std::string::npos) << out;
    EXPECT_NE(out.find("Brenvel is already loaded."), std::string::npos) << out;
    EXPECT_EQ(session().current().functions.size(), 3u);
    // A second LOAD says only that, once.
    EXPECT_EQ(out.find("Loaded"), out.rfind("Loaded")) << out;
    EXPECT_NE(out.find("LOAD Brenvel\nBrenvel is already loaded.\nCommand: (c_upoint 1 2)"),
              std::string::npos)
        << out;
}

}  // namespace
