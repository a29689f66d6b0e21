// OPEN then SAVE writes back what no command changed as the file had it: small
// drawings of tests/dxf/drawings (made by make_drawings.py there), each holding
// one thing a save once changed or lost, are opened and saved by the host and
// compared with the file they came from, group by group by dxf_groups.py and
// by the values ezdxf and GDAL read from both (outside_values.py).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "dxf/dxf.h"
#include "dxf_support.h"
#include "host_fixture.h"

using namespace dxftest;

namespace {

const std::string kTests = ORVIK_SOURCE_DIR "/tests/dxf/";
const std::string kDrawings = kTests + "drawings/";

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Runs a python tool of tests/dxf with the python that has ezdxf; its exit status.
int run_python(const std::string& tool, const std::vector<std::string>& args, std::string& output)
{
    const std::string python = ezdxf_python();
    if (python.empty()) {
        output = "python3-ezdxf is needed (.ci/install-deps installs it)";
        return -1;
    }
    std::string command = python + " '" + kTests + tool + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    return run_tool(command, output);
}

class KeepAsRead : public HostFixture {
protected:
    // The drawing copied into the home folder, opened and saved over itself;
    // the session's transcript.
    std::string open_and_save(const std::string& drawing, std::string& saved)
    {
        saved = home() + "/" + drawing;
        std::filesystem::copy_file(kDrawings + drawing, saved,
                                   std::filesystem::copy_options::overwrite_existing);
        std::string transcript = run("OPEN " + saved + "\nSAVE\nCLOSE");
        EXPECT_NE(transcript.find("Saved \"" + saved + "\""), std::string::npos) << transcript;
        return transcript;
    }

    // Every difference between the source and the saved file that dxf_groups.py
    // or the outside readers find; a file before AC1015 gains the paper-space
    // mark of its paper-space block as the README says.
    std::vector<std::string> differences(const std::string& source, const std::string& saved)
    {
        std::vector<std::string> found;
        for (const char* tool : {"dxf_groups.py", "outside_values.py"}) {
            std::string out;
            const int status = run_python(tool, {source, saved}, out);
            EXPECT_TRUE(status == 0 || status == 1) << tool << ": " << out;
            for (const std::string& line : lines_of(out)) {
                // A reader that cannot read the source has nothing to compare.
                if (line.find("cannot read the source file") != std::string::npos) continue;
                if (line.rfind("BLOCKS '*PAPER_SPACE' ", 0) != 0 ||
                    line.find(": group 67 '1' added") == std::string::npos)
                    found.push_back(line);
            }
        }
        return found;
    }
};

// Each drawing, with what OPEN must say of it, comes back with no difference,
// and a second OPEN and SAVE gives the same bytes as the first.
TEST_F(KeepAsRead, EachDrawingComesBackAsItWasRead)
{
    struct Case {
        const char* drawing;
        const char* said_at_open;  // "" when nothing in particular
    };
    const Case cases[] = {
        {"code_page_1250.dxf", ""},
        {"code_page_1250_r2000.dxf", ""},
        {"utf8_in_1252.dxf", "the texts of this file are UTF-8, though its code page is \"ANSI_1252\""},
        // Angles rounded by the two conversions, coordinates of 17 digits, 16
        // custom properties (one header variable given 16 times).
        {"values.dxf", ""},
        {"spline_ac1006.dxf", "Kept as the file has them for saving, unseen by commands: 1 SPLINE"},
        // A LINE, a CIRCLE and a block's base point without their z stay 2D (GDAL's features too).
        {"points_in_2d.dxf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        std::string saved;
        const std::string transcript = open_and_save(c.drawing, saved);
        EXPECT_NE(transcript.find(c.said_at_open), std::string::npos) << transcript;
        EXPECT_EQ(transcript.find("leaves out"), std::string::npos) << transcript;
        EXPECT_EQ(differences(kDrawings + c.drawing, saved), std::vector<std::string>{});

        const std::string first = file_text(saved);
        const std::string again = home() + "/again_" + c.drawing;
        write_file(again, first);
        run("OPEN " + again + "\nSAVE\nCLOSE");
        EXPECT_TRUE(file_text(again) == first)
            << "a second save of " << c.drawing << " differs from the first";
    }
}

// Texts of a file before AC1021 are read in its code page, whether or not
// their bytes happen to form UTF-8; a file whose every text that is not ASCII
// is UTF-8 is read as UTF-8 whole.
TEST_F(KeepAsRead, TextsOfAFileBeforeAc1021AreReadInItsCodePage)
{
    for (const char* drawing : {"code_page_1250.dxf", "code_page_1250_r2000.dxf"}) {
        SCOPED_TRACE(drawing);
        host::DxfReadResult read = host::dxf_read(file_text(kDrawings + drawing));
        ASSERT_TRUE(read.drawing) << read.error;
        EXPECT_NE(read.drawing->find_record("LAYER", "DÓŁ"), 0) << "the layer is read in code page 1250";
        bool text_found = false;
        for (long id : read.drawing->model) {
            const host::Entity* e = read.drawing->get(id);
            if (e->type == "TEXT") text_found = e->text(1) == "DÓŁ 45°" && e->layer() == "DÓŁ";
        }
        EXPECT_TRUE(text_found);
    }
    host::DxfReadResult read = host::dxf_read(file_text(kDrawings + "utf8_in_1252.dxf"));
    ASSERT_TRUE(read.drawing) << read.error;
    EXPECT_NE(read.drawing->find_record("LAYER", "Ø"), 0);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("UTF-8"), std::string::npos) << read.notes[0];
}

// A number that is no finite value is never written, as OPEN would not read
// it: an entity holding one is left out of the file (a POLYLINE with its
// vertices), a table record keeps its other groups, and SAVE says each; the
// drawing keeps them as they are.
TEST_F(KeepAsRead, NoNumberThatIsNoFiniteValueIsWritten)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    host::Drawing drawing;
    auto add = [&](const std::string& type, std::vector<host::Group> groups) {
        host::Entity e;
        e.type = type;
        e.groups = std::move(groups);
        return drawing.add_entity(e).id;
    };
    using host::Group;
    add("LINE", {Group::of_text(8, "0"), Group::of_point(10, {0, 0, 0}), Group::of_point(11, {1, 1, 0})});
    add("LINE", {Group::of_text(8, "0"), Group::of_point(10, {0, 0, 0}), Group::of_point(11, {inf, inf, 0})});
    add("CIRCLE", {Group::of_text(8, "0"), Group::of_point(10, {0, 0, 0}), Group::of_real(40, nan)});
    // Finite radians that are no finite number of degrees.
    add("TEXT", {Group::of_text(8, "0"), Group::of_point(10, {0, 0, 0}), Group::of_real(40, 1),
                 Group::of_text(1, "x"), Group::of_real(50, 1e308)});
    host::Entity style;
    style.type = "STYLE";
    style.groups = {Group::of_text(2, "Tall"), Group::of_real(40, inf)};
    drawing.add_record("STYLE", style);

    std::vector<std::string> left_out;
    const std::string text = host::dxf_write(drawing, {}, nullptr, &left_out);
    for (const char* word : {"inf", "nan", "INF", "NAN"})
        EXPECT_EQ(text.find(std::string("\n") + word), std::string::npos) << word;
    EXPECT_EQ(text.find("\n-inf"), std::string::npos);
    const std::vector<std::string> said = {
        "1 CIRCLE holding a number that is no finite value, which no file can hold (the drawing keeps it as "
        "it is)",
        "1 LINE holding a number that is no finite value, which no file can hold (the drawing keeps it as it "
        "is)",
        "1 STYLE record's value holding a number that is no finite value, which no file can hold (the "
        "drawing "
        "keeps it as it is)",
        "1 TEXT holding a number that is no finite value, which no file can hold (the drawing keeps it as it "
        "is)"};
    EXPECT_EQ(left_out, said);

    host::DxfReadResult read = host::dxf_read(text);
    ASSERT_TRUE(read.drawing) << read.error;
    EXPECT_EQ(read.notes, std::vector<std::string>{});
    EXPECT_EQ(read.skipped, std::vector<std::string>{});
    ASSERT_EQ(read.drawing->model.size(), 1u) << "the finite LINE alone";
    EXPECT_NE(read.drawing->find_record("STYLE", "Tall"), 0);
}

}  // namespace

namespace {

// The keep report over a clone without the shared folder of outside drawings
// says the corpus is missing and fails, instead of counting no files.
TEST(KeepReport, SaysACorpusThatIsMissing)
{
    std::string out;
    const int status =
        run_tool(ezdxf_python() + " '" ORVIK_SOURCE_DIR "/tools/dxf_keep_report.py' --corpus '" +
                     std::string(ORVIK_BINARY_DIR) + "/no-such-corpus'",
                 out);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("no-such-corpus is missing"), std::string::npos) << out;
    EXPECT_EQ(out.find("0 files"), std::string::npos) << out;
}

}  // namespace
