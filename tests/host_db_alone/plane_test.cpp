// The host's plane geometry: arcs given by a bulge and the areas of paths with
// bulged legs, against values worked by hand.
#include "db/plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using host::BulgeVertex;
using host::kPi;
using host::Vec2;

TEST(PlaneGeometry, ArcsOfBulges)
{
    struct Case {
        Vec2 a, b;
        double bulge;
        Vec2 centre;
        double radius, start, sweep, length, segment;
    };
    const double quarter = std::tan(kPi / 8);
    const double r2 = std::sqrt(2.0);
    const Case cases[] = {
        // A half circle below the chord (counter-clockwise from a), and the same turned back.
        {{0, 0}, {2, 0}, 1, {1, 0}, 1, kPi, kPi, kPi, kPi / 2},
        {{0, 0}, {2, 0}, -1, {1, 0}, 1, kPi, -kPi, kPi, -kPi / 2},
        // A quarter circle about the origin.
        {{1, 0}, {0, 1}, quarter, {0, 0}, 1, 0, kPi / 2, kPi / 2, kPi / 4 - 0.5},
        // Three quarters of a circle: the centre lies beyond the chord.
        {{1, 0}, {0, 1}, -1 / quarter, {0, 0}, 1, 0, -3 * kPi / 2, 3 * kPi / 2, -(3 * kPi / 4 + 0.5)},
        // At survey coordinates, a quarter circle of radius sqrt(2) about (400001, 600001).
        {{400000, 600000},
         {400002, 600000},
         quarter,
         {400001, 600001},
         r2,
         -3 * kPi / 4,
         kPi / 2,
         r2 * kPi / 2,
         kPi / 2 - 1},
    };
    for (const Case& c : cases) {
        const host::BulgeArc arc = host::bulge_arc(c.a, c.b, c.bulge);
        EXPECT_NEAR(arc.centre.x, c.centre.x, 1e-9) << c.bulge;
        EXPECT_NEAR(arc.centre.y, c.centre.y, 1e-9) << c.bulge;
        EXPECT_NEAR(arc.radius, c.radius, 1e-12) << c.bulge;
        EXPECT_NEAR(std::remainder(arc.start - c.start, 2 * kPi), 0, 1e-12) << c.bulge;
        EXPECT_NEAR(arc.sweep, c.sweep, 1e-12) << c.bulge;
        const Vec2 end = host::arc_point(arc, arc.start + arc.sweep);
        EXPECT_NEAR(end.x, c.b.x, 1e-9) << c.bulge;
        EXPECT_NEAR(end.y, c.b.y, 1e-9) << c.bulge;
        EXPECT_NEAR(host::bulge_leg_length(c.a, c.b, c.bulge), c.length, 1e-12) << c.bulge;
        EXPECT_NEAR(host::bulge_segment_area(c.a, c.b, c.bulge), c.segment, 1e-9) << c.bulge;
        EXPECT_NEAR(host::sweep_bulge(host::bulge_sweep(c.bulge)), c.bulge, 1e-12) << c.bulge;
    }
    EXPECT_EQ(host::bulge_leg_length({0, 0}, {3, 4}, 0), 5);
    EXPECT_EQ(host::bulge_segment_area({0, 0}, {3, 4}, 0), 0);
    EXPECT_EQ(host::bulge_segment_area({1, 1}, {1, 1}, 1), 0);
}

TEST(PlaneGeometry, AreasOfClosedPaths)
{
    struct Case {
        const char* what;
        std::vector<BulgeVertex> path;
        double area;
    };
    const double e = 400000, n = 600000;
    const Case cases[] = {
        {"square, counter-clockwise", {{{0, 0}, 0}, {{2, 0}, 0}, {{2, 2}, 0}, {{0, 2}, 0}}, 4},
        {"square, clockwise", {{{0, 0}, 0}, {{0, 2}, 0}, {{2, 2}, 0}, {{2, 0}, 0}}, -4},
        {"circle of two half circles", {{{0, 0}, 1}, {{2, 0}, 1}}, kPi},
        {"square with a half circle outward on its south side",
         {{{0, 0}, 1}, {{2, 0}, 0}, {{2, 2}, 0}, {{0, 2}, 0}},
         4 + kPi / 2},
        // Summed about the origin its products (about 2.4e11) would lose this area's digits.
        {"a 0.125 by 0.125 square at survey coordinates",
         {{{e, n}, 0}, {{e + 0.125, n}, 0}, {{e + 0.125, n + 0.125}, 0}, {{e, n + 0.125}, 0}},
         0.015625},
        {"one vertex", {{{5, 5}, 1}}, 0},
        {"no vertex", {}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(host::closed_path_area(c.path), c.area, 1e-12) << c.what;
}

}  // namespace
