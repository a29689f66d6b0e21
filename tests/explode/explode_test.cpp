// The host's "explode" of block references through a script as the plug-ins
// call it. The expected places are worked out in the test from the reference's
// insertion point, scales and rotation about the block's base point.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "db/entities.h"
#include "kestrom_fixture.h"
#include "outside_readers.h"
#include "test_entities.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class ExplodeTest : public KestromFixture {
protected:
    // A fatal assertion in this helper ends only the helper, so a failed make leaves the test
    // running with the rest of the block still being built.
    static void make(resbuf* list) { ASSERT_TRUE(test_make(list)); }

    // Block "SYM" with base point (1, 1): a LINE and a POINT on "0", a CIRCLE
    // with a BYBLOCK colour, an ARC, a TEXT and an LWPOLYLINE on "BLK", and a
    // nested reference of block "DOT" (a POINT at its base point).
    void define_blocks()
    {
        // DOT is defined before SYM, because SYM's nested INSERT names it.
        ads_point origin = {0, 0, 0}, base = {1, 1, 0};
        make(acutBuildList(RTDXF0, "BLOCK", 2, "DOT", 70, 0, 10, origin, 0));
        make(acutBuildList(RTDXF0, "POINT", 8, "0", 10, origin, 0));
        make(acutBuildList(RTDXF0, "ENDBLK", 0));

        make(acutBuildList(RTDXF0, "BLOCK", 2, "SYM", 70, 0, 10, base, 0));
        // a is the base point, so the LINE's start lands on the insertion point; p has z 1 to show
        // that z is carried through unscaled.
        ads_point a = {1, 1, 0}, b = {11, 1, 0}, c = {5, 5, 0}, t = {2, 3, 0}, p = {3, 4, 1}, n = {4, 2, 0};
        make(acutBuildList(RTDXF0, "LINE", 8, "0", 10, a, 11, b, 0));
        make(acutBuildList(RTDXF0, "POINT", 8, "0", 10, p, 0));
        // Colour 0 is BYBLOCK; the first test expects it to become the reference's colour 5.
        make(acutBuildList(RTDXF0, "CIRCLE", 8, "BLK", 62, 0, 10, c, 40, 2.0, 0));
        // Angles here are radians: the ARC runs from 0 to a quarter turn.
        make(acutBuildList(RTDXF0, "ARC", 8, "BLK", 10, c, 40, 3.0, 50, 0.0, 51, kPi / 2, 0));
        make(acutBuildList(RTDXF0, "TEXT", 8, "BLK", 10, t, 40, 1.0, 1, "T1", 50, 0.25, 0));
        // Two vertices, a with bulge 0.5 and c, at elevation 2.
        resbuf* lw =
            acutBuildList(RTDXF0, "LWPOLYLINE", 8, "BLK", 90, 2, 70, 0, 38, 2.0, 10, a, 42, 0.5, 10, c, 0);
        make(lw);
        make(acutBuildList(RTDXF0, "INSERT", 8, "0", 2, "DOT", 10, n, 41, 1.0, 42, 1.0, 50, 0.5, 0));
        make(acutBuildList(RTDXF0, "ENDBLK", 0));
    }

    // Places SYM at (x, y, 10) with z scale 1; colour 256 is by layer. Returns the new entity's id
    // from last_main.
    long insert(const char* layer, double x, double y, double sx, double sy, double rotation,
                int colour = 256)
    {
        ads_point at = {x, y, 10};
        resbuf* list = acutBuildList(RTDXF0, "INSERT", 8, layer, 2, "SYM", 10, at, 41, sx, 42, sy, 43, 1.0,
                                     50, rotation, 62, colour, 0);
        // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_EQ(acdbEntMake(list), RTNORM);
        acutRelRb(list);
        return drawing().last_main();
    }

    // The command as a plug-in runs it; what the command line showed.
    std::string explode(long id, int expected = RTERROR)
    {
        // The transcript length before the command, so that only what this explode printed is
        // returned.
        const size_t before = session().transcript().text().size();
        ads_name name = {id, 0};
        // The empty string ends the selection. expected defaults to RTERROR so the refusal cases
        // need not pass it.
        EXPECT_EQ(acedCommand(RTSTR, "explode", RTENAME, name, RTSTR, "", 0), expected);
        return session().transcript().text().substr(before);
    }
};

// Maps a point of SYM to where the reference puts it: subtract the base (1, 1), scale by s, rotate
// by r, move to (px, py); z is only shifted by pz. Example: with s 2 and r 30°, (11, 1, 0) gives
// lx 20, ly 0, so (100 + 20·cos 30°, 200 + 20·sin 30°, 10) = (117.3205, 210, 10).
struct Place {
    double px, py, pz, s, r;
    host::Point3 operator()(double x, double y, double z) const
    {
        const double lx = (x - 1) * s, ly = (y - 1) * s;
        return {px + lx * std::cos(r) - ly * std::sin(r), py + lx * std::sin(r) + ly * std::cos(r), pz + z};
    }
};

// Sine and cosine leave rounding in the last digits, so points are compared per coordinate within
// 1e-9.
void expect_at(const host::Point3& got, const host::Point3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

TEST_F(ExplodeTest, RotatedScaledReferenceBecomesItsPlacedEntities)
{
    define_blocks();
    const double r = 30 * kPi / 180;
    // Uniform scale 2 and colour 5, so the BYBLOCK circle and scaled sizes can be checked.
    const long id = insert("TREES", 100, 200, 2, 2, r, 5);
    explode(id, RTNORM);
    EXPECT_TRUE(drawing().get(id)->erased);
    const Place at{100, 200, 10, 2, r};

    const auto lines = live("LINE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->layer(), "TREES") << "layer 0 takes the reference's layer";
    expect_at(lines[0]->point(10), at(1, 1, 0));
    expect_at(lines[0]->point(11), at(11, 1, 0));

    const auto points = live("POINT");
    // Only SYM's own POINT is made; DOT's POINT stays inside the nested INSERT, which is not
    // exploded in turn.
    ASSERT_EQ(points.size(), 1u) << "the nested reference stays a reference";
    expect_at(points[0]->point(10), at(3, 4, 1));

    const auto circles = live("CIRCLE");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->layer(), "BLK");
    EXPECT_EQ(circles[0]->integer(62), 5) << "BYBLOCK takes the reference's colour";
    expect_at(circles[0]->point(10), at(5, 5, 0));
    // Radius 2 times scale 2.
    EXPECT_NEAR(circles[0]->real(40), 4.0, 1e-12);

    const auto arcs = live("ARC");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->real(40), 6.0, 1e-12);
    // Under a uniform, unmirrored scale the arc keeps its span and both angles turn by r.
    EXPECT_NEAR(arcs[0]->real(50), r, 1e-12);
    EXPECT_NEAR(arcs[0]->real(51), kPi / 2 + r, 1e-12);

    const auto texts = live("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    expect_at(texts[0]->point(10), at(2, 3, 0));
    // Height 1 times 2, and rotation 0.25 plus r.
    EXPECT_NEAR(texts[0]->real(40), 2.0, 1e-12);
    EXPECT_NEAR(texts[0]->real(50), 0.25 + r, 1e-12);

    const auto lw = live("LWPOLYLINE");
    ASSERT_EQ(lw.size(), 1u);
    EXPECT_NEAR(lw[0]->real(38), 12.0, 1e-12) << "elevation 2 moved up by the reference's 10";
    std::vector<host::Point3> vertices;
    for (const host::Group& g : lw[0]->groups)
        if (g.code == 10) vertices.push_back(g.point);
    ASSERT_EQ(vertices.size(), 2u);
    // LWPOLYLINE vertices are 2D, so z is taken from the elevation: at(5, 5, 2) is (102.9282,
    // 210.9282, 12).
    expect_at({vertices[1].x, vertices[1].y, 12}, at(5, 5, 2));
    // The first bulge stays 0.5 because the scale is equal in X and Y and positive.
    EXPECT_NEAR(lw[0]->real(42), 0.5, 1e-12);

    const auto inserts = live("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0]->text(2), "DOT");
    expect_at(inserts[0]->point(10), at(4, 2, 0));
    // The nested reference's scale 1 is multiplied by 2 and its rotation 0.5 turned by r; its
    // point (4, 2) maps to about (104.196, 204.732, 10).
    EXPECT_NEAR(inserts[0]->real(41), 2.0, 1e-12);
    EXPECT_NEAR(inserts[0]->real(50), 0.5 + r, 1e-12);
}

// The first two cases must refuse, leaving the reference in place and the model unchanged; the
// attribute case explodes with a note; a locked layer and an empty selection are refused.
TEST_F(ExplodeTest, ReferencesThatCannotBeExplodedExactlyStay)
{
    define_blocks();
    struct Case {
        double sx, sy;
        const char* message;
    } cases[] = {
        {2, 3, "holds a CIRCLE under unequal X and Y scales"},
        {-2, 2, "holds a TEXT in a mirrored reference"},
    };
    for (const Case& c : cases) {
        const long id = insert("0", 0, 0, c.sx, c.sy, 0);
        // Model size before the attempt, so that any entity made by a refused explode is noticed.
        const size_t before = drawing().model.size();
        const std::string out = explode(id);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(drawing().get(id)->erased);
        EXPECT_EQ(drawing().model.size(), before) << "nothing is made";
    }
    // A block with an attribute definition explodes without it, and says so.
    ads_point origin = {0, 0, 0};
    make(acutBuildList(RTDXF0, "BLOCK", 2, "TAGGED", 70, 2, 10, origin, 0));
    make(acutBuildList(RTDXF0, "LINE", 8, "0", 10, origin, 11, origin, 0));
    // The ATTDEF is the part the explode leaves out, while the LINE beside it is still made.
    make(acutBuildList(RTDXF0, "ATTDEF", 8, "0", 10, origin, 40, 1.0, 1, "", 2, "NO", 3, "Number", 70, 0, 0));
    make(acutBuildList(RTDXF0, "ENDBLK", 0));
    ads_point at = {5, 5, 0};
    make(acutBuildList(RTDXF0, "INSERT", 8, "0", 2, "TAGGED", 10, at, 0));
    const long tagged = drawing().last_main();
    // The explode succeeds (RTNORM) yet says which definition it dropped.
    EXPECT_NE(explode(tagged, RTNORM).find("explode: 1 attribute definition of the block \"TAGGED\" left out."),
              std::string::npos);
    EXPECT_TRUE(drawing().get(tagged)->erased);

    const long id = insert("SHUT", 0, 0, 1, 1, 0);
    // Locks the layer through a LISP command call, as a plug-in would, before the explode is
    // tried.
    run("(command \"Layer\" \"lock\" \"SHUT\" \"\")\n");
    EXPECT_NE(explode(id).find("the INSERT is on the locked layer \"SHUT\""), std::string::npos);
    EXPECT_FALSE(drawing().get(id)->erased);
    // With only the ending empty input, no INSERT is selected and explode says so.
    EXPECT_NE(run("(command \"explode\" \"\")\n").find("explode: no INSERT was given."), std::string::npos);
}

// A drawing written by ezdxf with a rotated, scaled reference of a block of
// every kind the host explodes, and a reference with unequal scales of a block
// of lines: exploded through the plan tools' menu and saved, every entity lies
// where ezdxf's own explode of the same file puts it (with layer "0" taken
// as the reference's layer, the host's rule).
TEST_F(ExplodeTest, ExplodedEntitiesLieWhereEzdxfPutsThem)
{
    const std::string python = outside::ezdxf_python();
    ASSERT_FALSE(python.empty());
    const std::string in = home() + "/blocks.dxf", out = home() + "/exploded.dxf", script = home() + "/x.py";
    // Three modes: make writes the drawing, expect explodes it with ezdxf, and any other word
    // reads a saved file. Both reading modes print sorted, rounded descriptions, so the output
    // text can be compared directly. Adding 0.0 turns -0.0 into 0.0, and the second modulo turns
    // an angle that rounds up to 360 into 0.
    std::ofstream(script) << R"(import sys, math, ezdxf
def describe(e):
    t = e.dxftype()
    r = lambda v: round(v, 6) + 0.0
    p = lambda v: (r(v[0]), r(v[1]), r(v[2]))
    a = lambda v: r(v % 360.0) % 360.0
    if t == "LINE": d = (p(e.dxf.start), p(e.dxf.end))
    elif t == "POINT": d = (p(e.dxf.location),)
    elif t == "CIRCLE": d = (p(e.dxf.center), r(e.dxf.radius))
    elif t == "ARC": d = (p(e.dxf.center), r(e.dxf.radius), a(e.dxf.start_angle), a(e.dxf.end_angle))
    elif t == "TEXT": d = (e.dxf.text, p(e.dxf.insert), r(e.dxf.height), a(e.dxf.rotation))
    elif t == "LWPOLYLINE": d = (r(e.dxf.elevation), tuple((r(x), r(y), r(b)) for x, y, s, w, b in e.get_points()))
    elif t == "INSERT": d = (e.dxf.name, p(e.dxf.insert), r(e.dxf.xscale), r(e.dxf.yscale), a(e.dxf.rotation))
    else: d = ()
    return (t, e.dxf.layer) + d
if sys.argv[1] == "make":
    doc = ezdxf.new("R2000")
    dot = doc.blocks.new("DOT", base_point=(0, 0))
    dot.add_point((0, 0))
    sym = doc.blocks.new("SYM", base_point=(1, 1))
    sym.add_line((1, 1), (11, 1))
    sym.add_point((3, 4, 1))
    sym.add_circle((5, 5), 2, dxfattribs={"layer": "BLK"})
    sym.add_arc((5, 5), 3, 10, 100, dxfattribs={"layer": "BLK"})
    sym.add_text("T1", dxfattribs={"insert": (2, 3), "height": 1.0, "rotation": 15, "layer": "BLK"})
    sym.add_lwpolyline([(1, 1, 0, 0, 0.5), (5, 5, 0, 0, 0), (9, 2, 0, 0, -0.25)], format="xyseb", dxfattribs={"layer": "BLK"})
    sym.add_blockref("DOT", (4, 2), dxfattribs={"rotation": 20})
    lines = doc.blocks.new("LINES", base_point=(0, 0))
    lines.add_line((0, 0), (10, 0))
    lines.add_line((10, 0), (10, 5), dxfattribs={"layer": "EDGE"})
    lines.add_lwpolyline([(0, 0), (3, 4), (6, 0)])
    lines.add_point((2, 2))
    msp = doc.modelspace()
    msp.add_blockref("SYM", (100, 200, 10), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30, "layer": "TREES"})
    msp.add_blockref("LINES", (-50, 20), dxfattribs={"xscale": 2, "yscale": 3, "rotation": 45, "layer": "FENCE"})
    doc.saveas(sys.argv[2])
elif sys.argv[1] == "expect":
    doc = ezdxf.readfile(sys.argv[2])
    msp = doc.modelspace()
    for insert in list(msp.query("INSERT")):
        layer = insert.dxf.layer
        # ezdxf keeps layer "0"; the host gives such entities the reference's layer.
        for e in insert.explode():
            if e.dxf.layer == "0": e.dxf.layer = layer
    for d in sorted(describe(e) for e in msp): print(d)
else:
    for d in sorted(describe(e) for e in ezdxf.readfile(sys.argv[2]).modelspace()): print(d)
)";
    std::string made, expected, got;
    // Each tool run must exit with 0; its output is shown on failure.
    ASSERT_EQ(outside::run_tool(python + " " + script + " make " + in, made), 0) << made;
    ASSERT_EQ(outside::run_tool(python + " " + script + " expect " + in, expected), 0) << expected;
    // One script: open, the plan tools dialog, selection of ALL ended by an empty line, then save.
    run("OPEN " + in + "\n(b_util_plan_prop)\nselect s_progname 2\npick go_btn\nALL\n\nSAVEAS " + out + "\n");
    ASSERT_EQ(outside::run_tool(python + " " + script + " got " + out, got), 0) << got;
    EXPECT_EQ(got, expected);
    // Guards against an empty match: the SYM LINE from layer "0" must appear with the reference's
    // layer "TREES".
    EXPECT_NE(got.find("'LINE', 'TREES'"), std::string::npos) << got;
}

}  // namespace
