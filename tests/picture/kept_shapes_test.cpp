// The shapes a picture draws for kept entities, worked by hand: an MTEXT's
// plain text and lines, a spline of degree 1 (its control polygon), a
// quadratic B-spline's middle, and an ellipse.
#include "picture/kept_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using host::Entity;
using host::Group;

TEST(KeptShapes, AnMTextLosesItsFormattingCodes)
{
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"First line\\PSecond line", "First line\nSecond line"},
        {"{\\fArial|b1|i0;Bold} and {\\H2.5x;\\C1;red}", "Bold and red"},
        {"Lot\\~7", "Lot 7"},
        {"1\\S1/2; and \\S3^4;", "11/2 and 3/4"},
        {"\\Lunder\\l \\Oover\\o a\\\\b \\{c\\}", "under over a\\b {c}"},
        {"12.50\\X0.25", "12.50\n0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::mtext_plain_text(c.text), c.plain) << c.text;
}

// "aaaa bbbb cccc" at height 2.5 (each letter 2 wide, as a blank) in a width
// of 20: "aaaa bbbb" is 18 wide, a third word would make it 28. Attached at
// its top centre (2) at (100, 50): the first baseline 2.5 below, the next
// 5/3 x 2.5 lower, each line centred on x = 100.
TEST(KeptShapes, AnMTextIsWrappedAndPlacedByItsAttachment)
{
    Entity mtext;
    mtext.type = "MTEXT";
    mtext.groups = {Group::of_point(10, {100, 50, 0}), Group::of_real(40, 2.5), Group::of_real(41, 20),
                    Group::of_int(71, 2), Group::of_text(1, "aaaa bbbb cccc")};
    const host::MTextLayout layout = host::mtext_layout(mtext, 0, 1);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "aaaa bbbb");
    EXPECT_EQ(layout.lines[1].text, "cccc");
    EXPECT_NEAR(layout.lines[0].at.x, 100 - 9, 1e-9);
    EXPECT_NEAR(layout.lines[0].at.y, 47.5, 1e-9);
    EXPECT_NEAR(layout.lines[1].at.x, 100 - 4, 1e-9);
    EXPECT_NEAR(layout.lines[1].at.y, 47.5 - 2.5 * 5 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(layout.angle, 0);
}

TEST(KeptShapes, SplinesFollowTheirControlPoints)
{
    // Degree 1: the control polygon itself.
    Entity line;
    line.type = "SPLINE";
    line.groups = {Group::of_int(71, 1), Group::of_point(10, {0, 0, 0}), Group::of_point(10, {10, 0, 0}),
                   Group::of_point(10, {10, 10, 0})};
    const auto polygon = host::spline_points(line);
    ASSERT_GE(polygon.size(), 3u);
    EXPECT_NEAR(polygon.front().x, 0, 1e-9);
    EXPECT_NEAR(polygon.back().y, 10, 1e-9);
    for (const host::Point3& p : polygon) EXPECT_TRUE(std::fabs(p.y) < 1e-9 || std::fabs(p.x - 10) < 1e-9);

    // A clamped quadratic over (0,0), (10,20), (20,0): its middle is
    // (0 + 2 x 10 + 20) / 4, (0 + 2 x 20 + 0) / 4 = (10, 10).
    Entity arch;
    arch.type = "SPLINE";
    arch.groups = {Group::of_int(71, 2), Group::of_point(10, {0, 0, 0}), Group::of_point(10, {10, 20, 0}),
                   Group::of_point(10, {20, 0, 0})};
    const auto curve = host::spline_points(arch);
    ASSERT_FALSE(curve.empty());
    const host::Point3 middle = curve[curve.size() / 2];
    EXPECT_NEAR(middle.x, 10, 1e-9);
    EXPECT_NEAR(middle.y, 10, 1e-9);
}

TEST(KeptShapes, AnEllipseRunsRoundItsAxes)
{
    // Centre (90, 20), major axis 15 along x, ratio 0.5: from (105, 20) through
    // (90, 27.5) a quarter round, back to where it began.
    Entity ellipse;
    ellipse.type = "ELLIPSE";
    ellipse.groups = {Group::of_point(10, {90, 20, 0}), Group::of_point(11, {15, 0, 0}),
                      Group::of_real(40, 0.5), Group::of_real(41, 0), Group::of_real(42, 2 * M_PI)};
    const auto points = host::ellipse_points(ellipse);
    ASSERT_GE(points.size(), 5u);
    EXPECT_NEAR(points.front().x, 105, 1e-9);
    EXPECT_NEAR(points.back().x, 105, 1e-9);
    EXPECT_NEAR(points.back().y, 20, 1e-9);
    double highest = 0;
    for (const host::Point3& p : points) highest = std::max(highest, p.y);
    EXPECT_NEAR(highest, 27.5, 1e-3);
}

}  // namespace
