// The one wildcard matcher of the host: its rules as a table, a pattern whose
// every split at every star would take hours, and the Layer command and the
// selection filter answering the same for every pattern.
#include "db/wildcard.h"

#include <set>
#include <string>
#include <vector>

#include "db_test.h"

namespace {

struct WildcardCase {
    std::string text;
    std::string pattern;
    bool match;
};

const std::string kSixtyA(60, 'a');
const std::string kFiftyNineAThenB = std::string(59, 'a') + "b";
const std::string kNineStars = "*a*a*a*a*a*a*a*a*a*b";

std::vector<WildcardCase> wildcard_cases()
{
    return {
        {"TREE1", "TREE*", true},
        {"tree_2", "TREE*", true},
        {"TRE", "TREE*", false},
        {"LINE", "line", true},
        {"LWPOLYLINE", "LINE", false},
        // "#" a digit, "@" a letter, "." neither.
        {"TREE1", "tree#", true},
        {"TREE_", "tree#", false},
        {"A1", "A#", true},
        {"AB", "A#", false},
        {"A12", "A#", false},
        {"ARAS-P", "ARAS?P", true},
        {"ARAS-P", "@@@@.@", true},
        {"ARAS5P", "@@@@.@", false},
        {"ARASXP", "@@@@.@", false},
        // Alternatives, and "~" at the start of one.
        {"CIRCLE", "LINE,CIRCLE", true},
        {"ARC", "LINE,CIRCLE", false},
        {"", "A,", true},
        {"ROAD", "~TREE*", true},
        {"TREE9", "~TREE*", false},
        {"TREE9", "~TREE*,TREE9", true},
        {"X", "~", true},
        {"", "~", false},
        // Classes: listed characters, ranges, "~" none of them.
        {"B", "[A-C]", true},
        {"d", "[A-C]", false},
        {"d", "[~A-C]", true},
        {"b", "[~A-C]", false},
        {"B2", "[AB]?", true},
        {"a1", "[AB]?", true},
        {"C2", "[AB]?", false},
        {"B", "[AB]?", false},
        {"]", "[]]", true},
        {"x-", "x[a-]", true},
        {",", "[,;]", true},
        {"A", "[,;]", false},
        {"`", "[``]", true},
        {"[X", "[X", true},  // an unclosed "[" stands for itself
        {"X", "[X", false},
        // "`" takes the next character as it stands.
        {"A*B", "A`*B", true},
        {"AXB", "A`*B", false},
        {"A,B", "A`,B", true},
        {"A", "A`,B", false},
        {"A#", "A`#", true},
        {"A1", "A`#", false},
        {"A`", "A`", true},
        // Stars: none, some, many, and the pattern that had every split tried.
        {"", "*", true},
        {"", "", true},
        {"X", "", false},
        {"ZT-12", "ZT-*", true},
        {"abc", "*b*", true},
        {"abc", "**c", true},
        {"abc", "?b?", true},
        {"abcd", "?b?", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        {kSixtyA, kNineStars, false},
        {kFiftyNineAThenB, kNineStars, true},
        {kSixtyA + "c", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
        // Plain names, compared without regard to case.
        {"tin", "TIN", true},
        {"TIN2", "TIN", false},
        {"TI", "TIN", false},
        {"CONTOUR-MINOR", "contour-minor", true},
    };
}

TEST(Wildcards, MatchTable)
{
    for (const WildcardCase& c : wildcard_cases())
        EXPECT_EQ(host::wildcard_match(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

TEST(Wildcards, AlternativesSplitOnlyAtCommasThatSeparate)
{
    const std::vector<std::string_view> expected = {"A`,B", "[,;]", "~C*", ""};
    EXPECT_EQ(host::wildcard_alternatives("A`,B,[,;],~C*,"), expected);
    EXPECT_EQ(host::wildcard_alternatives("LOT"), std::vector<std::string_view>{"LOT"});
}

class LayerAndFilter : public DbTest {
protected:
    // The layers that a filter on group 8 selects (one POINT on each layer).
    std::set<std::string> selected_layers(const std::string& pattern)
    {
        ads_name ss = {0, 0};
        resbuf* filter = acutBuildList(8, pattern.c_str(), 0);
        const int status = acedSSGet("X", nullptr, nullptr, filter, ss);
        acutRelRb(filter);
        std::set<std::string> layers;
        if (status != RTNORM) return layers;
        long length = 0;
        acedSSLength(ss, &length);
        for (long i = 0; i < length; ++i) {
            ads_name e;
            acedSSName(ss, i, e);
            layers.insert(drawing().get(e[0])->layer());
        }
        acedSSFree(ss);
        return layers;
    }
    // The layers that the Layer command's "off" turns off (all are on before).
    std::set<std::string> layers_turned_off(const std::string& pattern)
    {
        run("(command \"Layer\" \"on\" \"*\" \"\")\n");
        run("(command \"Layer\" \"off\" \"" + pattern + "\" \"\")\n");
        std::set<std::string> off;
        for (long id : drawing().tables["LAYER"]) {
            const host::Entity* layer = drawing().get(id);
            const host::Group* colour = layer ? layer->find(62) : nullptr;
            if (colour && colour->integer < 0) off.insert(layer->text(2));
        }
        return off;
    }
};

TEST_F(LayerAndFilter, TheLayerCommandAndTheFilterMatchTheSameLayers)
{
    const std::vector<std::string> names = {"A1",     "B2",  "C2",    "TREE1",         "tree_2",
                                            "ARAS-P", "LOT", kSixtyA, kFiftyNineAThenB};
    for (const std::string& name : names) point(name.c_str(), 1, 1);
    const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
        {"A#", {"A1"}},
        {"[AB]?", {"A1", "B2"}},
        {"TREE*", {"TREE1", "tree_2"}},
        {"@@@@.@", {"ARAS-P"}},
        {"lot,C#", {"LOT", "C2"}},
        {"~*a*", {"0", "B2", "C2", "TREE1", "tree_2", "LOT"}},
        {kNineStars, {kFiftyNineAThenB}},
    };
    for (const auto& [pattern, layers] : cases) {
        std::set<std::string> filtered = selected_layers(pattern);
        filtered.erase("0");  // no entity stands on layer 0; the command may still match it
        std::set<std::string> expected = layers;
        expected.erase("0");
        EXPECT_EQ(filtered, expected) << pattern;
        EXPECT_EQ(layers_turned_off(pattern), layers) << pattern;
    }
}

TEST_F(LayerAndFilter, TheLayerCommandFinishesOnAPatternOfManyStars)
{
    point(kSixtyA.c_str(), 0, 0);
    const std::string shown = run("(command \"Layer\" \"thaw\" \"" + kNineStars + "\" \"\")\n");
    EXPECT_NE(shown.find("No layer matches \"" + kNineStars + "\"."), std::string::npos) << shown;
}

}  // namespace
