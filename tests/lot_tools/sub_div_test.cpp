// b_sub_div and b_triangle_div through the host as a user runs them: picks,
// the cut bearing, the required areas in each unit, and the cut LINEs they
// draw. Random lots are checked by shapely: the lot split along the cuts gives
// parcels of the required areas, and the parcels make up the lot.
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "db/sysvars.h"
#include "lot_tools_fixture.h"

namespace {

struct P {
    double x = 0, y = 0;
};

std::string num(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
std::string pt(P p)
{
    return num(p.x) + "," + num(p.y);
}

double shoelace(const std::vector<P>& ring)
{
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const P a = ring[i], b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The part of a convex polygon where n.p <= h (Sutherland-Hodgman).
std::vector<P> clip_below(const std::vector<P>& ring, P n, double h)
{
    std::vector<P> out;
    for (size_t i = 0; i < ring.size(); ++i) {
        const P a = ring[i], b = ring[(i + 1) % ring.size()];
        const double da = n.x * a.x + n.y * a.y - h, db = n.x * b.x + n.y * b.y - h;
        if (da <= 0) out.push_back(a);
        if ((da < 0) != (db < 0) && da != db) {
            const double t = da / (da - db);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

const char* const kShapelyCheck = R"PY(
import sys
from shapely.geometry import LineString, Polygon
from shapely.ops import split
# Each line: lot corners | required areas | cut end points (x1 y1 x2 y2 per cut).
worst_area = worst_tile = 0.0
count = 0
for line in open(sys.argv[1]):
    corners, areas, cuts = [list(map(float, part.split())) for part in line.split("|")]
    lot = Polygon(list(zip(corners[0::2], corners[1::2])))
    assert lot.is_valid, line
    base = LineString([corners[0:2], corners[2:4]])
    rest, parcels = lot, []
    for i in range(0, len(cuts), 4):
        x1, y1, x2, y2 = cuts[i:i + 4]
        dx, dy = x2 - x1, y2 - y1
        k = 1e-3 / (dx * dx + dy * dy) ** 0.5
        cut = LineString([(x1 - k * dx, y1 - k * dy), (x2 + k * dx, y2 + k * dy)])
        pieces = sorted(split(rest, cut).geoms, key=lambda g: g.distance(base) + g.centroid.distance(base))
        assert len(pieces) == 2, (line, len(pieces))
        parcels.append(pieces[0])
        rest = pieces[1]
    assert len(parcels) == len(areas), line
    for got, want in zip(parcels, areas):
        worst_area = max(worst_area, abs(got.area - want) / want)
    tiles = sum(p.area for p in parcels) + rest.area
    worst_tile = max(worst_tile, abs(tiles - lot.area) / lot.area)
    count += 1
print("lots %d worst_area %.3e worst_tile %.3e" % (count, worst_area, worst_tile))
)PY";

class SubDiv : public LotToolsTest {
protected:
    std::vector<const host::Entity*> cuts() { return live("LINE", "0"); }

    // Runs the python3 script on the table (written to a file, its argv[1]);
    // the script's output, which must end with status 0.
    std::string python_on_table(const char* script, const std::string& table)
    {
        auto write = [this](const std::string& name, const std::string& text) {
            const std::string path = home() + "/" + name;
            std::FILE* out = std::fopen(path.c_str(), "w");
            std::fputs(text.c_str(), out);
            std::fclose(out);
            return path;
        };
        const std::string file = write("table.txt", table), script_file = write("check.py", script);
        std::string output;
        EXPECT_EQ(outside::run_tool("/usr/bin/python3 '" + script_file + "' '" + file + "'", output), 0)
            << output;
        return output;
    }
};

TEST_F(SubDiv, RectangleOfTwentyCutsTwoHundredSquareMetresTenFromTheBase)
{
    std::string out = run("(b_sub_div)\n200\n0,0\n20,0\n20,30\n0,30\n\nNo\n");
    EXPECT_NE(out.find("Lot sub-division version cpp 1.0"), std::string::npos) << out;
    EXPECT_NE(out.find("e<X>it <P>ick New Bg  dd.mmss"), std::string::npos) << out;
    EXPECT_NE(out.find("iret 1 sdeg 90.0000"), std::string::npos) << out;
    EXPECT_NE(out.find("Normal case 1b inters not found"), std::string::npos) << out;
    EXPECT_NE(out.find("parallel case 2"), std::string::npos) << out;  // the base is square to the sides
    ASSERT_EQ(cuts().size(), 1u) << out;
    const host::Entity* cut = cuts()[0];
    EXPECT_NEAR(cut->point(10).x, 0, 1e-9);
    EXPECT_NEAR(cut->point(10).y, 10, 1e-9);
    EXPECT_NEAR(cut->point(11).x, 20, 1e-9);
    EXPECT_NEAR(cut->point(11).y, 10, 1e-9);
    // "No" is the next default in this drawing.
    out = run("(b_sub_div)\n\n0,40\n20,40\n20,70\n0,70\n\n\n");
    EXPECT_NE(out.find("Required Area <200.0000>:"), std::string::npos) << out;
    EXPECT_NE(out.find("Continue Yes/No <NO>:"), std::string::npos) << out;
    EXPECT_EQ(cuts().size(), 2u);
    // Another drawing starts again from "Yes" and no area.
    run("NEW\n");
    out = run("(b_sub_div)\nX\n");
    EXPECT_NE(out.find("Required Area <0.0000>:"), std::string::npos) << out;
}

TEST_F(SubDiv, AreasInHectaresAcresAndSquareFeetAreConvertedByTheHost)
{
    // 0.02 ha = 200 m2; 0.1 ac = 404.68564224 m2; 1000 ft2 = 92.90304 m2; each
    // placed from the base as the total so far, in a lot 20 wide.
    const std::string out =
        run("(b_sub_div)\nH\n0.02\n0,0\n20,0\n20,100\n0,100\n\nYes\nA\n0.1\nYes\nF\n1000\nNo\n");
    const auto lines = cuts();
    ASSERT_EQ(lines.size(), 3u) << out;
    const double totals[] = {200, 200 + 404.68564224, 200 + 404.68564224 + 92.90304};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lines[i]->point(10).y, totals[i] / 20, 1e-9) << i;
        EXPECT_NEAR(lines[i]->point(11).y, totals[i] / 20, 1e-9) << i;
    }
    // The typed value (not the square metres) is the next default.
    EXPECT_NE(out.find("Required Area <0.0200>:"), std::string::npos) << out;
    const std::string next = run("(b_sub_div)\nX\n");
    EXPECT_NE(next.find("Required Area <1000.0000>:"), std::string::npos) << next;
}

TEST_F(SubDiv, RandomLotsAreCutIntoTheRequiredAreasAndTheParcelsMakeUpTheLot)
{
    std::mt19937 random(20240611);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const double deg = M_PI / 180;
    std::ostringstream table;
    int made = 0, sides[3] = {0, 0, 0};
    for (int lot_no = 0; made < 300; ++lot_no) {
        // Base from p1 to p2, sides at interior angles phi1, phi2; a quarter of
        // the lots with exactly parallel sides, a quarter nearly parallel.
        const double w = uniform(20, 60), base_angle = uniform(0, 2 * M_PI);
        const P o{uniform(0, 5000), uniform(0, 5000)};
        const P u{std::cos(base_angle), std::sin(base_angle)}, v{-u.y, u.x};
        const P p1 = o, p2{o.x + w * u.x, o.y + w * u.y};
        const int kind = lot_no % 4;
        const double phi1 = uniform(70, 110) * deg;
        double phi2 = uniform(70, 110) * deg;
        if (kind == 0) phi2 = M_PI - phi1;
        // (Nearly parallel down to 1e-5 radians: closer, the apex lies so far off
        // that the host's "area" of the apex triangle loses the digits wanted.)
        if (kind == 1)
            phi2 =
                M_PI - phi1 + (lot_no % 8 == 1 ? 1 : -1) * std::exp(uniform(std::log(1e-5), std::log(1e-3)));
        const double l1 = uniform(30, 80), l2 = kind == 0 ? l1 * uniform(0.7, 1.4) : uniform(30, 80);
        const P d1{std::cos(phi1) * u.x + std::sin(phi1) * v.x, std::cos(phi1) * u.y + std::sin(phi1) * v.y};
        P d2{-std::cos(phi2) * u.x + std::sin(phi2) * v.x, -std::cos(phi2) * u.y + std::sin(phi2) * v.y};
        if (kind == 0) d2 = d1;
        const P s1{p1.x + l1 * d1.x, p1.y + l1 * d1.y}, s2{p2.x + l2 * d2.x, p2.y + l2 * d2.y};
        const std::vector<P> quad = {p1, p2, s2, s1};
        // Keep the frame convex (counter-clockwise at every corner).
        bool convex = true;
        for (size_t i = 0; i < 4; ++i) {
            const P a = quad[i], b = quad[(i + 1) % 4], c = quad[(i + 2) % 4];
            if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) convex = false;
        }
        if (!convex) continue;
        // The far boundary: up to four more corners beyond the line s2-s1, at
        // heights that go up and down, so that many lots are concave there.
        std::vector<P> ring = {p1, p2, s2};
        const int extra = lot_no % 5;
        const P far{s1.x - s2.x, s1.y - s2.y};
        const double far_len = std::hypot(far.x, far.y);
        const P out_n{far.y / far_len, -far.x / far_len};  // away from the base (ring is ccw)
        for (int k = 1; k <= extra; ++k) {
            const double t = static_cast<double>(k) / (extra + 1);
            const double h = (k % 2 ? uniform(8, 25) : uniform(1, 5));
            ring.push_back({s2.x + t * far.x + h * out_n.x, s2.y + t * far.y + h * out_n.y});
        }
        ring.push_back(s1);

        // The cut bearing: the base's (picked exactly) or turned up to 12
        // degrees; the cuts must lie between the higher base point and the
        // lower side point.
        const double turn = lot_no % 3 == 0 ? 0 : uniform(-12, 12) * deg;
        const P bdir{std::cos(base_angle + turn), std::sin(base_angle + turn)};
        const P n{-bdir.y, bdir.x};
        auto height = [&](P p) { return n.x * p.x + n.y * p.y; };
        const double low = std::max(height(p1), height(p2)), high = std::min(height(s1), height(s2));
        if (high <= low) continue;
        const double a_low = shoelace(clip_below(quad, n, low)), a_high = shoelace(clip_below(quad, n, high));
        if (a_high - a_low < 50) continue;
        const int parcels = 1 + lot_no % 4;
        std::vector<double> totals;
        for (int k = 0; k < parcels; ++k) totals.push_back(uniform(a_low + 1, a_high - 1));
        std::sort(totals.begin(), totals.end());
        std::vector<double> areas;
        for (int k = 0; k < parcels; ++k) areas.push_back(totals[k] - (k ? totals[k - 1] : 0));
        if (*std::min_element(areas.begin(), areas.end()) < 1e-3) continue;

        // Through the host: the first area, the picks, the bearing picked as two
        // points, then Yes and the next area for every further parcel.
        const P b_end{p1.x + 10 * bdir.x, p1.y + 10 * bdir.y};
        std::string script = "(b_sub_div)\n" + num(areas[0]) + "\n" + pt(p1) + "\n" + pt(p2) + "\n" + pt(s2) +
                             "\n" + pt(s1) + "\nP\n" + pt(p1) + "\n" + pt(b_end) + "\n";
        for (int k = 1; k < parcels; ++k) script += "Yes\n" + num(areas[k]) + "\n";
        script += "No\n";
        const size_t before = cuts().size();
        const std::string out = run(script);
        const auto lines = cuts();
        ASSERT_EQ(lines.size(), before + parcels) << "lot " << lot_no << ":\n" << out;
        sides[out.find("found inters") != std::string::npos
                  ? (out.find("case 1a") != std::string::npos ? 1 : 2)
                  : 0]++;
        for (const P& c : ring) table << num(c.x) << " " << num(c.y) << " ";
        table << "|";
        for (double a : areas) table << " " << num(a);
        table << " |";
        for (size_t k = before; k < lines.size(); ++k)
            table << " " << num(lines[k]->point(10).x) << " " << num(lines[k]->point(10).y) << " "
                  << num(lines[k]->point(11).x) << " " << num(lines[k]->point(11).y);
        table << "\n";
        ++made;
    }
    // Every way of placing the cut was met: parallel sides, and an apex on
    // either side of the lot.
    EXPECT_GT(sides[0], 30);
    EXPECT_GT(sides[1], 30);
    EXPECT_GT(sides[2], 30);

    const std::string output = python_on_table(kShapelyCheck, table.str());
    int count = 0;
    double worst_area = 1, worst_tile = 1;
    ASSERT_EQ(std::sscanf(output.c_str(), "lots %d worst_area %lf worst_tile %lf", &count, &worst_area,
                          &worst_tile),
              3)
        << output;
    EXPECT_EQ(count, 300);
    EXPECT_LT(worst_area, 1e-7) << output;
    EXPECT_LT(worst_tile, 1e-9) << output;
}

TEST_F(SubDiv, BadAnswersAndImpossibleAreasAreRefusedWithNothingDrawn)
{
    // Zero, negative and a word at the area prompt are asked again; eXit ends.
    std::string out = run("(b_sub_div)\n0\n-5\nabc\nX\n");
    // Each refusal ends its line; the prompt asked again starts the next one.
    EXPECT_NE(out.find("-5\nThe required area must be more than 0.\ne<X>it <M>eter"), std::string::npos)
        << out;
    EXPECT_NE(out.find("abc\nRequires a numeric value.\ne<X>it <M>eter"), std::string::npos) << out;
    EXPECT_EQ(entity_count(), 0u);
    // More than the lot holds: parallel sides (20 x 30 = 600) ...
    out = run("(b_sub_div)\n601\n0,0\n20,0\n20,30\n0,30\n\nNo\n");
    EXPECT_NE(
        out.find("The required area is more than the lot can give between the base and the side points"),
        std::string::npos)
        << out;
    EXPECT_TRUE(cuts().empty());
    // ... sides that narrow away from the base (the apex triangle is smaller
    // than the area) ...
    out = run("(b_sub_div)\n2000\n0,0\n40,0\n30,20\n10,20\n\nNo\n");
    EXPECT_NE(out.find("Normal case 1a found inters"), std::string::npos) << out;
    EXPECT_NE(out.find("more than the lot can give"), std::string::npos) << out;
    // ... and sides that widen: the cut would lie beyond the side points.
    out = run("(b_sub_div)\n2000\n0,0\n40,0\n50,20\n-10,20\n\nNo\n");
    EXPECT_NE(out.find("Normal case 1b found inters"), std::string::npos) << out;
    EXPECT_NE(out.find("more than the lot can give"), std::string::npos) << out;
    EXPECT_TRUE(cuts().empty());
    // A refused area takes nothing: the next one is placed from the base.
    out = run("(b_sub_div)\n601\n0,0\n20,0\n20,30\n0,30\n\nYes\n100\nNo\n");
    ASSERT_EQ(cuts().size(), 1u) << out;
    EXPECT_NEAR(cuts()[0]->point(10).y, 5, 1e-9);
    // A cut bearing along a side is asked again; 361 too.
    out = run("(b_sub_div)\n50\n0,100\n20,100\n20,130\n0,130\n0\n361\nX\n");
    EXPECT_NE(out.find("A cut at this bearing runs along a side line: give another bearing."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("A bearing below 360 (D.MMSS), <P>ick or e<X>it."), std::string::npos) << out;
    // A tilted cut that would cross the base for so small an area.
    out = run("(b_sub_div)\n1\n0,200\n20,200\n20,230\n0,230\n80\nNo\n");
    EXPECT_NE(out.find("The cut would cross the base line at this bearing"), std::string::npos) << out;
    // Picks that make no lot.
    out = run("(b_sub_div)\n50\n0,300\n20,300\n40,300\n0,330\n");
    EXPECT_NE(out.find("A side line runs along the base line: nothing drawn."), std::string::npos) << out;
    out = run("(b_sub_div)\n50\n0,400\n20,400\n0,430\n20,430\n");
    EXPECT_NE(out.find("The side lines cross between the base and the side points"), std::string::npos)
        << out;
    EXPECT_EQ(cuts().size(), 1u);
}

TEST_F(SubDiv, TriangleOfBaseTenAndAreaTwentyFiveIsCutAtFive)
{
    // In a default drawing and in one set to survey angles: the picks are points,
    // so the cut is the same.
    for (const char* setup : {"", "(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n"}) {
        run(setup);
        const size_t before = cuts().size();
        std::string out = run("(b_triangle_div)\n25\n0,10\n0,0\n20,0\n");
        EXPECT_NE(out.find("Triangle Division :"), std::string::npos) << out;
        ASSERT_EQ(cuts().size(), before + 1) << out;
        const host::Entity* cut = cuts().back();
        EXPECT_NEAR(cut->point(10).x, 5, 1e-9);
        EXPECT_NEAR(cut->point(10).y, 0, 1e-9);
        EXPECT_NEAR(cut->point(11).x, 0, 1e-9);
        EXPECT_NEAR(cut->point(11).y, 10, 1e-9);
    }
    // Any triangle: the cut leaves the required area between point 1, point 2
    // and the cut's end on the side towards point 3.
    run("(b_triangle_div)\n\n100,100\n130,90\n112,140\n");
    const host::Entity* cut = cuts().back();
    const host::Point3 q = cut->point(10);
    const double area = std::fabs((130 - 100) * (q.y - 100) - (q.x - 100) * (90 - 100)) / 2;
    EXPECT_NEAR(area, 25, 1e-9);
    EXPECT_NEAR((q.x - 130) * (140 - 90) - (q.y - 90) * (112 - 130), 0, 1e-9);  // on the side 2-3
}

TEST_F(SubDiv, TriangleDivisionRefusesPointsOnOneLineAndTooLargeAnArea)
{
    std::string out = run("(b_triangle_div)\n25\n0,0\n10,0\n30,0\n");
    EXPECT_NE(out.find("The three points lie on one line and make no triangle: nothing drawn."),
              std::string::npos)
        << out;
    out = run("(b_triangle_div)\n25\n0,0\n10,0\n10,0\n");
    EXPECT_NE(out.find("make no triangle"), std::string::npos) << out;
    EXPECT_EQ(entity_count(), 0u);
    out = run("(b_triangle_div)\n-4\n0\nX\n");
    EXPECT_NE(out.find("The required area must be more than 0."), std::string::npos) << out;
    EXPECT_EQ(entity_count(), 0u);
    // The triangle holds 50: an area of 80 (the cut would end 6 beyond point
    // 3), or of 50.0001, is refused and nothing is drawn, in a default drawing
    // and in one set to survey angles; 50 itself is cut along point 1 to 3.
    for (const char* setup : {"", "(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n"}) {
        run(setup);
        out = run("(b_triangle_div)\n80\n0,10\n0,0\n10,0\n");
        EXPECT_NE(
            out.find("The required area 80.0000 is more than the triangle holds (50.0000): nothing drawn."),
            std::string::npos)
            << out;
        out = run("(b_triangle_div)\n50.0001\n0,10\n0,0\n10,0\n");
        EXPECT_NE(out.find("is more than the triangle holds (50.0000): nothing drawn."), std::string::npos)
            << out;
        EXPECT_EQ(entity_count(), 0u);
    }
    out = run("(b_triangle_div)\n50\n0,10\n0,0\n10,0\n");
    ASSERT_EQ(cuts().size(), 1u) << out;
    EXPECT_EQ(cuts()[0]->point(10).x, 10);
    EXPECT_EQ(cuts()[0]->point(10).y, 0);
}

}  // namespace

namespace {

// The exact cut of each lot, worked in 60-digit decimals with pi to as many
// digits: the cut line at the typed bearing whose ring with the base (P1, P2,
// Q2, Q1) holds the required area, found by halving the offset along the
// line's normal. Each input line: p1 p2 s2 s1 (x y each) | bearing D.MMSS |
// area | the drawn cut (x1 y1 x2 y2). Prints the worst bearing error of a drawn
// cut in seconds, the farthest a drawn end lies from the exact end, and the
// worst area error.
const char* const kExactCut = R"PY(
import sys
from decimal import Decimal as D, getcontext
getcontext().prec = 60

def pi():
    getcontext().prec += 2
    lasts, t, s, n, na, d, da = 0, D(3), D(3), 1, 0, 0, 24
    while s != lasts:
        lasts = s
        n, na = n + na, na + 8
        d, da = d + da, da + 32
        t = (t * n) / d
        s += t
    getcontext().prec -= 2
    return +s

def series(x, i, fact, num, sign):
    getcontext().prec += 2
    lasts, s = 0, num / fact
    while s != lasts:
        lasts = s
        i += 2
        fact *= i * (i - 1)
        num *= x * x
        sign *= -1
        s += num / fact * sign
    getcontext().prec -= 2
    return +s

def cos(x): return series(x, 0, D(1), D(1), 1)
def sin(x): return series(x, 1, D(1), x, 1)

PI = pi()
def cross(a, b): return a[0] * b[1] - a[1] * b[0]
def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def dot(a, b): return a[0] * b[0] + a[1] * b[1]
def ring_area(ring):
    return abs(sum(cross(ring[i], ring[(i + 1) % len(ring)]) for i in range(len(ring)))) / 2

worst_seconds = worst_end = worst_area = D(0)
count = 0
for line in open(sys.argv[1]):
    corners, bearing, area, cut = line.split("|")
    c = [D(v) for v in corners.split()]
    p1, p2, s2, s1 = (c[0], c[1]), (c[2], c[3]), (c[4], c[5]), (c[6], c[7])
    dms = bearing.strip()
    whole, frac = dms.split(".")
    degrees = D(whole) + D(frac[0:2]) / 60 + D(frac[2:4]) / 3600
    b = degrees * PI / 180
    u = (sin(b), cos(b))   # clockwise from north: x east, y north
    n = (u[1], -u[0])
    area = D(area.strip())
    d1, d2 = sub(s1, p1), sub(s2, p2)
    def ends(h):
        t1 = (h - dot(n, p1)) / dot(n, d1)
        t2 = (h - dot(n, p2)) / dot(n, d2)
        return (p2[0] + t2 * d2[0], p2[1] + t2 * d2[1]), (p1[0] + t1 * d1[0], p1[1] + t1 * d1[1])
    low, high = max(dot(n, p1), dot(n, p2)), min(dot(n, s1), dot(n, s2))
    if low > high: low, high = min(dot(n, p1), dot(n, p2)), max(dot(n, s1), dot(n, s2))
    rising = ring_area([p1, p2] + list(ends(high))) > ring_area([p1, p2] + list(ends(low)))
    for _ in range(220):
        mid = (low + high) / 2
        q2, q1 = ends(mid)
        if (ring_area([p1, p2, q2, q1]) < area) == rising: low = mid
        else: high = mid
    q2, q1 = ends((low + high) / 2)
    x1, y1, x2, y2 = [D(v) for v in cut.split()]
    drawn = ((x1, y1), (x2, y2))
    v = sub(drawn[1], drawn[0])
    length = dot(v, v).sqrt()
    seconds = abs(cross(v, u)) / length * 180 * 3600 / PI
    end = max(min(dot(sub(e, q), sub(e, q)).sqrt() for q in (q1, q2)) for e in drawn)
    a = drawn[0] if dot(sub(drawn[0], q2), sub(drawn[0], q2)) < dot(sub(drawn[0], q1), sub(drawn[0], q1)) else drawn[1]
    other = drawn[1] if a is drawn[0] else drawn[0]
    got = ring_area([p1, p2, a, other])
    worst_seconds = max(worst_seconds, seconds)
    worst_end = max(worst_end, end)
    worst_area = max(worst_area, abs(got - area) / area)
    count += 1
print("lots %d seconds %.3e end %.3e area %.3e" % (count, worst_seconds, worst_end, worst_area))
)PY";

}  // namespace

// Lots at survey coordinates whose side lines were set out parallel and whose
// corners were then rounded to the millimetre: the sides meet far off, or not
// at all. Each cut lies on the bearing typed and leaves the area asked for,
// as an exact working of the same lot says; in a default drawing and in one
// set to survey angles.
TEST_F(SubDiv, NearParallelLotsAtSurveyCoordinatesAreCutOnTheTypedBearing)
{
    std::mt19937 random(3103);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto mm = [](double v) { return std::round(v * 1000) / 1000; };
    auto mm_text = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.3f", v);
        return std::string(buffer);
    };
    std::ostringstream table;
    int made = 0, apex = 0;
    for (int survey = 0; survey < 2; ++survey) {
        if (survey) run("NEW\n(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n");
        for (int lot_no = 0; lot_no < 40; ++lot_no) {
            // The base bearing in whole seconds, typed as D.MMSS; the sides set
            // out square to it or at another bearing common to both.
            const int base_seconds = static_cast<int>(uniform(0, 360 * 3600));
            const double base = base_seconds / 3600.0 * M_PI / 180;
            const double side = base - (lot_no % 2 ? M_PI / 2 : uniform(1.2, 1.9));
            const double w = uniform(15, 40), l1 = uniform(30, 80), l2 = l1 + uniform(-10, 10);
            const P o{uniform(380000, 420000), uniform(280000, 320000)};
            const P p1{mm(o.x), mm(o.y)};
            const P p2{mm(o.x + w * std::sin(base)), mm(o.y + w * std::cos(base))};
            const P s1{mm(p1.x + l1 * std::sin(side)), mm(p1.y + l1 * std::cos(side))};
            // Sides out of parallel by the rounding alone; every fifth lot with
            // side 2 set off from point 2 by side 1's very differences.
            const P s2 = lot_no % 5 == 0 ? P{mm(p2.x + (s1.x - p1.x)), mm(p2.y + (s1.y - p1.y))}
                                         : P{mm(p2.x + l2 * std::sin(side)), mm(p2.y + l2 * std::cos(side))};
            char dms[32];
            std::snprintf(dms, sizeof dms, "%d.%02d%02d", base_seconds / 3600, base_seconds / 60 % 60,
                          base_seconds % 60);
            const double area = std::round(uniform(0.2, 0.8) * w * std::min(l1, l2) * 100) / 100;
            auto text = [&](P p) { return mm_text(p.x) + "," + mm_text(p.y); };
            const size_t before = cuts().size();
            const std::string out = run("(b_sub_div)\n" + num(area) + "\n" + text(p1) + "\n" + text(p2) +
                                        "\n" + text(s2) + "\n" + text(s1) + "\n" + dms + "\nNo\n");
            const auto lines = cuts();
            ASSERT_EQ(lines.size(), before + 1) << out;
            apex += out.find("found inters") != std::string::npos;
            for (P c : {p1, p2, s2, s1}) table << mm_text(c.x) << " " << mm_text(c.y) << " ";
            table << "| " << dms << " | " << num(area) << " | " << num(lines.back()->point(10).x) << " "
                  << num(lines.back()->point(10).y) << " " << num(lines.back()->point(11).x) << " "
                  << num(lines.back()->point(11).y) << "\n";
            ++made;
        }
    }
    EXPECT_GT(apex, 50) << "most sides meet far off";
    EXPECT_GT(made - apex, 10) << "some do not meet";
    const std::string output = python_on_table(kExactCut, table.str());
    int count = 0;
    double seconds = 1, end = 1, area_error = 1;
    ASSERT_EQ(std::sscanf(output.c_str(), "lots %d seconds %lf end %lf area %lf", &count, &seconds, &end,
                          &area_error),
              4)
        << output;
    EXPECT_EQ(count, made);
    EXPECT_LT(seconds, 0.001) << output;  // well under a second
    EXPECT_LT(end, 1e-6) << output;
    EXPECT_LT(area_error, 1e-9) << output;
}

// A cut bearing that is no D.MMSS value or no bearing at all is asked again
// with its message, after the four picks, until one is given; only eXit
// leaves.
TEST_F(SubDiv, EveryBadCutBearingIsAskedAgain)
{
    std::string out = run("(b_sub_div)\n200\n0,0\n20,0\n20,30\n0,30\n45.6000\nabc\n400\n10.0060\n\nNo\n");
    EXPECT_NE(out.find("45.6000 is no D.MMSS bearing"), std::string::npos) << out;
    EXPECT_NE(out.find("10.0060 is no D.MMSS bearing"), std::string::npos) << out;
    size_t asked = 0;
    for (size_t at = out.find("A bearing below 360 (D.MMSS), <P>ick or e<X>it."); at != std::string::npos;
         at = out.find("A bearing below 360 (D.MMSS), <P>ick or e<X>it.", at + 1))
        ++asked;
    EXPECT_EQ(asked, 4u) << out;
    ASSERT_EQ(cuts().size(), 1u) << out;  // at the base's bearing, the default
    EXPECT_NEAR(cuts()[0]->point(10).y, 10, 1e-9);
    EXPECT_NEAR(cuts()[0]->point(11).y, 10, 1e-9);
    // A reverse bearing gives the same cut; eXit after a bad answer draws nothing.
    out = run("(b_sub_div)\n200\n0,100\n20,100\n20,130\n0,130\n-270.0000\nNo\n");
    ASSERT_EQ(cuts().size(), 2u) << out;
    EXPECT_NEAR(cuts()[1]->point(10).y, 110, 1e-9);
    EXPECT_NEAR(cuts()[1]->point(11).y, 110, 1e-9);
    out = run("(b_sub_div)\n200\n0,200\n20,200\n20,230\n0,230\nq\nX\n");
    EXPECT_NE(out.find("A bearing below 360"), std::string::npos) << out;
    EXPECT_EQ(cuts().size(), 2u) << out;
}

namespace {

// The area that the drawn cut leaves on the base's side of the lot, measured
// by shapely: the lot (moved to its first corner, which is exact for
// coordinates this close together) split along the cut produced a little past
// the sides. Each input line: p1 p2 s2 s1 (x y each) | area | the drawn cut
// (x1 y1 x2 y2). Prints the count and the worst difference in square metres.
const char* const kAreaCutOff = R"PY(
import sys
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import split
worst, count = 0.0, 0
for line in open(sys.argv[1]):
    corners, area, cut = line.split("|")
    c = [float(v) for v in corners.split()]
    x0, y0 = c[0], c[1]
    ring = [(c[i] - x0, c[i + 1] - y0) for i in range(0, 8, 2)]
    lot = Polygon(ring)
    x1, y1, x2, y2 = [float(v) for v in cut.split()]
    x1, y1, x2, y2 = x1 - x0, y1 - y0, x2 - x0, y2 - y0
    dx, dy = x2 - x1, y2 - y1
    k = 1.0 / (dx * dx + dy * dy) ** 0.5
    knife = LineString([(x1 - k * dx, y1 - k * dy), (x2 + k * dx, y2 + k * dy)])
    pieces = list(split(lot, knife).geoms)
    assert len(pieces) == 2, (line, len(pieces))
    base = Point((ring[0][0] + ring[1][0]) / 2, (ring[0][1] + ring[1][1]) / 2)
    near = min(pieces, key=lambda g: g.distance(base))
    worst = max(worst, abs(near.area - float(area)))
    count += 1
print("lots %d worst %.3e" % (count, worst))
)PY";

}  // namespace

// Lots whose two sides are parallel, exactly (corners on a binary grid, side 2
// set off from point 2 by a multiple of side 1's very differences) or to
// within 3e-7 to 1e-3 degrees, the sides leaning 10 to 170 degrees to the base
// on either side of it, cut at the base's own bearing (the default, which the
// prompt gives to the second), at a bearing typed a little off it (up to a
// degree) and one typed well off it (5 to 25 degrees): the cut leaves the
// required area on the base's side, as shapely measures it from the drawn
// line, within 1e-4 square metres; in a default drawing and in one set to
// survey angles.
TEST_F(SubDiv, ParallelSidesCutOffTheRequiredAreaAtAnyBearing)
{
    std::mt19937 random(31030);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto grid = [](double v) { return std::round(v * 256) / 256; };  // exact in binary
    const double deg = M_PI / 180;
    std::ostringstream table;
    int made = 0, kinds[2] = {0, 0};
    for (int survey = 0; survey < 2; ++survey) {
        if (survey) run("NEW\n(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n");
        for (int lot_no = 0; made < 60 * (survey + 1); ++lot_no) {
            const bool exact = lot_no % 2 == 0;
            const int turn_kind = lot_no / 2 % 3;  // 0 the base's bearing, 1 a little off, 2 well off
            const double base = uniform(0, 2 * M_PI);
            const P u{std::sin(base), std::cos(base)};  // along the base (bearing: x east, y north)
            const double phi = uniform(10, 170) * deg;  // the sides' angle to the base
            // The sides leave the base on its left or on its right.
            const double left = lot_no % 5 < 2 ? 1.0 : -1.0;
            const P d{std::cos(phi) * u.x - left * std::sin(phi) * u.y,
                      std::cos(phi) * u.y + left * std::sin(phi) * u.x};
            const double w = uniform(15, 200), l1 = uniform(30, 200);
            const P o{uniform(380000, 420000), uniform(280000, 320000)};
            P p1, p2, s1, s2;
            if (exact) {
                p1 = {grid(o.x), grid(o.y)};
                p2 = {grid(o.x + w * u.x), grid(o.y + w * u.y)};
                const P side{grid(l1 * d.x), grid(l1 * d.y)};
                const double k = lot_no % 4 == 0 ? 1.0 : std::floor(uniform(1, 13)) / 4;
                s1 = {p1.x + side.x, p1.y + side.y};
                s2 = {p2.x + k * side.x, p2.y + k * side.y};
            } else {
                const double eps =
                    (lot_no % 4 == 1 ? 1 : -1) * std::exp(uniform(std::log(3e-7), std::log(1e-3))) * deg;
                const P d2{std::cos(eps) * d.x - std::sin(eps) * d.y,
                           std::cos(eps) * d.y + std::sin(eps) * d.x};
                const double l2 = l1 * uniform(0.25, 3);
                p1 = o;
                p2 = {o.x + w * u.x, o.y + w * u.y};
                s1 = {p1.x + l1 * d.x, p1.y + l1 * d.y};
                s2 = {p2.x + l2 * d2.x, p2.y + l2 * d2.y};
            }
            // The bearing typed, in whole seconds (the default is the base's to
            // the second, as the prompt shows it).
            double off = 0;
            if (turn_kind == 1) off = uniform(10, 3600) * (lot_no % 3 ? 1 : -1);
            if (turn_kind == 2) off = uniform(5 * 3600, 25 * 3600) * (lot_no % 5 < 2 ? 1 : -1);
            long seconds = std::lround(std::fmod(base / deg * 3600 + off + 360 * 3600, 360 * 3600));
            if (seconds >= 360 * 3600) seconds -= 360 * 3600;
            char dms[32];
            std::snprintf(dms, sizeof dms, "%ld.%02ld%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
            const double cut_bearing = seconds / 3600.0 * deg;
            const P along{std::sin(cut_bearing), std::cos(cut_bearing)};
            const P n{-along.y, along.x};
            // Areas the cut can leave between the higher base point and the
            // lower side point, measured in the lot moved to point 1.
            const std::vector<P> quad = {
                {0, 0}, {p2.x - p1.x, p2.y - p1.y}, {s2.x - p1.x, s2.y - p1.y}, {s1.x - p1.x, s1.y - p1.y}};
            auto height = [&](P p) { return n.x * p.x + n.y * p.y; };
            const double low = std::max(height(quad[0]), height(quad[1]));
            const double high = std::min(height(quad[2]), height(quad[3]));
            if (high <= low) continue;
            const double a_low = std::fabs(shoelace(clip_below(quad, n, low)));
            const double a_high = std::fabs(shoelace(clip_below(quad, n, high)));
            if (a_high - a_low < 50) continue;
            const double area = std::round(uniform(a_low + 1, a_high - 1) * 100) / 100;
            const std::string typed = turn_kind == 0 ? "" : dms;
            const size_t before = cuts().size();
            const std::string out = run("(b_sub_div)\n" + num(area) + "\n" + pt(p1) + "\n" + pt(p2) + "\n" +
                                        pt(s2) + "\n" + pt(s1) + "\n" + typed + "\nNo\n");
            const auto lines = cuts();
            ASSERT_EQ(lines.size(), before + 1) << out;
            ++kinds[exact ? 0 : 1];
            for (P c : {p1, p2, s2, s1}) table << num(c.x) << " " << num(c.y) << " ";
            table << "| " << num(area) << " | " << num(lines.back()->point(10).x) << " "
                  << num(lines.back()->point(10).y) << " " << num(lines.back()->point(11).x) << " "
                  << num(lines.back()->point(11).y) << "\n";
            ++made;
        }
    }
    EXPECT_GT(kinds[0], 30);
    EXPECT_GT(kinds[1], 30);
    const std::string output = python_on_table(kAreaCutOff, table.str());
    int count = 0;
    double worst = 1;
    ASSERT_EQ(std::sscanf(output.c_str(), "lots %d worst %lf", &count, &worst), 2) << output;
    EXPECT_EQ(count, made);
    EXPECT_LT(worst, 1e-4) << output;
}
