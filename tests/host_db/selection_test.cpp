// Selection sets: filters, window/crossing/fence geometry, the user's selection
// through the input, the set registry and picks.
#include "db/selection.h"

#include <array>
#include <cmath>

#include "db_test.h"

namespace {

// Fixture whose one helper turns a selection call into the ids it holds, checking on the way that
// the set registry stays balanced.
class Selection : public DbTest {
protected:
    // The ids of a set (freed afterwards); empty with the status when none was made.
    std::vector<long> select(const char* mode, const void* p1, const void* p2, resbuf* filter,
                             int* status = nullptr)
    {
        // Zeroed so that the name holds a known value when acedSSGet fails and fills nothing.
        ads_name ss = {0, 0};
        // Counted before the call so that a failed selection can be shown to have left no set open
        // behind it.
        const size_t open_before = host::selection_sets_open();
        const int result = acedSSGet(mode, p1, p2, filter, ss);
        // The helper owns the filter and releases it in every case, so callers pass a freshly
        // built list and must not free it; the point arguments are never freed here.
        if (filter) acutRelRb(filter);
        if (status) *status = result;
        std::vector<long> ids;
        // A failed call yields an empty vector; the status pointer is the only way a caller can
        // tell RTERROR from RTCAN.
        if (result != RTNORM) {
            EXPECT_EQ(host::selection_sets_open(), open_before) << "a failed selection made a set";
            return ids;
        }
        long length = 0;
        EXPECT_EQ(acedSSLength(ss, &length), RTNORM);
        // Ids are collected in the set's own order, and every expected vector below depends on
        // that order.
        for (long i = 0; i < length; ++i) {
            ads_name e;
            EXPECT_EQ(acedSSName(ss, i, e), RTNORM);
            ids.push_back(e[0]);
        }
        ads_name past;
        // One past the end must be refused: a set of two answers indices 0 and 1 and gives RTERROR
        // for 2.
        EXPECT_EQ(acedSSName(ss, length, past), RTERROR);
        // Each set is freed at once so that the many selections in a test never reach the
        // registry's limit.
        EXPECT_EQ(acedSSFree(ss), RTNORM);
        return ids;
    }
};

TEST_F(Selection, FiltersOnTypeLayerColourAndXData)
{
    // The application name must be registered before the circle's extended data can name it.
    ASSERT_EQ(acdbRegApp("MARKX"), RTNORM);
    const long l1 = line("TREE1", 0, 0, 1, 0);
    const long l2 = line("tree_2", 0, 1, 1, 1);
    const long t1 = text("TREE1", 5, 5, 1.0, 0.0, "T");
    const long p1 = point("ARAS-P", 3, 3);
    ads_point c = {9, 9, 0};
    // Only this circle carries an explicit colour and extended data, so the colour and xdata
    // filters can single it out.
    ASSERT_EQ(make(acutBuildList(RTDXF0, "CIRCLE", 10, c, 40, 1.0, 62, 1, -3, 1001, "MARKX", 1000, "m", 0)),
              RTNORM);
    // last() gives the id of the entity make() just created.
    const long c1 = last();

    struct Case {
        const char* what;
        resbuf* filter;
        std::vector<long> expected;
    };
    // Each filter is built fresh because select() frees it. In "type and layer digit" the matching
    // ignores case, and "tree_2" fails "tree#" because "_" is no digit, so only l1 remains.
    // "bylayer colour" shows that lines made without group 62 match colour 256.
    const Case cases[] = {
        {"type", acutBuildList(RTDXF0, "LINE", 0), {l1, l2}},
        {"layer wildcard", acutBuildList(8, "TREE*", 0), {l1, l2, t1}},
        {"type and layer digit", acutBuildList(RTDXF0, "line", 8, "tree#", 0), {l1}},
        {"layer negated", acutBuildList(8, "~TREE*", 0), {p1, c1}},
        {"alternatives", acutBuildList(RTDXF0, "CIRCLE,POINT", 0), {p1, c1}},
        {"or", acutBuildList(-4, "<OR", RTDXF0, "TEXT", RTDXF0, "POINT", -4, "OR>", 0), {t1, p1}},
        {"and not",
         acutBuildList(-4, "<and", RTDXF0, "LINE", -4, "<not", 8, "TREE_2", -4, "not>", -4, "and>", 0),
         {l1}},
        {"nested",
         acutBuildList(-4, "<or", -4, "<and", RTDXF0, "TEXT", 8, "TREE*", -4, "and>", -4, "<and", RTDXF0,
                       "POINT", 8, "ARAS*", -4, "and>", -4, "or>", 0),
         {t1, p1}},
        {"colour", acutBuildList(62, 1, 0), {c1}},
        {"bylayer colour", acutBuildList(RTDXF0, "LINE", 62, 256, 0), {l1, l2}},
        {"relational", acutBuildList(RTDXF0, "CIRCLE", -4, ">=", 40, 1.0, 0), {c1}},
        {"xdata", acutBuildList(-3, 1001, "MARKX", 0), {c1}},
        {"xdata wildcard", acutBuildList(RTDXF0, "CIRCLE", -3, 1001, "MARK*", 0), {c1}},
    };
    // Mode "X" runs each filter over the whole drawing with no geometry.
    for (const Case& k : cases) EXPECT_EQ(select("X", nullptr, nullptr, k.filter), k.expected) << k.what;

    // A filter that matches nothing gives RTERROR rather than an empty set, and the helper checks
    // that no set was left open.
    int status = 0;
    EXPECT_TRUE(select("X", nullptr, nullptr, acutBuildList(RTDXF0, "HATCH", 0), &status).empty());
    EXPECT_EQ(status, RTERROR);
    EXPECT_TRUE(select("X", nullptr, nullptr, acutBuildList(-4, "<OR", RTDXF0, "LINE", 0), &status).empty());
    EXPECT_EQ(status, RTERROR);  // an unclosed group
    // Extended data of an application that was never registered matches nothing, so this is
    // refused as well.
    EXPECT_TRUE(select("X", nullptr, nullptr, acutBuildList(-3, 1001, "NOBODY", 0), &status).empty());
    EXPECT_EQ(status, RTERROR);
}

TEST_F(Selection, AllIncludesFrozenAndOffLayersButNotErasedEntities)
{
    const long a = line("Shown", 0, 0, 1, 0);
    const long b = line("Hidden", 0, 0, 1, 0);
    const long c = line("Shown", 0, 0, 2, 0);
    ads_name layer;
    ASSERT_EQ(acdbTblObjName("LAYER", "Hidden", layer), RTNORM);
    // On "Hidden", flag 1 of group 70 and a negative colour are both set, so the layer is frozen
    // and off at the same time.
    ASSERT_EQ(modify(acutBuildList(-1, layer, 70, 1, 62, -7, 0)), RTNORM);
    ads_name ec = {c, 0};
    ASSERT_EQ(acdbEntDel(ec), RTNORM);
    // "X" ignores layer state yet still leaves out the erased c.
    EXPECT_EQ(select("X", nullptr, nullptr, nullptr), (std::vector<long>{a, b}));
    // A window sees only what is shown.
    ads_point p1 = {-1, -1, 0}, p2 = {5, 5, 0};
    // Unlike "X", a window takes nothing from a hidden layer, so b drops out.
    EXPECT_EQ(select("W", p1, p2, nullptr), (std::vector<long>{a}));
}

// A filter of types alone judges an entity without reading its groups; it
// must pick what a filter that reads them picks (here with a test that every
// entity passes): the user's "ALL" leaves out erased entities, those on
// layers off or frozen (also "0", for an entity naming none), a polyline's
// vertices and a block's own entities, kept packed or whole alike.
TEST_F(Selection, ATypeFilterAgreesWithAFilterThatReadsTheGroups)
{
    // Thirty-six entities, three per pass, with layers rotated over four names so each type lands
    // on every layer; for k = 0 the line goes on "Shown", the point on "Off" and the text on
    // "Frozen".
    std::vector<long> made;
    for (int k = 0; k < 12; ++k) {
        const char* layers[] = {"Shown", "Off", "Frozen", "0"};
        made.push_back(line(layers[k % 4], k, 0, k + 1, 0));
        made.push_back(point(layers[(k + 1) % 4], k, 5));
        made.push_back(text(layers[(k + 2) % 4], k, 9, 1.0, 0.0, "T"));
    }
    ads_point a = {0, 0, 0}, b = {3, 4, 0};
    // With no group 8 this point stands on layer 0, so toggling layer 0 below must hide it too.
    ASSERT_EQ(make(acutBuildList(RTDXF0, "POINT", 10, a, 0)), RTNORM);  // on no layer named
    // An old-style polyline whose vertices and end marker "ALL" must not return one by one.
    ASSERT_EQ(make(acutBuildList(RTDXF0, "POLYLINE", 8, "Shown", 66, 1, 70, 0, 0)), RTNORM);
    ASSERT_EQ(make(acutBuildList(RTDXF0, "VERTEX", 8, "Shown", 10, a, 0)), RTNORM);
    ASSERT_EQ(make(acutBuildList(RTDXF0, "VERTEX", 8, "Shown", 10, b, 0)), RTNORM);
    ASSERT_EQ(make(acutBuildList(RTDXF0, "SEQEND", 8, "Shown", 0)), RTNORM);
    // The point made between BLOCK and ENDBLK belongs to the block MARK, not to model space.
    ASSERT_EQ(make(acutBuildList(RTDXF0, "BLOCK", 2, "MARK", 70, 0, 10, a, 0)), RTNORM);
    ASSERT_EQ(make(acutBuildList(RTDXF0, "POINT", 8, "Shown", 10, b, 0)), RTNORM);
    ASSERT_EQ(make(acutBuildList(RTDXF0, "ENDBLK", 0)), RTNORM);
    // As a drawing file brings them: a block's own entity and a polyline's vertex, kept packed.
    host::Drawing& d = drawing();
    ads_name block;
    ASSERT_EQ(acdbTblObjName("BLOCK", "MARK", block), RTNORM);
    // Added straight through the drawing with the block as owner, bypassing make().
    d.add({.type = "LINE",
           .groups = {host::Group::of_text(8, "Shown"), host::Group::of_point(10, {1, 1, 0}),
                      host::Group::of_point(11, {2, 2, 0})}},
          block[0]);
    // A vertex added with a parent, standing for one that comes packed from a file.
    d.add({.type = "VERTEX",
           .groups = {host::Group::of_text(8, "Shown"), host::Group::of_point(10, {5, 5, 0})},
           .parent = made.back()});
    // Erases indices 0, 5, 10 and so on.
    for (size_t k = 0; k < made.size(); k += 5) {
        ads_name e = {made[k], 0};
        ASSERT_EQ(acdbEntDel(e), RTNORM);
    }
    // Indices 1, 4, 7 and so on move to the whole form, so both storage forms meet every filter;
    // some of them, such as 10, are erased as well.
    for (size_t k = 1; k < made.size(); k += 3) d.store.whole(made[k]);  // some kept whole
    ads_name off, frozen;
    ASSERT_EQ(acdbTblObjName("LAYER", "Off", off), RTNORM);
    ASSERT_EQ(acdbTblObjName("LAYER", "Frozen", frozen), RTNORM);
    // "Off" is turned off by a negative colour and "Frozen" is frozen by flag 1 of group 70.
    ASSERT_EQ(modify(acutBuildList(-1, off, 62, -7, 0)), RTNORM);
    ASSERT_EQ(modify(acutBuildList(-1, frozen, 70, 1, 0)), RTNORM);

    // Filters of a list, a single type, a plain star and a negation all take the types-only path.
    for (const char* types : {"LINE,POINT,VERTEX,SEQEND", "POINT", "*", "~TEXT"}) {
        // Layer 0 is shown in one pass and turned off in the next, since entities naming no layer
        // count as being on it.
        for (const char* layer_zero : {"shown", "off"}) {
            ads_name zero;
            ASSERT_EQ(acdbTblObjName("LAYER", "0", zero), RTNORM);
            ASSERT_EQ(modify(acutBuildList(-1, zero, 62, std::string(layer_zero) == "off" ? -7 : 7, 0)),
                      RTNORM);
            // Queues "ALL" and then the empty answer that ends the prompt; each selection uses up
            // its own answers, so they are queued again before the second one.
            answers("ALL\n\n");
            const std::vector<long> by_type =
                select(nullptr, nullptr, nullptr, acutBuildList(RTDXF0, types, 0));
            answers("ALL\n\n");
            const std::vector<long> by_groups =
                select(nullptr, nullptr, nullptr,
                       acutBuildList(RTDXF0, types, -4, "<NOT", 8, "NO_SUCH_LAYER", -4, "NOT>", 0));
            EXPECT_EQ(by_type, by_groups) << types << ", layer 0 " << layer_zero;
            // Guards against both lists being empty and so trivially equal.
            EXPECT_FALSE(by_type.empty()) << types;
            const std::vector<long> x = select("X", nullptr, nullptr, acutBuildList(RTDXF0, types, 0));
            const std::vector<long> x_by_groups =
                select("X", nullptr, nullptr,
                       acutBuildList(RTDXF0, types, -4, "<NOT", 8, "NO_SUCH_LAYER", -4, "NOT>", 0));
            EXPECT_EQ(x, x_by_groups) << types << ", layer 0 " << layer_zero;
            // "X" also takes entities on the off and frozen layers, so it must return strictly
            // more than "ALL".
            EXPECT_GT(x.size(), by_type.size()) << types;  // "X" sees the hidden layers too
        }
    }
}

TEST_F(Selection, WindowCrossingAndFenceAreExact)
{
    const long ln = line("0", 0, 0, 10, 0);
    const long ci = circle("0", 50, 50, 5);
    const long tx = text("0", 100, 100, 2.0, 0.0, "AB");     // box (100,100)-(103.2,102)
    const long tr = text("0", 200, 0, 2.0, M_PI / 2, "AB");  // box (198,0)-(200,3.2)
    ads_point v[4] = {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}};
    ASSERT_EQ(
        make(acutBuildList(RTDXF0, "LWPOLYLINE", 90, 4, 70, 1, 10, v[0], 10, v[1], 10, v[2], 10, v[3], 0)),
        RTNORM);
    const long closed = last();
    ASSERT_EQ(
        make(acutBuildList(RTDXF0, "LWPOLYLINE", 90, 4, 70, 0, 10, v[0], 10, v[1], 10, v[2], 10, v[3], 0)),
        RTNORM);
    const long open = last();
    ads_point f1 = {300, 0, 0}, f2 = {310, 0, 0}, f3 = {305, 8, 0};
    // Corner 13 repeats corner 12, which makes the face a triangle.
    ASSERT_EQ(make(acutBuildList(RTDXF0, "3DFACE", 10, f1, 11, f2, 12, f3, 13, f3, 0)), RTNORM);
    const long face = last();

    struct Box {
        const char* what;
        const char* mode;
        ads_point a, b;
        std::vector<long> expected;
    };
    // The cases probe exact bounds: a window ending at x = 10 holds the line's end, while one
    // ending at 9.999 does not. A circle of radius 5 about (50,50) spans 45 to 55, so a window
    // starting at 45.001 cuts it. A crossing box that lies wholly inside the circle or inside the
    // square picks nothing, so those two are judged by their outlines, whereas a box inside a
    // text's box picks the text.
    const Box boxes[] = {
        {"line on the window's edge", "W", {-1, -1, 0}, {10, 1, 0}, {ln}},
        {"line just out of the window", "W", {-1, -1, 0}, {9.999, 1, 0}, {}},
        {"crossing its end", "C", {9.999, -1, 0}, {19.9, 1, 0}, {ln}},
        {"crossing short of its end", "C", {10.001, -1, 0}, {19.9, 1, 0}, {}},
        {"zero-width crossing", "C", {5, -1, 0}, {5, 1, 0}, {ln}},
        {"zero-height crossing", "C", {5, 0, 0}, {6, 0, 0}, {ln}},
        {"circle in a window", "W", {45, 45, 0}, {55, 55, 0}, {ci}},
        {"circle larger than the window", "W", {45.001, 45, 0}, {55, 55, 0}, {}},
        {"window inside the circle", "C", {49, 49, 0}, {51, 51, 0}, {}},
        {"window on the circle", "C", {54, 49, 0}, {56, 51, 0}, {ci}},
        {"window inside a text box", "C", {101, 101, 0}, {101.5, 101.5, 0}, {tx}},
        {"text box in a window", "W", {99.9, 99.9, 0}, {103.3, 102.1, 0}, {tx}},
        {"text box wider than the window", "W", {99.9, 99.9, 0}, {103.1, 102.1, 0}, {}},
        {"turned text", "W", {197.9, -0.1, 0}, {200.1, 3.3, 0}, {tr}},
        {"turned text cut", "W", {198.5, -0.1, 0}, {200.1, 3.3, 0}, {}},
        {"inside the square", "C", {24, 4, 0}, {26, 6, 0}, {}},
        {"face corner", "C", {304, 7, 0}, {306, 9, 0}, {face}},
        {"everything", "W", {-1000, -1000, 0}, {1000, 1000, 0}, {ln, ci, tx, tr, closed, open, face}},
    };
    // In these modes the two corners are passed as p1 and p2.
    for (const Box& b : boxes) EXPECT_EQ(select(b.mode, b.a, b.b, nullptr), b.expected) << b.what;

    struct Fence {
        const char* what;
        std::vector<host::Point3> points;
        std::vector<long> expected;
    };
    // "the closing edge only" crosses x = 20 between (20,10) and (20,0), an edge that only the
    // closed polyline has; "bent fence" turns down x = 25 and so cuts the top and bottom edges of
    // both squares.
    const Fence fences[] = {
        {"across the line", {{0, 5, 0}, {5, -5, 0}}, {ln}},
        {"past the line's end", {{11, 5, 0}, {11, -5, 0}}, {}},
        {"the closing edge only", {{19, 5, 0}, {20.5, 5, 0}}, {closed}},
        {"through the circle's hole", {{48, 50, 0}, {52, 50, 0}}, {}},
        {"into the circle", {{48, 50, 0}, {56, 50, 0}}, {ci}},
        {"bent fence", {{-5, 20, 0}, {25, 20, 0}, {25, -5, 0}}, {closed, open}},
    };
    for (const Fence& f : fences) {
        resbuf* list = nullptr;
        // Walking the points backwards and prepending each node leaves the list in the fence's own
        // order.
        for (auto it = f.points.rbegin(); it != f.points.rend(); ++it) {
            ads_point p = {it->x, it->y, it->z};
            resbuf* node = acutBuildList(RT3DPOINT, p, 0);
            node->rbnext = list;
            list = node;
        }
        EXPECT_EQ(select("F", list, nullptr, nullptr), f.expected) << f.what;
        // The helper frees only the filter, so the point list is released here.
        acutRelRb(list);
    }
}

TEST_F(Selection, OldStylePolylinesAndHatchesAreSelectedByTheirOutlines)
{
    ads_point v1 = {0, 0, 5}, v2 = {10, 0, 6}, v3 = {10, 10, 7};
    // The vertices stand at heights 5, 6 and 7, while the box below is drawn flat.
    ASSERT_EQ(make(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 8, 0)), RTNORM);
    for (ads_real* v : {v1, v2, v3})
        ASSERT_EQ(make(acutBuildList(RTDXF0, "VERTEX", 10, v, 70, 32, 0)), RTNORM);
    ASSERT_EQ(make(acutBuildList(RTDXF0, "SEQEND", 0)), RTNORM);
    const long poly = last();

    // A solid hatch with one polyline path: the square (50,0)-(60,10).
    ads_point o = {0, 0, 0}, z = {0, 0, 1}, h1 = {50, 0, 0}, h2 = {60, 0, 0}, h3 = {60, 10, 0},
              h4 = {50, 10, 0};
    // A solid hatch with a single closed four-vertex path, the square (50,0)-(60,10).
    ASSERT_EQ(make(acutBuildList(RTDXF0, "HATCH", 100, "AcDbEntity", 100, "AcDbHatch", 10, o, 210, z, 2,
                                 "SOLID", 70, 1, 71, 0, 91, 1, 92, 2, 72, 0, 73, 1, 93, 4, 10, h1, 10, h2, 10,
                                 h3, 10, h4, 97, 0, 75, 0, 76, 1, 98, 1, 10, h1, 0)),
              RTNORM);
    const long hatch = last();

    ads_point a = {9, 9, 0}, b = {11, 11, 0};
    // The box round (10,10) meets the segment from (10,0) to (10,10), so the polyline is found
    // through its vertices' outline.
    EXPECT_EQ(select("C", a, b, nullptr), (std::vector<long>{poly}));
    ads_point c = {55, 5, 0}, d = {56, 6, 0};
    // A box inside the fill picks the solid hatch, unlike the square polyline above, which was
    // judged by its outline.
    EXPECT_EQ(select("C", c, d, nullptr), (std::vector<long>{hatch}));  // inside the solid fill
    ads_point e = {49, -1, 0}, f = {61, 11, 0};
    EXPECT_EQ(select("W", e, f, nullptr), (std::vector<long>{hatch}));
    // Vertices are never returned on their own, even by "X".
    EXPECT_EQ(select("X", nullptr, nullptr, acutBuildList(RTDXF0, "VERTEX", 0)), std::vector<long>{});
}

TEST_F(Selection, LwpolylineArcsAreFollowed)
{
    // A donut's outline: two vertices with bulge 1, the circle of radius 1 about (100, 100).
    ads_point a = {99, 100, 0}, b = {101, 100, 0};
    // Bulge 1 makes each segment a half circle; the chord from (99,100) to (101,100) has length 2,
    // which gives radius 1 about (100,100).
    ASSERT_EQ(
        make(acutBuildList(RTDXF0, "LWPOLYLINE", 90, 2, 70, 1, 43, 0.5, 10, a, 42, 1.0, 10, b, 42, 1.0, 0)),
        RTNORM);
    const long donut = last();
    ads_point top1 = {99.9, 100.9, 0}, top2 = {100.1, 101.1, 0};
    EXPECT_EQ(select("C", top1, top2, nullptr), std::vector<long>{donut});  // the top of the circle
    ads_point flat1 = {98.9, 99.5, 0}, flat2 = {101.1, 100.5, 0};
    // The box spans y 99.5 to 100.5, holding both vertices, but the arcs reach y 99 and 101.
    EXPECT_EQ(select("W", flat1, flat2, nullptr), std::vector<long>{});  // holds the vertices, not the arcs
    ads_point all1 = {98.99, 98.99, 0}, all2 = {101.01, 101.01, 0};
    EXPECT_EQ(select("W", all1, all2, nullptr), std::vector<long>{donut});
    // The lower arc runs through (100, 99): positive bulges turn counter-clockwise.
    EXPECT_EQ(host::entity_at_point(drawing(), {100, 99.001, 0}, 0.01), donut);
    EXPECT_EQ(host::entity_at_point(drawing(), {100, 100, 0}, 0.01), 0);
}

TEST_F(Selection, SetsAreLimitedAndFreedNamesAreRefused)
{
    const long a = line("0", 0, 0, 1, 0);
    const long b = line("0", 0, 1, 1, 1);
    std::vector<std::array<long, 2>> sets;
    ads_name ea = {a, 0};
    // Fills the registry from however many sets are already open up to kMaxSelectionSets.
    for (size_t i = host::selection_sets_open(); i < host::kMaxSelectionSets; ++i) {
        ads_name ss;
        ASSERT_EQ(acedSSAdd(ea, nullptr, ss), RTNORM);
        sets.push_back({ss[0], ss[1]});
    }
    ads_name one_too_many;
    // One more set is refused, and a message names the reason on the command line.
    EXPECT_EQ(acedSSAdd(ea, nullptr, one_too_many), RTERROR);
    EXPECT_NE(session().transcript().text().find("Too many selection sets"), std::string::npos);
    ads_name x;
    // While the registry is full even an "X" selection is refused.
    EXPECT_EQ(acedSSGet("X", nullptr, nullptr, nullptr, x), RTERROR);

    for (auto& s : sets) {
        ads_name ss = {s[0], s[1]};
        EXPECT_EQ(acedSSFree(ss), RTNORM);
    }
    // Once a name has been freed, both freeing it again and asking for its length are refused.
    ads_name first = {sets[0][0], sets[0][1]};
    long length = -1;
    EXPECT_EQ(acedSSFree(first), RTERROR);
    EXPECT_EQ(acedSSLength(first, &length), RTERROR);
    // A name that was never issued is refused in the same way.
    ads_name never = {123456789, 0};
    EXPECT_EQ(acedSSFree(never), RTERROR);

    // Adding to a set, removing from it.
    ads_name ss, same;
    // A null entity creates a new, empty set.
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
    ads_name eb = {b, 0};
    // Adding to an existing set returns that set's own name in `same`.
    ASSERT_EQ(acedSSAdd(eb, ss, same), RTNORM);
    ASSERT_EQ(acedSSAdd(ea, ss, same), RTNORM);
    // Adding a member twice does not grow the set, so its length stays 2.
    ASSERT_EQ(acedSSAdd(eb, ss, same), RTNORM);  // already there
    EXPECT_TRUE(ads_name_equal(ss, same));
    ASSERT_EQ(acedSSLength(ss, &length), RTNORM);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(acedSSDel(eb, ss), RTNORM);
    // Deleting a member that is no longer there gives RTERROR.
    EXPECT_EQ(acedSSDel(eb, ss), RTERROR);
    ads_name item;
    ASSERT_EQ(acedSSName(ss, 0, item), RTNORM);
    EXPECT_EQ(item[0], a);
    EXPECT_EQ(acedSSFree(ss), RTNORM);
}

TEST_F(Selection, UserSelectionThroughTheInput)
{
    const long a = line("0", 0, 0, 10, 0);
    const long b = line("0", 0, 5, 10, 5);
    const long c = circle("0", 30, 30, 2);
    const long hidden = line("Off", 0, 2, 10, 2);
    ads_name layer;
    ASSERT_EQ(acdbTblObjName("LAYER", "Off", layer), RTNORM);
    ASSERT_EQ(modify(acutBuildList(-1, layer, 62, -7, 0)), RTNORM);

    // A pick on a, a pick that misses, a pick on the hidden line, a crossing
    // window over b and the hidden line, then the end.
    answers("5,0\n70,70\n5,2\nC\n-1,4\n11,6\nW\n27,27\n33,33\n\n");
    // The miss adds nothing, and the pick and the crossing box both skip the line on the off
    // layer; the final window round (30,30) adds c.
    EXPECT_EQ(select(nullptr, nullptr, nullptr, nullptr), (std::vector<long>{a, b, c}));
    EXPECT_NE(session().transcript().text().find("Select objects: "), std::string::npos);
    (void)hidden;

    // "P" gives the previous selection again, filtered.
    answers("P\n\n");
    EXPECT_EQ(select(nullptr, nullptr, nullptr, acutBuildList(RTDXF0, "LINE", 0)), (std::vector<long>{a, b}));
    // Mode "P" returns the most recent set, which is now the filtered one from just before.
    EXPECT_EQ(select("P", nullptr, nullptr, nullptr), (std::vector<long>{a, b}));

    // A filter keeps out what it does not match; a fence; "L" the last entity.
    answers("F\n5,-1\n5,6\n\nL\n\n");
    // The fence at x = 5 cuts a and b; the LINE filter keeps out anything else that "L" or the
    // fence bring in.
    EXPECT_EQ(select(nullptr, nullptr, nullptr, acutBuildList(RTDXF0, "LINE", 0)), (std::vector<long>{a, b}));

    // Esc cancels: no set.
    answers("5,0\n^C\n");
    int status = 0;
    // Esc cancels the whole prompt even after a successful pick: RTCAN, and no set stays open.
    EXPECT_TRUE(select(nullptr, nullptr, nullptr, nullptr, &status).empty());
    EXPECT_EQ(status, RTCAN);

    // Nothing chosen: RTERROR and no set.
    answers("\n");
    EXPECT_TRUE(select(nullptr, nullptr, nullptr, nullptr, &status).empty());
    EXPECT_EQ(status, RTERROR);

    // A single selection takes one answer.
    answers("30,32\n5,0\n");
    // ":S" ends after one answer: (30,32) lies on the circle of radius 2 about (30,30), and "5,0"
    // is left unread.
    EXPECT_EQ(select(":S", nullptr, nullptr, nullptr), (std::vector<long>{c}));
}

TEST_F(Selection, EntSelPicksTheNearestEntityWithinThePickBox)
{
    const long a = line("0", 0, 0, 10, 0);
    const long b = line("0", 0, 0.2, 10, 0.2);
    ads_name e;
    ads_point p;
    // The answers are a near pick, a miss, an empty answer and Esc, one for each call below.
    answers("5,0.15\n500,500\n\n^C\n");
    ASSERT_EQ(acedEntSel("\nSelect line: ", e, p), RTNORM);
    // (5,0.15) lies 0.15 from a but only 0.05 from b, so the nearer line, b, wins.
    EXPECT_EQ(e[0], b);
    // The pick point is returned just as it was typed.
    EXPECT_DOUBLE_EQ(p[0], 5.0);
    EXPECT_DOUBLE_EQ(p[1], 0.15);
    EXPECT_EQ(acedEntSel("\nSelect line: ", e, p), RTERROR);  // a miss
    EXPECT_EQ(acedEntSel("\nSelect line: ", e, p), RTERROR);  // an empty answer
    EXPECT_EQ(acedEntSel("\nSelect line: ", e, p), RTCAN);
    // With tolerance 0.05, (5,0.01) is 0.01 from a, while (5,1) is 0.8 from b and so finds
    // nothing.
    EXPECT_EQ(host::entity_at_point(drawing(), {5, 0.01, 0}, 0.05), a);
    EXPECT_EQ(host::entity_at_point(drawing(), {5, 1, 0}, 0.05), 0);
}

TEST_F(Selection, EntSelTakesTheKeywordsOfAPendingInitGetAndUsesItUp)
{
    const long a = line("0", 0, 0, 10, 0);
    ads_name e;
    ads_point p;
    char word[133] = "";
    answers("u\n5,0\n\n");
    acedInitGet(0, "Exit Undo");
    // The answer "u" is matched against the pending keywords and returns RTKWORD; acedGetInput
    // then yields the full keyword.
    ASSERT_EQ(acedEntSel("\nSelect line or [Exit/Undo]: ", e, p), RTKWORD);
    ASSERT_EQ(acedGetInput(word), RTNORM);
    EXPECT_STREQ(word, "Undo");
    // A pick uses up the acedInitGet before it: the empty answer after it is
    // no longer refused by flag 1.
    acedInitGet(RSG_NONULL, "Exit");
    ASSERT_EQ(acedEntSel("\nSelect line: ", e, p), RTNORM);
    EXPECT_EQ(e[0], a);
    ads_real r = 0;
    // The pick consumed the pending acedInitGet, so the following empty answer gives RTNONE
    // instead of being refused.
    EXPECT_EQ(acedGetReal("\nValue: ", &r), RTNONE);
}

}  // namespace
