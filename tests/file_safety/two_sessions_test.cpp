// Two cadhost programs adding to one file at the same time, twenty rounds
// each: every record of both is kept, with station numbers that are never
// given twice, or the later one is refused, says so in its exit status and
// keeps what it holds. A lock left by a host that was killed is taken over.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "file_safety_support.h"
#include "winplat.h"

namespace {

using namespace filesafety;

constexpr int kRounds = 20;

using TwoSessions = FileSafetyTest;

struct vertex {
    double x, y;
};

// Every section of both hosts is in the cross-section file, its three lines
// together and in order: the centre point, then the left and right points.
TEST_F(TwoSessions, TwoHostsAddingSectionsToOneCrossSectionFileKeepEveryLine)
{
    const std::string file = path("road.dunmar");
    std::vector<std::pair<std::string, std::string>> hosts;
    for (int h = 1; h <= 2; ++h) {
        std::string script = "(b_ptpxsection)\nset t_file " + file + "\npick tg_new\npick tg_pick_pnt\nok\n";
        for (int r = 0; r < kRounds; ++r) {
            const std::string z = std::to_string(h * 100 + r);
            script += "0,0," + z + "\n-5,0\n-3,0," + z + "\n3,0," + z + "\n\n";
        }
        hosts.push_back({path("host" + std::to_string(h)), script + "X\n"});
    }
    const std::vector<program_run> runs = run_together(hosts);
    for (const program_run& run : runs) EXPECT_EQ(run.status, 0) << run.shown;

    const std::vector<std::string> lines = lines_of(file_text(file));
    ASSERT_EQ(lines.size(), size_t(2 * kRounds * 3));
    std::map<std::string, int> sections;  // by level: how often seen whole
    for (size_t i = 0; i + 2 < lines.size(); i += 3) {
        const std::string level = lines[i].substr(lines[i].rfind(',', lines[i].size() - 3) + 1);
        const std::string chainage = lines[i].substr(2, lines[i].find(',', 2) - 2);
        const std::string z = level.substr(0, level.find(','));
        EXPECT_EQ(lines[i], "1," + chainage + ",0.000," + z + ",P") << i;
        EXPECT_EQ(lines[i + 1], "2," + chainage + ",-3.000," + z + ",P") << i;
        EXPECT_EQ(lines[i + 2], "3," + chainage + ",3.000," + z + ",P") << i;
        ++sections[z];
    }
    for (int h = 1; h <= 2; ++h)
        for (int r = 0; r < kRounds; ++r) {
            char z[32];
            std::snprintf(z, sizeof z, "%d.000", h * 100 + r);
            EXPECT_EQ(sections[z], 1) << z;
        }
}

// Each b_ltrav adds the polyline's three legs after what the file holds when
// it writes: the legs of both hosts make one chain in which no station is
// reached twice.
TEST_F(TwoSessions, TwoHostsAddingPolylinesToOneTraverseFileNumberTheirStationsApart)
{
    const std::string drawing = polyline_drawing(
        "plan.dxf", std::vector<vertex>{{1000, 2000}, {1010, 2000}, {1010, 2010}, {1020, 2010}});
    const std::string file = path("chain.trv");
    write_text(file, "KOLVA3\nP,1,1,1000.000000,2000.000000,0.000,METER\n");
    std::vector<std::pair<std::string, std::string>> hosts;
    for (int h = 1; h <= 2; ++h) {
        std::string script = "(b_ltrav)\npick tg_add\nset t_file " + file + "\nok\n1000,2000\n";
        for (int r = 1; r < kRounds; ++r) script += "(b_ltrav)\nok\n1000,2000\n";
        hosts.push_back({path("host" + std::to_string(h)), script});
    }
    const std::vector<program_run> runs = run_together(hosts, "--open " + shell_quoted(drawing));
    for (const program_run& run : runs) EXPECT_EQ(run.status, 0) << run.shown;

    const std::vector<std::string> lines = lines_of(file_text(file));
    ASSERT_EQ(lines.size(), size_t(2 + 2 * kRounds * 3));
    std::set<int> reached{1};
    int last = 1;
    for (size_t i = 2; i < lines.size(); ++i) {
        int from = 0, to = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "T,%d,%d,", &from, &to), 2) << lines[i];
        // Every polyline goes on from where the file's traverse ended.
        EXPECT_EQ(from, last) << lines[i];
        EXPECT_TRUE(reached.insert(to).second) << "station " << to << " reached twice: " << lines[i];
        last = to;
    }
}

// Two hosts open one traverse and add twenty legs each. A leg is in the file,
// or its host was told it could not be added there, counted that in its exit
// status, and saved all of its legs under its own name.
TEST_F(TwoSessions, TwoHostsAddingLegsToOneTraverseKeepEveryLegOrAreRefused)
{
    const std::string file = path("busy.trv");
    const std::string start = "KOLVA4\nP,1,1,1000.0000000000,2000.0000000000,0.000,METER,\n";
    write_text(file, start);
    const char* records[] = {",90.0000,1.111,", ",180.0000,2.222,"};
    const char* typed[] = {"90\n1.111\n\n", "180\n2.222\n\n"};
    std::vector<std::pair<std::string, std::string>> hosts;
    for (int h = 0; h < 2; ++h) {
        std::string script = "(b_trav)\nO\n" + file + "\n";
        for (int r = 0; r < kRounds; ++r) script += typed[h];
        // <N>ame is offered only to a host whose leg was refused (its
        // traverse then has no file): it saves there; the other host takes
        // N and the name for bearings it cannot read, and asks again.
        script += "N\n" + path("own" + std::to_string(h) + ".trv") + "\nX\n";
        hosts.push_back({path("host" + std::to_string(h)), script});
    }
    const std::vector<program_run> runs = run_together(hosts);
    const std::string shared = file_text(file);
    ASSERT_EQ(shared.rfind(start, 0), 0u);
    for (int h = 0; h < 2; ++h) {
        const std::string& shown = runs[h].shown;
        const size_t refused = shown.find("The entry could not be added to " + file);
        if (refused == std::string::npos) {
            EXPECT_EQ(count_of(shared, records[h]), size_t(kRounds)) << shown;
            EXPECT_EQ(runs[h].status, 0) << shown;
            continue;
        }
        // Told, and counted: the legs before the refused one are in the
        // file, and all of them in the host's own file.
        EXPECT_GE(runs[h].status, 1) << shown;
        EXPECT_NE(runs[h].errors.find("cadhost: " + hosts[h].first + "/session.scr:"), std::string::npos)
            << runs[h].errors;
        const size_t entered = count_of(shown.substr(0, refused), "Enter Trav STN");
        EXPECT_EQ(count_of(shared, records[h]), entered - 1);
        EXPECT_EQ(count_of(file_text(path("own" + std::to_string(h) + ".trv")), records[h]), size_t(kRounds));
    }
    EXPECT_FALSE(fs::exists(file + ".lock"));
}

// A process that holds a file's lock is killed: the next host that adds to
// the file takes the lock over, says so, and adds its records.
TEST_F(TwoSessions, ALockLeftByAKilledHostIsTakenOver)
{
    const std::string drawing = polyline_drawing("plan.dxf", std::vector<vertex>{{1000, 2000}, {1010, 2000}});
    struct Case {
        const char* name;
        std::string file, start, script, added;
    } cases[] = {
        {"b_ltrav", path("left.trv"), "KOLVA3\nP,1,1,1000.000000,2000.000000,0.000,METER\n",
         "(b_ltrav)\npick tg_add\nset t_file " + path("left.trv") + "\nok\n1000,2000\n",
         "T,1,2,90.0000,10.000,0.000,METER\n"},
        {"b_ptpxsection", path("left.dunmar"), "1,0.000,0.000,5.000,P\n",
         "(b_ptpxsection)\nset t_file " + path("left.dunmar") +
             "\npick tg_new\npick tg_pick_pnt\nok\n"
             "0,0,7\n-5,0\n-3,0,7\n3,0,7\n\nX\n",
         "1,0.000,0.000,7.000,P\n2,0.000,-3.000,7.000,P\n3,0.000,3.000,7.000,P\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(c.file, c.start);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            // The holder takes the lock, says so, and waits to be killed.
            win_lock_file(c.file.c_str(), nullptr, 0);
            [[maybe_unused]] const ssize_t said = write(ready[1], "x", 1);
            for (;;) pause();
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        ASSERT_TRUE(fs::exists(c.file + ".lock"));

        program_run run =
            start_program(path(std::string("host-") + c.name), c.script, "--open " + shell_quoted(drawing));
        finish_program(run);
        EXPECT_EQ(run.status, 0) << run.shown;
        EXPECT_NE(run.shown.find("The lock " + c.file + ".lock of process " + std::to_string(holder) +
                                 ", which has stopped, was taken over."),
                  std::string::npos)
            << run.shown;
        EXPECT_EQ(file_text(c.file), c.start + c.added);
        EXPECT_FALSE(fs::exists(c.file + ".lock"));
    }
}

}  // namespace
