// The one wildcard matcher of the host, by its rules as a table: among them a
// pattern whose every split at every star would take hours, and "A#" and
// "[AB]?", which the Layer command once knew no more than "*" and "?" of.
#include "db/wildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace
