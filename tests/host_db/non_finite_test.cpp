// No entity holds a number that is no finite value: the entity functions and
// the host's commands refuse one, name it on the command line and leave the
// drawing as it was.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "db/entities.h"
#include "db_test.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// What a command works out from 1e308 times 10.
double overflow()
{
    volatile double big = 1e308;
    return big * 10;
}

class NonFinite : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(acdbRegApp("MARKX"), RTNORM);
    }
    // The entities of model space, as their lists, to see that nothing changed.
    std::vector<std::vector<host::Group>> model_lists()
    {
        std::vector<std::vector<host::Group>> lists;
        for (long id : drawing().model) lists.push_back(entget(id));
        return lists;
    }
    // What the command line showed since the last call.
    std::string shown()
    {
        const std::string& text = session().transcript().text();
        std::string out = text.substr(seen_);
        seen_ = text.size();
        return out;
    }

private:
    size_t seen_ = 0;
};

TEST_F(NonFinite, EntMakeRefusesAndNamesTheNumber)
{
    line("0", 0, 0, 1, 1);
    const std::vector<std::vector<host::Group>> before = model_lists();
    ads_point origin = {0, 0, 0}, far = {overflow(), 5, 0}, nan_z = {1, 2, kNaN};
    struct Case {
        const char* what;
        resbuf* list;
        const char* named;
    };
    const Case cases[] = {
        {"a line's end", acutBuildList(RTDXF0, "LINE", 10, origin, 11, far, 0),
         "The LINE is not made: its point 11 (inf,5,0) is no finite value."},
        {"a point's height", acutBuildList(RTDXF0, "POINT", 10, nan_z, 0),
         "The POINT is not made: its point 10 (1,2,nan) is no finite value."},
        {"a circle's radius", acutBuildList(RTDXF0, "CIRCLE", 10, origin, 40, overflow(), 0),
         "The CIRCLE is not made: its value 40 (inf) is no finite value."},
        {"a text's rotation", acutBuildList(RTDXF0, "TEXT", 10, origin, 40, 2.5, 1, "A", 50, -kInf, 0),
         "The TEXT is not made: its value 50 (-inf) is no finite value."},
        {"a number of extended data",
         acutBuildList(RTDXF0, "POINT", 10, origin, -3, 1001, "MARKX", 1040, kNaN, 0),
         "The POINT is not made: its extended data value 1040 (nan) is no finite value."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make(c.list), RTERROR) << c.what;
        EXPECT_NE(shown().find(c.named), std::string::npos) << c.what;
    }
    EXPECT_EQ(model_lists(), before);
}

TEST_F(NonFinite, EntMakeOfAListLikeTheOnesBeforeIsRefusedToo)
{
    // Lists of one form made again and again are made from a stamp of the first.
    for (int i = 0; i < 40; ++i) point("PTS", i, 2 * i);
    const std::vector<std::vector<host::Group>> before = model_lists();
    ads_point far = {overflow(), 1, 0};
    EXPECT_EQ(make(acutBuildList(RTDXF0, "POINT", 8, "PTS", 10, far, 0)), RTERROR);
    EXPECT_NE(shown().find("The POINT is not made: its point 10 (inf,1,0) is no finite value."),
              std::string::npos);
    EXPECT_EQ(model_lists(), before);
    point("PTS", 41, 82);
    EXPECT_EQ(model_lists().size(), before.size() + 1);
}

TEST_F(NonFinite, EntModRefusesAndLeavesTheEntityAsItWas)
{
    const long id = line("0", 0, 0, 1, 1);
    const std::vector<host::Group> before = entget(id);
    ads_name e = {id, 0};
    ads_point far = {1, overflow(), 0};
    EXPECT_EQ(modify(acutBuildList(-1, e, 11, far, 0)), RTERROR);
    EXPECT_NE(shown().find("The LINE is not changed: its point 11 (1,inf,0) is no finite value."),
              std::string::npos);
    ads_point nan_z = {0, 0, kNaN};
    EXPECT_EQ(modify(acutBuildList(-1, e, -3, 1001, "MARKX", 1010, nan_z, 0)), RTERROR);
    EXPECT_NE(shown().find("its extended data point 1010 (0,0,nan) is no finite value."), std::string::npos);
    EXPECT_EQ(entget(id), before);
}

TEST_F(NonFinite, HostCommandsThatWorkOutSuchANumberMakeNothing)
{
    circle("0", 0, 0, 1e308);
    const std::vector<std::vector<host::Group>> before = model_lists();
    // A copy outward of a circle of radius 1e308 by 1e308, and a donut whose
    // diameters add up past the largest number.
    const std::string offset = run("(command \"_offset\" \"1e308\" (entlast) \"1.5e308,0\" \"\")\n");
    EXPECT_NE(offset.find("The CIRCLE is not made: its value 40 (inf) is no finite value."),
              std::string::npos)
        << offset;
    const std::string donut = run("(command \"Donut\" \"1e308\" \"1.7e308\" \"0,0\" \"\")\n");
    EXPECT_NE(donut.find("The LWPOLYLINE is not made: its point 10 (-inf,0,0) is no finite value."),
              std::string::npos)
        << donut;
    EXPECT_EQ(model_lists(), before);
}

}  // namespace
