// How the command line's text is cut into lines when progress lines rewrite
// themselves: what the transcript keeps of a series of print calls, and the per
// cent a progress line shows.
#include "session/progress_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds every call to one LineShaper in order and returns what its TextLines ends up holding, so
// each case checks the result of the whole series: a '\r' at the start of one call acts on the
// line that the earlier calls wrote.
std::string shaped(const std::vector<std::string>& calls)
{
    host::TextLines text;
    host::LineShaper shaper(text);
    for (const std::string& call : calls) shaper.write(call);
    return text.text();
}

// One series of write calls and the text it must leave; what is printed when the case fails, so
// the broken rule is named.
struct ShapeCase {
    const char* what;
    std::vector<std::string> calls;
    const char* kept;
};

TEST(ProgressLines, EachLineRewritesOnlyItself)
{
    // In the first case the second "\rProcessing" call overwrites the first on the same line, so
    // only "Processing 2 of 2 objects" remains, and "\nDone." starts a line below it.
    const ShapeCase cases[] = {
        {"a progress line replaces the one before",
         {"\n", "\rProcessing 1 of 2 objects", "\rProcessing 2 of 2 objects", "\nDone."},
         "\nProcessing 2 of 2 objects\nDone."},
        {"a message before a progress line stays whole",
         {"\nFound 1 LWPOLYLINE(s).", "\rProcessing LWPOLYLINEs 1 of 1 objects", "\nChecking.",
          "\rCreating circles 1 of 5 objects", "\rCreating circles 5 of 5 objects"},
         "\nFound 1 LWPOLYLINE(s).\nProcessing LWPOLYLINEs 1 of 1 objects\nChecking.\nCreating circles 5 of "
         "5 "
         "objects"},
        {"a shorter progress line leaves nothing of a longer one",
         {"\rProcessing 10 of 10 objects", "\rDone"},
         "Done"},
        {"a ticker's marks take no message's line, and a message takes theirs",
         {"\nProcessing..\n", "\\\r", "\nLine 5 skipped.", "/\r", "\nLine 7 skipped.", "\\\r", "\nEnd."},
         "\nProcessing..\nLine 5 skipped.\nLine 7 skipped.\nEnd."},
        {"a mark after a message goes below it, and is taken away by the next",
         {"\nLine 9 skipped.", "\\\r", "/\r", "\nEnd."},
         "\nLine 9 skipped.\nEnd."},
        {"a line end after \\r keeps a progress line", {"\rstep 1", "\rstep 2\r\n", "next"}, "step 2\nnext"},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(shaped(c.calls), c.kept) << c.what;
}

TEST(ProgressLines, ThePerCentALineShows)
{
    // An "n of m" pair gives n/m as a whole per cent: 20 of 2000 is 1, 1 of 2000 (0.05) shows 0,
    // and 7 of 7 is 100. A written "45%" is read as it stands, while a line with neither, or with
    // a total of 0, shows none.
    const struct {
        const char* line;
        std::optional<long long> percent;
    } cases[] = {
        {"Processing 1 of 2000 points (0 duplicated at tolorence 0.005)", 0},
        {"Processing 20 of 2000 points (3 duplicated at tolorence 0.005)", 1},
        {"Processing LWPOLYLINEs 7 of 7 objects", 100},
        {"Processing  45%....", 45},
        {"Reading Nodes....", std::nullopt},
        {"Sorting 12 Points....", std::nullopt},
        {"3 of 0 objects", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(host::progress_percent_of(c.line), c.percent) << c.line;
}

}  // namespace
