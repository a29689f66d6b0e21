// The cadhost program run as a user or a shell script runs it: a script file in,
// the command line on standard output, failures on standard error and in the
// exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, RunsAScriptFileAndEchoesTheSession)
{
    std::string script = write_script(
        "; two drawings\n(setq a (* 6 7))\nNEW\n(getvar \"DWGNAME\")\nDOCUMENTS\n(strcat \"x\"\n\"y\")\n");
    int status = -1;
    std::string out = run_program("--script " + script + " --home " + home(), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Command: (setq a (* 6 7))\n42"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Drawing2.dwg\""), std::string::npos) << out;
    EXPECT_NE(out.find("* 2 Drawing2.dwg"), std::string::npos) << out;
    EXPECT_NE(out.find("\n\"xy\""), std::string::npos) << out;
}

TEST_F(ProgramTest, BadOptionsAndMissingScriptsAreRefused)
{
    int status = 0;
    std::string out = run_program("--bogus", &status);
    EXPECT_EQ(status, 125);
    EXPECT_NE(out.find("unknown option --bogus"), std::string::npos) << out;
    out = run_program("--script " + home() + "/none.scr", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("cannot read the script"), std::string::npos) << out;
    out = run_program("--version", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "cadhost 1.0\n");

    // Usage asked for goes to standard output (cadhost --help | less); with a
    // wrong option it goes with the complaint to standard error.
    for (const char* option : {"--help", "-h"}) {
        EXPECT_EQ(run_shell(kProgram + " " + option), 0);
        EXPECT_EQ(file_text(out_file()).rfind("usage: cadhost [--load PATH_OR_NAME]", 0), 0u) << option;
        EXPECT_NE(file_text(out_file()).find("--stop-on-error  the first failure ends the session"),
                  std::string::npos);
        EXPECT_EQ(file_text(err_file()), "") << option;
    }
    EXPECT_EQ(run_shell(kProgram + " --bogus"), 125);
    EXPECT_EQ(file_text(out_file()), "");
    EXPECT_EQ(file_text(err_file()).rfind("cadhost: unknown option --bogus\nusage: cadhost", 0), 0u)
        << file_text(err_file());
}

// Each failure of a script counts in the exit status and is said on standard
// error with the script line it came from, besides the command line.
TEST_F(ProgramTest, FailuresGiveTheExitStatusAndStandardError)
{
    fs::create_directories(home() + "/plans");
    struct Case {
        const char* line;  // nullptr: a line that does not fail
        const char* says;
    } cases[] = {
        {"FROB 1", "Unknown command \"FROB\""},
        {"(+ 1 2)", nullptr},
        {"OPEN nowhere.dxf", "Cannot open \"nowhere.dxf\""},
        {"(no_such_function 1)", "; error: no function definition: NO_SUCH_FUNCTION"},
        {"SAVEAS plans/ok.dxf", nullptr},
        {"SAVEAS no such folder/x.dxf", "does not exist"},
        {"(command \"NoSuchCommand\")", "Unknown command \"NoSuchCommand\""},
        {"SWITCH 7", "There is no drawing \"7\""},
        {"(+ 1 (* 2 3)", "; error: malformed list on input"},
    };
    std::string script;
    int failing = 0;
    for (const Case& c : cases) {
        script += std::string(c.line) + "\n";
        if (c.says) ++failing;
    }
    write_script(script);
    int status = run_shell(kProgram + " --home " + shell_quoted(home()) +
                           " --load /no/such/plugin.so --open missing.dxf --script session.scr");
    const std::string out = file_text(out_file()), err = file_text(err_file());
    EXPECT_EQ(status, failing + 2) << err;
    EXPECT_NE(err.find("Cannot load the plug-in /no/such/plugin.so"), std::string::npos) << err;
    EXPECT_NE(err.find("Cannot open \"missing.dxf\""), std::string::npos) << err;
    int line = 0;
    for (const Case& c : cases) {
        ++line;
        if (!c.says) continue;
        SCOPED_TRACE(c.line);
        // The unbalanced expression is read to the end of the script.
        std::string where = "session.scr:" + std::to_string(line) + ": ";
        EXPECT_NE(err.find("cadhost: " + where), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    EXPECT_NE(err.find("cadhost: " + std::to_string(failing + 2) + " failures in this session\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::exists(home() + "/plans/ok.dxf"));
    EXPECT_EQ(out.find("cadhost:"), std::string::npos) << "standard output has the command line only";

    // A script where nothing fails ends with 0 and nothing on standard error.
    write_script("(setq a 1)\nNEW\nSAVEAS plans/two.dxf\n", "clean.scr");
    EXPECT_EQ(run_shell(kProgram + " --home " + shell_quoted(home()) + " --script clean.scr"), 0);
    EXPECT_EQ(file_text(err_file()), "");
}

TEST_F(ProgramTest, TheFirstFailureEndsTheSessionWhenAsked)
{
    write_script("(setq a 1)\nOPEN nowhere.dxf\n(princ \"after\")\nNEW\n");
    int status =
        run_shell(kProgram + " --home " + shell_quoted(home()) + " --stop-on-error --script session.scr");
    const std::string out = file_text(out_file());
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("The session ends at its first failure."), std::string::npos) << out;
    EXPECT_EQ(out.find("after"), std::string::npos) << out;
    EXPECT_EQ(out.find("Drawing2"), std::string::npos) << out;

    // A failure inside an expression ends the session once the expression is done.
    write_script("(progn (command \"NoSuchCommand\") (princ \"same line\"))\n(princ \"after\")\n");
    status =
        run_shell(kProgram + " --home " + shell_quoted(home()) + " --stop-on-error --script session.scr");
    EXPECT_EQ(status, 1) << file_text(out_file());
    EXPECT_NE(file_text(out_file()).find("same line"), std::string::npos);
    EXPECT_EQ(file_text(out_file()).find("after"), std::string::npos);
}

// Progress lines a command rewrites with "\r" are separate lines in a log.
TEST_F(ProgramTest, ProgressLinesEndInANewlineWhenTheOutputIsNoTerminal)
{
    write_script("(progn (princ \"\\rstep one\") (princ \"\\rstep two\") (princ \"\\rdone\\n\") nil)\n");
    EXPECT_EQ(run_shell(kProgram + " --home " + shell_quoted(home()) + " --script session.scr"), 0);
    const std::string out = file_text(out_file());
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_NE(out.find("nil)\nstep one\nstep two\ndone\n"), std::string::npos) << out;
}

// A log gets a run of progress lines thinned out: the first, one for each
// further whole per cent, and the last. Here the duplicated-points check over
// 2000 POINTs, whose line counts the points one by one.
TEST_F(ProgramTest, ALogGetsAProgressLineForEachPerCent)
{
    std::ofstream dxf(home() + "/points.dxf");
    dxf << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 2000; ++i)
        dxf << "0\nPOINT\n8\nLEVELS\n10\n" << i % 50 * 10 << "\n20\n" << i / 50 * 10 << "\n30\n1.5\n";
    dxf << "0\nENDSEC\n0\nEOF\n";
    dxf.close();
    write_script("(b_dtm_main)\nselect s_progname 0\npick go_btn\nP\n\nALL\n\n");
    EXPECT_EQ(run_shell(kProgram + " --home " + shell_quoted(home()) +
                        " --load Kestrom --open points.dxf --script session.scr"),
              0);
    std::istringstream log(file_text(out_file()));
    std::vector<int> counted;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind("Processing ", 0) != 0) continue;
        EXPECT_NE(line.find(" of 2000 points (0 duplicated at tolorence 0.005)"), std::string::npos) << line;
        counted.push_back(std::stoi(line.substr(11)));
    }
    // 1 (0 per cent), 20 (1 per cent), 40, ..., 1980, then the last, 2000.
    std::vector<int> expected = {1};
    for (int n = 20; n <= 2000; n += 20) expected.push_back(n);
    EXPECT_EQ(counted, expected);
}

// A value a dialog's tile refuses is said on the command line as well as in
// the dialog's error tile, which a script never shows, and on standard error
// with the script's line: each is a failure of the session. The command then
// goes on with the values the tiles kept.
TEST_F(ProgramTest, ValuesADialogRefusesAreSaidOnTheCommandLine)
{
    fs::copy_file(fs::path(ORVIK_SOURCE_DIR) / "samples" / "lot.dxf", home() + "/lot.dxf");
    write_script(
        "(b_find_area)\nset t_mkpctxth_a 2,5\nset t_kpcdec_a abc\nset t_kpcdec_a 2\nok\n1050,1930\n\nX\n");
    const int status = run_shell(kProgram + " --home " + shell_quoted(home()) +
                                 " --load Kestrom --open lot.dxf --script session.scr");
    EXPECT_EQ(status, 2);
    const std::string out = file_text(out_file()), err = file_text(err_file());
    const std::string height =
        "Dialog find_area_dlg, tile \"t_mkpctxth_a\": \"2,5\" is no number. The value must be more than 0.";
    const std::string decimals =
        "Dialog find_area_dlg, tile \"t_kpcdec_a\": \"abc\" is no number. The decimals must be 0 to 10.";
    EXPECT_NE(out.find("set t_mkpctxth_a 2,5\n" + height + "\nDialog find_area_dlg> set t_kpcdec_a abc\n" +
                       decimals + "\nDialog find_area_dlg> set t_kpcdec_a 2\n"),
              std::string::npos)
        << out;
    EXPECT_NE(err.find("cadhost: session.scr:2: " + height + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("cadhost: session.scr:3: " + decimals + "\n"), std::string::npos) << err;
    // The decimals given after the refusal are the ones the area is said with.
    EXPECT_NE(out.find("\narea 9998.50m2\n"), std::string::npos) << out;
}

// The install tree is said missing once, at the start.
TEST_F(ProgramTest, AMissingInstallTreeIsReportedOnce)
{
    write_script("(setq a 1)\n(setq b 2)\n");
    EXPECT_EQ(run_shell("CADHOST_INSTALL=" + shell_quoted(home() + "/no install") + " " + kProgram +
                        " --home " + shell_quoted(home()) + " --script session.scr"),
              0);
    EXPECT_EQ(count_of(file_text(out_file()), "The install tree " + home() + "/no install is missing"), 1u)
        << file_text(out_file());
    EXPECT_EQ(count_of(file_text(err_file()), "is missing"), 1u) << file_text(err_file());
    EXPECT_EQ(run_shell(kProgram + " --home " + shell_quoted(home()) + " --script session.scr"), 0);
    EXPECT_EQ(file_text(out_file()).find("is missing"), std::string::npos);
}

// File names with blanks: quoted, and where the rest of the line is the name, unquoted too.
TEST_F(ProgramTest, FileCommandsTakePathsWithBlanks)
{
    const std::string folder = home() + "/two words";
    fs::create_directories(folder + "/plug ins");
    fs::copy_file(ORVIK_PLUGIN_DIR "/Brenvel.so", folder + "/plug ins/Brenvel.so");
    write_script("SAVEAS \"" + folder + "/plan one.dxf\"\nCLOSE\nOPEN " + folder +
                 "/plan one.dxf\nSAVEAS \"" + folder + "/plan two.dxf\"\nPICTURE \"" + folder +
                 "/pic one.png\"\nLOAD \"" + folder + "/plug ins/Brenvel.so\"\n(c_upoint 1 2)\n");
    int status = run_shell(kProgram + " --home " + shell_quoted(home()) + " --script session.scr");
    const std::string out = file_text(out_file());
    EXPECT_EQ(status, 0) << out << file_text(err_file());
    for (const char* name : {"plan one.dxf", "plan two.dxf", "pic one.png"})
        EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    EXPECT_NE(out.find("Loaded " + folder + "/plug ins/Brenvel.so."), std::string::npos) << out;

    // The program's own options take such names as they are.
    write_script("(getvar \"DWGNAME\")\n(c_upoint 1 2)\n");
    status = run_shell(kProgram + " --home " + shell_quoted(home()) + " --open " +
                       shell_quoted(folder + "/plan two.dxf") + " --load " +
                       shell_quoted(folder + "/plug ins/Brenvel.so") + " --script session.scr");
    EXPECT_EQ(status, 0) << file_text(out_file()) << file_text(err_file());
    EXPECT_NE(file_text(out_file()).find("\"plan two.dxf\""), std::string::npos) << file_text(out_file());
}

// Expressions nested past the reader's limit are refused with the script's
// line, on one line or over many, and the lines after them run.
TEST_F(ProgramTest, DeepLispExpressionsAreRefusedWithTheirLine)
{
    const int deep = 20000;
    std::string script = std::string(deep, '(') + std::string(deep, ')') + "\n(princ \"one\")\n";
    for (int i = 0; i < deep; ++i) script += "(list\n";
    for (int i = 0; i < deep; ++i) script += ")\n";
    script += "(princ \"two\")\n";
    write_script(script);
    int status = run_shell(kProgram + " --home " + shell_quoted(home()) + " --script session.scr");
    const std::string out = file_text(out_file()), err = file_text(err_file());
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("; error: expressions nested deeper than 1000 levels (at session.scr:1)"),
              std::string::npos)
        << err;
    // The second expression passes the limit on the line of its 1001st "(".
    EXPECT_NE(err.find("; error: expressions nested deeper than 1000 levels (at session.scr:1003)"),
              std::string::npos)
        << err;
    EXPECT_NE(out.find("\none"), std::string::npos);
    EXPECT_NE(out.find("\ntwo"), std::string::npos);
}

}  // namespace
