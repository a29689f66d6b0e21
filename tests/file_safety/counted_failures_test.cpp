// A plug-in's file that cannot be written is a failure of the session, as a
// failed SAVE is: said on the command line, on standard error with the script
// line it came from, and counted in the exit status. b_ltrav names the file
// and the reason.
#include "file_safety_support.h"

namespace {

using namespace filesafety;

using CountedFailures = FileSafetyTest;

struct vertex {
    double x, y;
};

TEST_F(CountedFailures, APluginWriteThatFailsCountsInTheExitStatus)
{
    const std::string drawing = polyline_drawing("plan.dxf", std::vector<vertex>{{1000, 2000}, {1010, 2000}});
    const std::string nowhere = path("no/such/folder");
    const std::string read_only = path("kept.trv");
    write_text(read_only, "KOLVA3\nP,1,1,1000.000000,2000.000000,0.000,METER\n");
    fs::permissions(read_only, fs::perms::owner_read);
    const std::string denied = std::strerror(EACCES), missing = std::strerror(ENOENT);
    struct Case {
        const char* name;
        std::string script;
        int line;  // of the script, where the failure is said
        std::string said;
    } cases[] = {
        {"b_ltrav, a new file", "(b_ltrav)\nset t_file " + nowhere + "/new.trv\nok\n1000,2000\n", 4,
         "cannot write \"" + nowhere + "/new.trv\": " + missing},
        {"b_ltrav, added to a read-only file",
         "(b_ltrav)\npick tg_add\nset t_file " + read_only + "\nok\n1000,2000\n", 5,
         "cannot write \"" + read_only + "\": " + denied},
        {"b_ptpxsection",
         "(b_ptpxsection)\nset t_file " + nowhere +
             "/road.dunmar\npick tg_pick_pnt\nok\n"
             "0,0,7\n-5,0\n-3,0,7\n3,0,7\n\nX\n",
         9, "cannot write \"" + nowhere + "/road.dunmar\": " + missing},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string host = path("host" + std::to_string(++n));
        program_run run = start_program(host, c.script, "--open " + shell_quoted(drawing));
        finish_program(run);
        EXPECT_EQ(run.status, 1) << run.shown;
        EXPECT_NE(run.shown.find("\n" + c.said + "."), std::string::npos) << run.shown;
        EXPECT_NE(run.errors.find("cadhost: " + host + "/session.scr:" + std::to_string(c.line) + ": " +
                                  c.said + ".\n"),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("cadhost: 1 failure in this session"), std::string::npos) << run.errors;
    }
    // b_ltrav names the file and the reason with its alert.
    program_run run = start_program(path("host-ltrav"), cases[1].script, "--open " + shell_quoted(drawing));
    finish_program(run);
    EXPECT_NE(run.shown.find("Nothing was added to " + read_only + ": cannot write \"" + read_only +
                             "\": " + denied + ".\n** Alert: File error."),
              std::string::npos)
        << run.shown;
}

}  // namespace
