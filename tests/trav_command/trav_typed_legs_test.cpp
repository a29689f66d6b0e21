// Traverse legs typed at b_trav's prompts as a user types them, against the
// file the session saves: answers that cannot make a leg are refused and
// asked again, bearings are read by one rule at the prompt and in a file, and
// what the session draws is what a reopen of its file draws. Every position
// is checked against tests/trav_command/data/typed_working.py, which works the
// entries out by its own rules; each case runs in a default drawing and in
// one set to survey angles (base north, clockwise), where typed bearings must
// read the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bearing_working.h"
#include "trav_command_support.h"

namespace {

const char* const angle_setups[] = {
    "",
    "(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n",
};

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The lines of a listing that begin with "\nstn=".
std::vector<std::string> station_lines(const std::string& shown)
{
    std::vector<std::string> out;
    for (size_t at = shown.find("\nstn="); at != std::string::npos; at = shown.find("\nstn=", at + 1))
        out.push_back(shown.substr(at + 1, shown.find('\n', at + 1) - at - 1));
    return out;
}

class TravTypedLegs : public TravCommand {
protected:
    // Back to a fresh traverse and an empty drawing for the next case.
    void fresh(const std::string& setup)
    {
        trav_settings_defaults();
        trav_current() = trav_lists{};
        for (long id : drawing().model)
            if (host::Entity* e = drawing().get(id)) e->erased = true;
        run(setup);
    }

    // Runs the script; at the line "capture" the work layer's texts are kept in captured.
    std::string run_capturing(const std::string& script)
    {
        captured.clear();
        return run_acting(script, {{"capture", [this] { captured = sorted(work_texts()); }}});
    }

    std::vector<std::string> captured;
};

// A leg to the current station's own number, a leg back to a station the
// route already holds and a distance of 0 or less are refused and asked
// again; the legs taken (one a spur from station 2, and a radiation) are
// drawn where the reopened file draws them.
TEST_F(TravTypedLegs, RefusedAnswersAreAskedAgainAndTheSessionDrawsWhatItsFileDraws)
{
    const std::vector<std::string> expected =
        sorted(typed_working("stations", {"P:1:1000:2000", "T:1:2:45.3015:20.117", "T:2:3:120:30",
                                          "T:2:5:200.1530:15.5", "T:3:6:10:12", "R:6:7:45:8"}));
    ASSERT_EQ(expected.size(), 6u);
    int pass = 0;
    for (const char* setup : angle_setups) {
        fresh(setup);
        const std::string file = path("typed" + std::to_string(++pass) + ".trv");
        const std::string shown = run_capturing(
            "(b_trav)\n1000,2000\nM\n1\n"
            "45.3015\n0\n-5\n20.117\n1\n2\n"  // distances 0 and -5, then station 1's own number
            "N\n" +
            file +
            "\n"
            "120\n30\n2\n\n"                // 2 -> 2 refused, the default 3 taken
            "T\n2\n200.1530\n15.5\n2\n5\n"  // a spur from 2
            "T\n3\n10\n12\n2\n6\n"          // 2 is on the route already
            "D\n\n45\n8\n6\n7\n"            // a radiation from 6 to itself
            "capture\nX\n");
        const std::vector<std::string> session = captured;
        EXPECT_EQ(session, expected) << setup << shown;
        EXPECT_EQ(count_of(shown, "\nThe distance must be more than 0."), 2u) << shown;
        EXPECT_NE(shown.find("\nA leg cannot end at its own station 1: give another number."),
                  std::string::npos);
        EXPECT_NE(shown.find("\nA leg cannot end at its own station 2: give another number."),
                  std::string::npos);
        EXPECT_NE(shown.find("\nStation 2 is already on this route"), std::string::npos);
        EXPECT_NE(shown.find("\nA radiation cannot end at its own station 6: give another number."),
                  std::string::npos);
        EXPECT_EQ(read_text(file),
                  "KOLVA4\n"
                  "P,1,1,1000.0000000000,2000.0000000000,0.000,METER,\n"
                  "T,1,2,45.3015,20.117,0.000,METER,\n"
                  "T,2,3,120.0000,30.000,0.000,METER,\n"
                  "T,2,5,200.1530,15.500,0.000,METER,\n"
                  "T,3,6,10.0000,12.000,0.000,METER,\n"
                  "R,6,7,45.0000,8.000,0.000,METER,\n");

        run_capturing("(b_trav)\nO\n" + file + "\ncapture\nX\n");
        EXPECT_EQ(captured, session) << setup;
    }
}

// A file may hold legs that b_trav's prompts refuse: distances of 0 and
// below, and a leg back onto a station its route holds after the first. The
// reader names each with its line and field and uses none of it, so that the
// traverse opened is one a session could have typed; the lines stay where
// they stood when the file is written whole again, and a session that goes on
// from the file draws what a reopen of the file draws.
TEST_F(TravTypedLegs, LegsThePromptsRefuseAreNamedInAFileAndNotUsed)
{
    const std::vector<std::string> expected =
        sorted(typed_working("stations", {"P:1:1000:2000", "T:1:2:90:100", "T:2:3:0:50", "T:3:4:270:100",
                                          "R:4:9:45:10", "T:4:5:0:30"}));
    ASSERT_EQ(expected.size(), 6u);
    const std::string text =
        "KOLVA4\n"
        "P,1,1,1000.0000000000,2000.0000000000,0.000,METER,\n"
        "T,1,2,90.0000,100.000,0.000,METER,\n"
        "T,2,3,0.0000,0.000,0.000,METER,\n"
        "T,2,3,0.0000,-50.000,0.000,METER,\n"
        "T,2,3,0.0000,50.000,0.000,METER,\n"
        "T,3,2,180.0000,50.000,0.000,METER,\n"
        "T,3,4,270.0000,100.000,0.000,METER,\n"
        "R,4,9,45.0000,0.000,0.000,METER\n"
        "R,4,9,45.0000,10.000,0.000,METER\n";
    int pass = 0;
    for (const char* setup : angle_setups) {
        fresh(setup);
        const std::string file = path("refused" + std::to_string(++pass) + ".trv");
        write_text(file, text);
        // A leg typed on from station 4 (station 2 refused at the prompt), then
        // station 1 overwritten in its place, which writes the file whole.
        const std::string shown =
            run_capturing("(b_trav)\nO\n" + file + "\n0\n30\n2\n5\nP\nN\n1000,2000\nM\n1\nO\ncapture\nX\n");
        EXPECT_EQ(captured, expected) << setup << shown;
        for (const char* said :
             {"Trav file line 4 skipped: field 5 (distance) \"0.000\" must be more than 0.",
              "Trav file line 5 skipped: field 5 (distance) \"-50.000\" must be more than 0.",
              "Trav file line 7 skipped: field 3 (to station) \"2\" is on the leg's route already: a leg "
              "back to it "
              "is not computed; a C record closes a route on a station.",
              "Trav file line 9 skipped: field 5 (distance) \"0.000\" must be more than 0.",
              "Station 2 is already on this route"})
            EXPECT_NE(shown.find(std::string("\n") + said), std::string::npos) << said << shown;
        EXPECT_NE(shown.find("\n4 line(s) not used are kept in " + file + " where they stood."),
                  std::string::npos)
            << shown;
        // Every line read stands where it stood; the typed leg follows.
        EXPECT_EQ(read_text(file), text + "T,4,5,0.0000,30.000,0.000,METER,\n");

        const std::string reopened = run_capturing("(b_trav)\nO\n" + file + "\ncapture\nX\n");
        EXPECT_EQ(captured, expected) << setup << reopened;
    }
}

// A route closed on a picked point fixes its station there: the file keeps it
// fixed too, so that a leg from it starts from the same place after a reopen.
TEST_F(TravTypedLegs, AStationClosedOnAPickedPointIsFixedInTheSessionAndInItsFile)
{
    const std::vector<std::string> expected = typed_working(
        "stations", {"P:1:1000:2000", "T:1:2:90:100", "T:2:3:180:50", "P:3:1100.4:1950.3", "T:3:4:90:10"});
    ASSERT_EQ(expected.size(), 4u);
    int pass = 0;
    for (const char* setup : angle_setups) {
        fresh(setup);
        const std::string file = path("closed" + std::to_string(++pass) + ".trv");
        const std::string shown = run_capturing("(b_trav)\n1000,2000\nM\n1\nN\n" + file +
                                                "\n90\n100\n\n180\n50\n\n"
                                                "P\nC\n1100.4,1950.3\nM\n\n"  // close on 3 at a picked point
                                                "90\n10\n\ncapture\nP\nP\nX\n");
        EXPECT_NE(std::find(captured.begin(), captured.end(), expected.back()), captured.end())
            << expected.back() << "\n"
            << shown;
        const std::vector<std::string> session_stations = station_lines(shown);
        EXPECT_NE(
            std::find(session_stations.begin(), session_stations.end(), "stn=3,1100.400,1950.300,FIXED"),
            session_stations.end())
            << shown;

        const std::vector<std::string> session_texts = captured;
        const std::string reopened = run_capturing("(b_trav)\nO\n" + file + "\ncapture\nP\nP\nX\n");
        EXPECT_EQ(station_lines(reopened), session_stations) << setup << reopened;
        // The reopen also numbers station 3 where the second route starts.
        std::vector<std::string> again = captured;
        const auto start = std::find(again.begin(), again.end(), "3@1100.400,1950.300");
        ASSERT_NE(start, again.end());
        again.erase(start);
        EXPECT_EQ(again, session_texts) << setup;
    }
}

// One table of bearings, each typed at the prompt and held in a file: the
// same ones are taken, as the same D.MMSS bearing, at the same place, and the
// same ones are refused with the same reason.
TEST_F(TravTypedLegs, ABearingReadsTheSameAtThePromptAndInAFile)
{
    const std::vector<std::string> values = {"45.3015",  "45.30599", "45.30305",  "45.303049", "45.3060",
                                             "45.6000",  "90.6000",  "359.59599", "360.0000",  "360",
                                             "360.0001", "400",      "-45.3000",  "-360",      "45.3"};
    const std::vector<std::string> worked = typed_working("bearings", values);
    ASSERT_EQ(worked.size(), values.size());
    int pass = 0;
    for (const char* setup : angle_setups) {
        fresh(setup);
        ++pass;
        std::string typed = "(b_trav)\n1000,2000\nM\n1\n";
        std::string file_text = "KOLVA4\nP,1,1,1000.0000000000,2000.0000000000,0.000,METER,\n";
        std::vector<std::string> expected_texts = {"1@1000.000,2000.000"};
        std::vector<std::string> expected_records;
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string number = std::to_string(i + 2);
            std::istringstream line(worked[i]);
            std::string value, outcome, dms, x, y;
            line >> value >> outcome >> dms >> x >> y;
            ASSERT_EQ(value, values[i]);
            typed += "T\n1\n" + values[i] + "\n";
            file_text += "T,1," + number + "," + values[i] + ",100.000,0.000,METER,\n";
            if (outcome != "taken") continue;
            typed += "100\n" + number + "\n";
            expected_texts.push_back(number + "@" + x + "," + y);
            expected_records.push_back("\nT,1," + number + "," + dms + ",100.000,");
        }
        const std::string saved = path("typed" + std::to_string(pass) + ".trv");
        const std::string at_prompt = run_capturing(typed + "capture\nN\n" + saved + "\nX\n");
        EXPECT_EQ(captured, sorted(expected_texts)) << setup << at_prompt;
        const std::string saved_text = read_text(saved);
        for (const std::string& record : expected_records)
            EXPECT_NE(saved_text.find(record), std::string::npos) << record << "\n" << saved_text;

        const std::string held = path("held" + std::to_string(pass) + ".trv");
        write_text(held, file_text);
        const std::string in_file = run_capturing("(b_trav)\nO\n" + held + "\ncapture\nX\n");
        EXPECT_EQ(captured, sorted(expected_texts)) << setup << in_file;

        // Each refusal and each bearing read as other than written is said
        // in the same words at the prompt and for the file's line.
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string line_no = std::to_string(i + 3);
            const std::string refused = "\n" + values[i] + " is no D.MMSS bearing: ";
            const size_t at = at_prompt.find(refused);
            if (worked[i].find(" refused") != std::string::npos) {
                ASSERT_NE(at, std::string::npos) << values[i] << at_prompt;
                const std::string why = at_prompt.substr(at + 1, at_prompt.find('\n', at + 1) - at - 1);
                EXPECT_NE(in_file.find("\nTrav file line " + line_no + " skipped: bearing " + why),
                          std::string::npos)
                    << why << in_file;
                continue;
            }
            EXPECT_EQ(at, std::string::npos) << values[i];
            const std::string noted = "\nTrav file line " + line_no + ": bearing ";
            const size_t note = in_file.find(noted);
            const bool at_prompt_noted =
                at_prompt.find("\n" + values[i] + " is read as ") != std::string::npos;
            EXPECT_EQ(note != std::string::npos, at_prompt_noted) << values[i];
            if (note == std::string::npos) continue;
            const size_t from = note + noted.size();
            const std::string read_as = in_file.substr(from, in_file.find('\n', from) - from);
            EXPECT_NE(at_prompt.find("\n" + read_as), std::string::npos) << read_as << at_prompt;
        }
        for (const char* noted :
             {"45.30599 is read as 45.3100", "45.30305 is read as 45.3031", "360.0000 is read as 0.0000",
              "359.59599 is read as 0.0000", "-360 is read as -0.0000, the reverse bearing 180.0000"})
            EXPECT_NE(at_prompt.find(std::string("\n") + noted), std::string::npos) << noted;
    }
}

// Each answer the bearing prompt cannot take is said once, with what is wrong;
// a cancel asks again without a word. At the first prompt a word is asked
// again with the answers the prompt takes.
TEST_F(TravTypedLegs, EveryRefusedAnswerSaysWhyOnce)
{
    const std::string shown = start_new("400\n90.6000\nQ\n^C\nX\npick no\n");
    EXPECT_EQ(count_of(shown, "400 is no D.MMSS bearing: its degrees are not below 360 (360.0000 is north)."),
              1u)
        << shown;
    EXPECT_EQ(count_of(shown, "90.6000 is no D.MMSS bearing: its minutes (60) are not below 60."), 1u)
        << shown;
    EXPECT_EQ(session().transcript().alerts,
              std::vector<std::string>{"Invalid Input\n\"Q\" is neither a bearing (dd.mmss) nor one of the "
                                       "keywords K T D P R E N S X."});

    const std::string first = run("(b_trav)\nopen\nexit\nX\n");
    for (const char* word : {"open", "exit"})
        EXPECT_EQ(
            count_of(first, std::string("\n\"") + word +
                                "\" is no answer here: O to open a traverse file, X to exit, or a point."),
            1u)
            << first;
}

// An open traverse 1-2-3-4 entered first, then a branch 2-5-6: the main line
// is 1-2-3-4 (its ML line, length and area), and 2-5-6 is a spur, plotted as
// a line of its own.
TEST_F(TravTypedLegs, AnOpenTraversesMainLineIsTheChainEnteredFirst)
{
    const std::vector<std::string> legs = {"1:2:89.5930:100.123", "2:3:181.1015:80.456",
                                           "3:4:268.4520:60.789", "2:5:45.3015:30.5", "5:6:10.0005:20.25"};
    std::vector<std::string> args = {"1000", "2000"};
    args.insert(args.end(), legs.begin(), legs.end());
    const std::vector<std::string> worked = typed_working("branch", args);
    ASSERT_EQ(worked.size(), 11u);
    EXPECT_EQ(worked[0], "main 1-2-3-4");
    EXPECT_EQ(worked[1], "spur 2-5-6");

    std::string file_text = "KOLVA4\nP,1,1,1000.0000000000,2000.0000000000,0.000,METER,\n";
    for (const std::string& leg : legs) {
        std::string fields = leg;
        std::replace(fields.begin(), fields.end(), ':', ',');
        file_text += "T," + fields + ",0.000,METER,\n";
    }
    for (const char* setup : angle_setups) {
        fresh(setup);
        write_text(path("open.trv"), file_text);
        const std::string shown = run("(b_trav)\nO\n" + path("open.trv") + "\nP\nP\nP\nA\nS\npick yes\nX\n");
        EXPECT_NE(shown.find("\n" + worked[2]), std::string::npos) << worked[2] << shown;
        const std::string length = worked[3].substr(worked[3].find(' ') + 1);
        EXPECT_NE(shown.find(",,," + length + ","), std::string::npos)
            << "the main line's length " << length << shown;
        EXPECT_NE(shown.find("\n" + worked[4]), std::string::npos) << worked[4] << shown;

        // The plotted lines: the main line through 1, 2, 3, 4 and the spur
        // through 2, 5, 6, at the worked places.
        std::map<int, std::pair<double, double>> place;
        for (size_t i = 5; i < worked.size(); ++i) {
            std::istringstream line(worked[i]);
            std::string word;
            int n = 0;
            double x = 0, y = 0;
            line >> word >> n >> x >> y;
            place[n] = {x, y};
        }
        std::vector<std::vector<int>> drawn;
        for (long id : drawing().model) {
            const host::Entity* e = drawing().get(id);
            if (!e || e->erased || e->type != "LWPOLYLINE" || e->layer() != "LotLine") continue;
            std::vector<int> stations;
            for (const host::Group& g : e->groups) {
                if (g.code != 10) continue;
                int found = 0;
                for (const auto& [n, xy] : place)
                    if (std::abs(g.point.x - xy.first) < 1e-6 && std::abs(g.point.y - xy.second) < 1e-6)
                        found = n;
                stations.push_back(found);
            }
            drawn.push_back(stations);
        }
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<std::vector<int>>{{1, 2, 3, 4}, {2, 5, 6}})) << setup;
    }
}

}  // namespace
