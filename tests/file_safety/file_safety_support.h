// What the tests of files kept safe share: cadhost programs started at once
// on one file, each in a home of its own, and a drawing made here for them
// to open.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../host_session/program_fixture.h"
#include "test_entities.h"

namespace filesafety {

namespace fs = std::filesystem;

inline void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// One cadhost program running a script; what it printed and its exit status
// once finished.
struct program_run {
    FILE* pipe = nullptr;
    std::string home;
    std::string shown;   // standard output
    std::string errors;  // standard error
    int status = -1;
};

// Starts the program with Kestrom on the script in a home of its own (the
// options go before --script).
inline program_run start_program(const std::string& home, const std::string& script,
                                 const std::string& options = "")
{
    fs::create_directories(home);
    write_text(home + "/session.scr", script);
    const std::string command = kProgram + " --load Kestrom --home " + shell_quoted(home) + " " + options +
                                " --script " + shell_quoted(home + "/session.scr") + " 2>" +
                                shell_quoted(home + "/errors.txt");
    return program_run{popen(command.c_str(), "r"), home, "", "", -1};
}

inline void finish_program(program_run& run)
{
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, run.pipe)) > 0;) run.shown.append(buffer, n);
    run.status = WEXITSTATUS(pclose(run.pipe));
    run.errors = file_text(run.home + "/errors.txt");
}

// Runs the programs at once and waits for all of them.
inline std::vector<program_run> run_together(
    const std::vector<std::pair<std::string, std::string>>& homes_scripts, const std::string& options = "")
{
    std::vector<program_run> runs;
    for (const auto& [home, script] : homes_scripts) runs.push_back(start_program(home, script, options));
    for (program_run& run : runs) finish_program(run);
    return runs;
}

class FileSafetyTest : public ProgramTest {
protected:
    std::string path(const std::string& name) const { return home() + "/" + name; }

    // A drawing holding an open LWPOLYLINE through the points, saved as DXF.
    template <class Point>
    std::string polyline_drawing(const std::string& name, const std::vector<Point>& points)
    {
        EXPECT_TRUE(test_make_lwpolyline("SURVEY", 0, points));
        const std::string file = path(name);
        run("SAVEAS " + file + "\n");
        return file;
    }
};

}  // namespace filesafety
