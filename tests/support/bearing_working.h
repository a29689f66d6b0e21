// The traverse's independent working of typed and stored entries
// (tests/trav_command/data/typed_working.py, python3), for every test that
// checks a reader of D.MMSS bearings against the one bearing rule.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outside_readers.h"

// The non-empty lines the working prints for the mode and its arguments.
inline std::vector<std::string> typed_working(const std::string& mode, const std::vector<std::string>& args)
{
    const std::string python = outside::ezdxf_python();
    EXPECT_FALSE(python.empty())
        << "python3 with ezdxf and shapely is needed (.ci/install-deps installs them)";
    std::string command =
        python + " '" + ORVIK_SOURCE_DIR + "/tests/trav_command/data/typed_working.py' " + mode;
    for (const std::string& arg : args) command += " '" + arg + "'";
    std::string output;
    EXPECT_EQ(outside::run_tool(command, output), 0) << output;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// One bearing text as the working reads it: taken as the whole-circle D.MMSS
// bearing dms (the reverse applied), or refused.
struct worked_bearing {
    std::string value;
    bool taken = false;
    std::string dms;
};

inline std::vector<worked_bearing> worked_bearings(const std::vector<std::string>& values)
{
    std::vector<worked_bearing> out;
    for (const std::string& line : typed_working("bearings", values)) {
        std::istringstream fields(line);
        worked_bearing b;
        std::string outcome;
        fields >> b.value >> outcome >> b.dms;
        b.taken = outcome == "taken";
        out.push_back(b);
    }
    return out;
}

// The label form of a D.MMSS text: "45.3015" gives 45%%d30'15".
inline std::string dms_label(const std::string& dms)
{
    const size_t point = dms.find('.');
    return dms.substr(0, point) + "%%d" + dms.substr(point + 1, 2) + "'" + dms.substr(point + 3) + "\"";
}
