// Names as the host compares them: case folded byte by byte, blanks trimmed.
#include "db/names.h"

#include <gtest/gtest.h>

namespace {

TEST(Names, CaseAndBlanks)
{
    EXPECT_EQ(host::upper_text("Lot_12a"), "LOT_12A");
    EXPECT_EQ(host::lower_text("Lot_12A"), "lot_12a");
    EXPECT_EQ(host::upper_text("\xc3\xa9t\xc3\xa9"),
              "\xc3\xa9T\xc3\xa9");  // letters beyond ASCII keep their case
    EXPECT_TRUE(host::same_text("Survey_Temp", "SURVEY_temp"));
    EXPECT_FALSE(host::same_text("LOT", "LOT1"));
    EXPECT_FALSE(host::same_text("LOT1", "LOT2"));
    EXPECT_TRUE(host::same_text("", ""));
    EXPECT_EQ(host::trimmed("  a b\t"), "a b");
    EXPECT_EQ(host::trimmed(" \t "), "");
    EXPECT_EQ(host::trimmed("a\r\n"), "a\r\n");
    EXPECT_EQ(host::trimmed(" a\r\n", host::kWhiteSpace), "a");
    EXPECT_EQ(host::trimmed_view("  x  "), "x");
}

}  // namespace
