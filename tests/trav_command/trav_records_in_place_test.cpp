// b_trav writing a traverse file whole keeps every record where it stood:
// the records it did not change byte for byte (fields after the code, a code
// with commas or a NUL byte, a second fixed point of a station, records it
// could not use, before and after the closing record), the one it changed in
// its place. A record typed in the editor into a new traverse is kept when
// the traverse is saved under a name, and a traverse saved as "mytrav" opens
// as "mytrav".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "folders_registry.h"
#include "platform/siblings.h"
#include "trav_command_support.h"

namespace {

namespace fs = std::filesystem;

using TravRecordsInPlace = TravCommand;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

TEST_F(TravRecordsInPlace, ARewrittenFileKeepsEveryRecordItDidNotChangeByteForByte)
{
    const std::string file = path("kept.trv");
    const std::string text = std::string(
                                 "KOLVA4\n"
                                 "P,1,1,1000.0,2000.0,0.0,METER,BM1,NAIL IN DRAIN,SE CORNER\n"
                                 "P,20,20,1300.0000000000,2100.0000000000,0.000,METER,FAR\n"
                                 "T,1,2,90.0000,100.000,0.000,METER,A,more,fields\n"
                                 "P,1,1,5.0,5.0,0.0,METER,SECOND\n"
                                 "T,2,3,9O.0000,50.000,0.000,METER,\n"
                                 "T,2,3,180.0000,50.000,0.000,METER,CODE") +
                             '\0' + "NUL\n" +
                             "C,3,3,0.0000,0.000,0.000,METER,\n"
                             "X,kept after the closing record\n"
                             "R,2,50,-45.0000,10.000,0.000,METER\n";
    write_text(file, text);
    // Station 20 overwritten through the new-point action: the file is written whole.
    const std::string shown = run("(b_trav)\nO\n" + file + "\nP\nN\n1500,2500\nM\n20\nO\nX\n");
    EXPECT_NE(
        shown.find("\nTrav file line 5: station 1 has its fixed point on line 2 already; this second one is "
                   "not used (it stays in the file)."),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\nTrav file line 6 skipped: field 4 (bearing) \"9O.0000\" is not a number."),
              std::string::npos);
    EXPECT_NE(shown.find("\n3 line(s) not used are kept in " + file + " where they stood."),
              std::string::npos)
        << shown;
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> before = lines_of(text), after = lines_of(written);
    ASSERT_EQ(after.size(), before.size()) << written;
    for (size_t i = 0; i < before.size(); ++i) {
        if (i == 2) continue;  // station 20's record, the one changed
        EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
    EXPECT_EQ(after[2], "P,20,20,1500.0000000000,2500.0000000000,0.000,METER,FAR");
}

// A line typed in the editor that cannot be used is held with the new
// traverse, and written where it stood when the traverse is saved by name.
TEST_F(TravRecordsInPlace, ALineTypedInTheEditorIsKeptWhenANewTraverseIsSaved)
{
    session().pump_second_ms = 2;
    register_sibling_standin("KolvaEditor", [&] {
        std::string file;
        reg_read_string(ORVIK_REGISTRY_SUBKEY, "kolva_file", file);
        std::ofstream(file, std::ios::app) << "T,2,3,18O.0000,50.000,0.000,METER,NOTE\n"
                                              "T,2,4,180.0000,50.000,0.000,METER,\n";
        reg_write_string(ORVIK_REGISTRY_SUBKEY, "kolva", "close");
    });
    for (const char* how : {"N", "X"}) {
        SCOPED_TRACE(how);
        const std::string saved = path(std::string("named-") + how + ".trv");
        const std::string ending =
            std::string(how) == "N" ? "N\n" + saved + "\nX\n" : "X\npick yes\n" + saved + "\n";
        const std::string shown = start_new("90\n100\n\nE\n" + ending);
        EXPECT_NE(shown.find("\nTrav file line 4 skipped: field 4 (bearing) \"18O.0000\" is not a number."),
                  std::string::npos)
            << shown;
        EXPECT_EQ(read_text(saved),
                  "KOLVA4\n"
                  "P,1,1,1000.0000000000,2000.0000000000,0.000,METER,\n"
                  "T,1,2,90.0000,100.000,0.000,METER,\n"
                  "T,2,3,18O.0000,50.000,0.000,METER,NOTE\n"
                  "T,2,4,180.0000,50.000,0.000,METER,\n");
    }
    clear_sibling_standins();
}

// Saved as "mytrav", the traverse is in "mytrav.trv", which the command says,
// and opening "mytrav" finds it.
TEST_F(TravRecordsInPlace, ATraverseSavedWithoutAnExtensionOpensByTheSameName)
{
    const std::string shown = start_new("90\n100\n\nN\nmytrav\nX\n");
    EXPECT_NE(shown.find("\nThe traverse was written to " + path("mytrav.trv") + "."), std::string::npos)
        << shown;
    const std::string opened = run("(b_trav)\nO\nmytrav\nP\nP\nX\n");
    EXPECT_EQ(opened.find("Cannot read"), std::string::npos) << opened;
    EXPECT_NE(opened.find("\nstn=2,1100.000,2000.000,CAL"), std::string::npos) << opened;
}

}  // namespace
