// Files the user may not, or did not mean to, change, through the cadhost
// program: a read-only drawing or traverse file is refused with a message
// naming it (and the refusal counts); a drawing saved through a link is
// written where the link points and the link stays, also for a text file
// reached through a link in drive_c; a folder link in drive_c that points out
// of the home is not followed by a Windows path.
#include <sys/stat.h>

#include "file_safety_support.h"

namespace {

using namespace filesafety;

using ProtectedFiles = FileSafetyTest;

struct vertex {
    double x, y;
};

ino_t inode_of(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

TEST_F(ProtectedFiles, AReadOnlyDrawingOrTraverseIsRefusedNamingIt)
{
    const std::string drawing = polyline_drawing("plan.dxf", std::vector<vertex>{{0, 0}, {10, 0}});
    const std::string traverse = path("site.trv");
    const std::string one_leg =
        "KOLVA4\nP,1,1,1000.0000000000,2000.0000000000,0.000,METER,\nT,1,2,90.0000,100.000,0.000,METER,\n";
    write_text(traverse, one_leg);
    const std::string drawing_text = file_text(drawing);
    fs::permissions(drawing, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(traverse, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    program_run run = start_program(
        path("host"), "SAVE\n(b_trav)\nO\n" + traverse + "\n180\n50\n\nN\n" + path("mine.trv") + "\nX\n",
        "--open " + shell_quoted(drawing));
    finish_program(run);
    const std::string denied = std::strerror(EACCES);
    EXPECT_NE(run.shown.find("Cannot save: cannot write \"" + drawing + "\": " + denied +
                             "; the drawing is not saved."),
              std::string::npos)
        << run.shown;
    EXPECT_NE(run.shown.find("cannot write \"" + traverse + "\": " + denied + "."), std::string::npos)
        << run.shown;
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_EQ(file_text(drawing), drawing_text);
    EXPECT_EQ(file_text(traverse), one_leg);
    // The leg typed is kept with the traverse, saved under its own name.
    EXPECT_EQ(file_text(path("mine.trv")), one_leg + "T,2,3,180.0000,50.000,0.000,METER,\n");
}

TEST_F(ProtectedFiles, ASaveThroughALinkWritesWhereItPointsAndKeepsTheLink)
{
    fs::create_directories(path("real"));
    polyline_drawing("real/plan.dxf", std::vector<vertex>{{0, 0}, {10, 0}});
    fs::create_symlink("real/plan.dxf", path("plan.dxf"));
    const ino_t before = inode_of(path("real/plan.dxf"));

    // A text file of a Windows path, a link in drive_c to a file beside it.
    const std::string drive = path("host/drive_c");
    fs::create_directories(drive + "/data");
    write_text(drive + "/data/road.dunmar", "1,0.000,0.000,5.000,P\n");
    fs::create_symlink("data/road.dunmar", drive + "/road.dunmar");

    program_run run = start_program(path("host"),
                                    "SAVE\n(b_ptpxsection)\nset t_file c:\\road.dunmar\npick tg_new\n"
                                    "pick tg_pick_pnt\nok\n0,0,7\n-5,0\n-3,0,7\n3,0,7\n\nX\n",
                                    "--open " + shell_quoted(path("plan.dxf")));
    finish_program(run);
    EXPECT_EQ(run.status, 0) << run.shown;
    EXPECT_TRUE(fs::is_symlink(path("plan.dxf")));
    EXPECT_EQ(fs::read_symlink(path("plan.dxf")), "real/plan.dxf");
    EXPECT_NE(inode_of(path("real/plan.dxf")), before);  // replaced there
    EXPECT_NE(file_text(path("real/plan.dxf")).find("LWPOLYLINE"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(drive + "/road.dunmar"));
    EXPECT_EQ(
        file_text(drive + "/data/road.dunmar"),
        "1,0.000,0.000,5.000,P\n1,0.000,0.000,7.000,P\n2,0.000,-3.000,7.000,P\n3,0.000,3.000,7.000,P\n");
}

TEST_F(ProtectedFiles, AFolderLinkOutOfTheHomeIsNotFollowedByAWindowsPath)
{
    const std::string outside = home() + "-outside";
    fs::create_directories(outside);
    fs::create_directories(path("host/drive_c"));
    fs::create_symlink(outside, path("host/drive_c/proj"));

    program_run run =
        start_program(path("host"),
                      "SAVEAS c:\\proj\\x.dxf\n(b_ptpxsection)\nset t_file c:\\proj\\road.dunmar\n"
                      "pick tg_pick_pnt\nok\n0,0,7\n-5,0\n-3,0,7\n3,0,7\n\nX\n");
    finish_program(run);
    EXPECT_NE(
        run.shown.find("Cannot save as \"c:\\proj\\x.dxf\": it leads through a link outside the folder of "
                       "drive c: (to " +
                       outside + "/x.dxf), which no Windows path may; the drawing is not saved."),
        std::string::npos)
        << run.shown;
    EXPECT_NE(run.shown.find("cannot write \"c:\\proj\\road.dunmar\": it leads through a link outside"),
              std::string::npos)
        << run.shown;
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_TRUE(fs::is_empty(outside));
    fs::remove_all(outside);
}

}  // namespace
