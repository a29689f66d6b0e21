// One rule for every size and decimals value, through the host as a user meets
// it: each dialog tile that takes a text height, width factor, plot or block
// scale, circle radius or decimals refuses 0, a negative value and letters,
// keeps the value it had, says why and stays open; the drawing saved after a
// refused value holds no TEXT or CIRCLE of a size of 0 or less (read with
// ezdxf); the stones of b_make_circle_point replace a lot only when every side
// was drawn again between them.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ads.h"
#include "drawing_queries.h"
#include "entity_edit.h"
#include "entity_makers.h"
#include "kestrom_fixture.h"
#include "outside_readers.h"
#include "test_entities.h"
#include "xdata_pending.h"

namespace {

// A tile of a dialog: how the dialog is opened (the LISP call and the actions
// that enable the tile), its key, and whether it takes a size or decimals.
struct tile_case {
    const char* command;  // what opens the dialog, with its enabling actions
    const char* key;
    bool decimals;
};

const tile_case kTiles[] = {
    {"(b_find_area)\nset sec_tg 1", "t_mkpcscale", false},
    {"(b_find_area)\nset sec_tg 1", "t_txtwidth", false},
    {"(b_find_area)\nset sec_tg 1", "t_mkpctxth_a", false},
    {"(b_find_area)\nset sec_tg 1", "t_mkpctxth_b", false},
    {"(b_find_area)\nset sec_tg 1", "t_kpcdec_a", true},
    {"(b_find_area)\nset sec_tg 1", "t_kpcdec_b", true},
    {"(b_convert_area)", "t_cva_dec", true},
    {"(b_label_input_point)", "t_scale", false},
    {"(b_label_input_point)", "t_txth", false},
    {"(b_label_input_point)", "t_width", false},
    {"(b_label_input_point)", "t_decimal", true},
    {"(b_label_coord)", "scale_text", false},
    {"(b_label_coord)", "textheight_text", false},
    {"(b_label_coord)", "textwidth_text", false},
    {"(b_label_coord)", "decimal_text", true},
    {"(b_grid_auto_label)", "scale_text", false},
    {"(b_grid_auto_label)", "textheight_dist_text", false},
    {"(b_grid_auto_label)", "textwidth_dist_text", false},
    {"(b_grid_auto_label)", "decimal_text", true},
    {"(b_grid_auto_label)", "block_arrow_scale_text", false},
    {"(b_grid_auto_label)", "textheight_head_text", false},
    {"(b_grid_auto_label)", "textwidth_head_text", false},
    {"(b_grid_auto_label)", "circle_radius_text", false},
    {"(b_import_xyz)\nset tg_code 1", "text_plot_scale", false},
    {"(b_import_xyz)\nset tg_code 1", "text_noid", false},
    {"(b_import_xyz)\nset tg_code 1", "text_level", false},
    {"(b_import_xyz)\nset tg_code 1", "text_code", false},
    {"(b_make_circle_point 1)", "t_radius", false},
    {"(b_make_circle_point 1)", "t_cir_scale", false},
    {"(b_input_point)\nset plot_level_tg 1", "t_scale", false},
    {"(b_input_point)\nset plot_level_tg 1", "t_txth", false},
    {"(b_input_point)\nset plot_level_tg 1", "t_width", false},
    {"(b_input_point)\nset plot_level_tg 1", "t_decimal", true},
    {"(b_selbgd \"Auto\")", "t_scale", false},
    {"(b_selbgd \"Auto\")", "t_txt_h", false},
    {"(b_selbgd \"Auto\")", "t_txtwidth", false},
    {"(b_selbgd \"Auto\")", "t_decimal", true},
};

// The value a tile shows in the listing of "show" after the given place.
std::string shown_value(const std::string& out, size_t from, const std::string& key)
{
    std::smatch found;
    const std::string rest = out.substr(from);
    const std::regex line("\n *" + key + ": edit_box[^\n]*value \"([^\"]*)\"");
    return std::regex_search(rest, found, line) ? found[1].str() : "(no tile " + key + ")";
}

class ValueRules : public KestromFixture {
protected:
    // The tests here name the drawing they ask, as queries::live does.
    using KestromFixture::live;
    static std::vector<const host::Entity*> live(const host::Drawing& of, const std::string& type)
    {
        return queries::live(of, type);
    }

    void line(double x1, double y1, double x2, double y2, const char* layer = "LOT")
    {
        ads_point a = {x1, y1, 0}, b = {x2, y2, 0};
        resbuf* list = acutBuildList(RTDXF0, "LINE", 8, layer, 10, a, 11, b, 0);
        ASSERT_EQ(acdbEntMake(list), RTNORM);
        acutRelRb(list);
    }

    void square_lot(double x, double y, double side)
    {
        line(x, y, x + side, y);
        line(x + side, y, x + side, y + side);
        line(x + side, y + side, x, y + side);
        line(x, y + side, x, y);
    }

    // Saves the drawing and reads it with ezdxf: every TEXT's height and width
    // factor and every CIRCLE's radius, one "TEXT h w text" or "CIRCLE r" line
    // each.
    std::string saved_sizes(const std::string& name)
    {
        const std::string file = home() + "/" + name + ".dxf";
        run("SAVEAS " + file + "\n");
        std::string output;
        const std::string script =
            "import sys, ezdxf\n"
            "doc = ezdxf.readfile(sys.argv[1])\n"
            "for e in doc.modelspace():\n"
            "    if e.dxftype() == 'TEXT':\n"
            "        print('TEXT', repr(e.dxf.height), repr(e.dxf.get('width', 1.0)), e.dxf.text)\n"
            "    elif e.dxftype() == 'CIRCLE':\n"
            "        print('CIRCLE', repr(e.dxf.radius))\n";
        EXPECT_EQ(outside::run_ezdxf_script(script, {file}, output), 0) << output;
        return output;
    }

    // No TEXT or CIRCLE of the saved drawing has a size of 0 or less; the
    // number of TEXTs and CIRCLEs read.
    size_t expect_all_sizes_above_zero(const std::string& name)
    {
        const std::string sizes = saved_sizes(name);
        std::istringstream lines(sizes);
        size_t count = 0;
        for (std::string l; std::getline(lines, l);) {
            std::istringstream fields(l);
            std::string kind;
            double a = 0, b = 1;
            fields >> kind >> a;
            if (kind == "TEXT") fields >> b;
            if (kind != "TEXT" && kind != "CIRCLE") continue;
            ++count;
            EXPECT_GT(a, 0) << name << ": " << l;
            EXPECT_GT(b, 0) << name << ": " << l;
        }
        return count;
    }
};

// Every tile that takes a size or decimals refuses 0 (sizes), a negative value,
// -0.0 and letters (and decimals above 10): the tile shows the value it had,
// the dialog says why in its error tile, and the dialog stays open for the
// next action.
TEST_F(ValueRules, EveryDialogTileForASizeOrDecimalsRefusesBadValues)
{
    const std::vector<std::string> bad_sizes = {"0", "-1", "-0.0", "abc"};
    const std::vector<std::string> bad_decimals = {"-1", "11", "2.5", "abc"};
    for (const tile_case& c : kTiles) {
        SCOPED_TRACE(std::string(c.command) + " " + c.key);
        run("NEW\n");
        const std::vector<std::string>& bad = c.decimals ? bad_decimals : bad_sizes;
        std::string script = std::string(c.command) + "\nshow\n";
        for (const std::string& value : bad) script += "set " + std::string(c.key) + " " + value + "\nshow\n";
        script += "cancel\n";
        const std::string out = run(script);
        const std::string before = shown_value(out, 0, c.key);
        ASSERT_EQ(before.find("(no tile"), std::string::npos) << out;
        const std::string why =
            c.decimals ? "The decimals must be 0 to 10." : "The value must be more than 0.";
        size_t at = out.find("show\n");
        for (const std::string& value : bad) {
            SCOPED_TRACE("typed " + value);
            at = out.find("set " + std::string(c.key) + " " + value, at);
            ASSERT_NE(at, std::string::npos) << out;
            // The value it had, perhaps shown with other decimals.
            EXPECT_DOUBLE_EQ(std::stod(shown_value(out, at, c.key)), std::stod(before)) << out;
            const std::string said = value == "abc" ? "\"abc\" is no number. " + why : why;
            const size_t error = out.find("error: text, value \"" + said + "\"", at);
            EXPECT_NE(error, std::string::npos) << out;
        }
        EXPECT_NE(out.find("cancel"), std::string::npos);
        EXPECT_EQ(out.find("no tile"), std::string::npos) << out;
        EXPECT_EQ(out.find("is disabled"), std::string::npos) << out;
    }
}

// After refused values the dialog's OK goes on with the values it kept: the
// drawing saved holds texts and circles of sizes above 0 only, and the area
// text converted with refused decimals keeps the lot's area.
TEST_F(ValueRules, ADrawingAfterRefusedValuesHoldsNoTextOrCircleOfNoSize)
{
    for (const bool survey : {false, true}) {
        SCOPED_TRACE(survey ? "survey angles" : "default angles");
        run("NEW\n");
        if (survey) run("(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n");
        square_lot(0, 0, 40);
        // The lot-area dialog: text height -2, width factor 0, plot scale 0, decimals -1.
        run("(b_find_area)\nset sec_tg 1\nset t_mkpctxth_a -2\nset t_txtwidth 0\nset t_mkpcscale 0\n"
            "set t_kpcdec_a -1\nset t_mkpctxth_b -0.0\nok\n20,20\n\nX\n");
        // Level and coordinate labels with heights of -1 and -0.0 and a width factor of 0.
        ads_point p = {50, 60, 12.345};
        resbuf* point = acutBuildList(RTDXF0, "POINT", 8, "0", 10, p, 0);
        ASSERT_EQ(acdbEntMake(point), RTNORM);
        acutRelRb(point);
        run("(b_label_input_point)\nset t_txth -1\nset t_txth -0.0\nset t_width 0\nok\nALL\n\n\n");
        run("(b_label_coord)\nset textheight_text -1\nset textwidth_text 0\nset scale_text -0.0\nok\n"
            "70,80\nX\n");
        // Stones with a radius of -1 and a scale of 0 refused.
        square_lot(100, 0, 20);
        run("(b_make_circle_point 1)\nset t_radius -1\nset t_cir_scale 0\nset del_tg 0\nok\nALL\n\n");
        const std::string name = survey ? "survey" : "default";
        const size_t drawn = expect_all_sizes_above_zero(name);
        EXPECT_GE(drawn, 2u + 2u + 2u + 1u) << "area, level and coordinate texts and a stone";
        // The area texts carry the decimals kept (1 for m2, 3 for acres).
        const std::string sizes = saved_sizes(name + "_again");
        EXPECT_NE(sizes.find("1600.0m%%178"), std::string::npos) << sizes;
        EXPECT_NE(sizes.find("0.395Ac"), std::string::npos) << sizes;  // 1600 / 4046.85642 = 0.3954
    }
}

// b_convert_area with decimals of -3 would have made "1Ha" of "12345m%%178":
// the decimals are refused and the lot's area stays in the drawing, converted
// with the decimals kept.
TEST_F(ValueRules, ConvertingAnAreaWithRefusedDecimalsKeepsTheArea)
{
    ads_point at = {0, 0, 0};
    resbuf* text = acutBuildList(RTDXF0, "TEXT", 8, "Area", 10, at, 40, 2.0, 1, "12345m%%178", 0);
    ASSERT_EQ(acdbEntMake(text), RTNORM);
    acutRelRb(text);
    const std::string out = run("(b_convert_area)\nselect s_to 3\nset t_cva_dec -3\nshow\nok\nall\n\n");
    EXPECT_NE(out.find("The decimals must be 0 to 10."), std::string::npos) << out;
    const auto texts = live(drawing(), "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    // 12345 m2 = 1.2345 ha, at the 3 decimals kept.
    EXPECT_EQ(texts[0]->text(1), "1.235Ha") << out;
}

// With a refused radius or scale the stones are drawn with the values kept,
// each side of the lot runs exactly between its stones, and only then is the
// lot erased; a lot whose side is shorter than two stones stays.
TEST_F(ValueRules, ALotIsErasedOnlyWhenEachSideWasRedrawnBetweenItsStones)
{
    square_lot(0, 0, 10);
    // A lot of sides 1.0 long: two stones of radius 0.7 overlap on each side.
    square_lot(20, 0, 1);
    const std::string out = run("(b_make_circle_point 1)\nset t_radius -1\nset t_cir_scale 0\nok\nALL\n\n");
    const double r = 0.7;
    const auto lines = live(drawing(), "LINE");
    size_t between = 0, originals = 0;
    for (const host::Entity* e : lines) {
        const auto a = e->point(10), b = e->point(11);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (e->text(8) == "LOT") {
            ++originals;
            EXPECT_GE(a.x, 20 - 1e-9) << "only the small lot's sides stay";
        } else if (std::fabs(length - (10 - 2 * r)) < 1e-9) {
            ++between;
        }
    }
    EXPECT_EQ(between, 4u) << out;
    EXPECT_EQ(originals, 4u) << out;
    EXPECT_NE(out.find("4 side(s) could not be redrawn between the circles: their objects are kept."),
              std::string::npos)
        << out;
    const auto circles = live(drawing(), "CIRCLE");
    ASSERT_EQ(circles.size(), 8u);
    for (const host::Entity* c : circles) EXPECT_DOUBLE_EQ(c->real(40), r);
}

// A saved drawing holds every number as one that the DXF readers take back: a
// LINE ending at 1e308,1e308 (its length overflows a double) labelled by
// b_selbgd and given stones and points by b_make_circle_point leaves no group
// of infinity or not-a-number in the file SAVEAS writes. Every real and
// coordinate group of the file is a finite number (read line by line), and
// ezdxf reads every entity with finite coordinates; the labels, stones and
// points of the lot's finite sides are all there, at the places worked by
// hand (as in the label and stone tests), and the refusals are said.
TEST_F(ValueRules, CommandsOnALineEndingAt1e308SaveNoInfinity)
{
    // The groups of a DXF file whose values are reals or coordinates: each
    // must read as a finite number. Then every entity of model space as ezdxf
    // reads it: its kind, layer and coordinates (a kind whose coordinates are
    // not finite is said as such).
    const std::string script =
        "import sys, math, ezdxf\n"
        "real_codes = set(range(10, 60)) | set(range(110, 150)) | set(range(210, 240)) | "
        "set(range(460, 470)) | set(range(1010, 1060))\n"
        "lines = open(sys.argv[1], encoding='cp1252').read().split('\\n')\n"
        "for k in range(0, len(lines) - 1, 2):\n"
        "    code = int(lines[k])\n"
        "    if code in real_codes and not math.isfinite(float(lines[k + 1])):\n"
        "        print('NOT FINITE group', code, 'line', k + 2, repr(lines[k + 1].strip()))\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "def numbers(e):\n"
        "    out = []\n"
        "    for key, value in e.dxfattribs().items():\n"
        "        if isinstance(value, float): out.append(value)\n"
        "        elif isinstance(value, tuple) or hasattr(value, 'x'): out.extend(float(v) for v in value)\n"
        "    if e.dxftype() == 'LWPOLYLINE':\n"
        "        for v in e.get_points('xyseb'): out.extend(v)\n"
        "    return out\n"
        "for e in doc.modelspace():\n"
        "    if not all(math.isfinite(v) for v in numbers(e)):\n"
        "        print('NOT FINITE', e.dxftype(), e.dxf.layer)\n"
        "    t = e.dxftype()\n"
        "    if t == 'TEXT':\n"
        "        at = e.dxf.align_point if e.dxf.hasattr('align_point') else e.dxf.insert\n"
        "        print('TEXT', e.dxf.layer, '%.3f %.3f' % (at.x, at.y), e.dxf.text)\n"
        "    elif t == 'CIRCLE':\n"
        "        print('CIRCLE', e.dxf.layer, '%.3f %.3f %.3f' % (e.dxf.center.x, e.dxf.center.y, "
        "e.dxf.radius))\n"
        "    elif t == 'POINT':\n"
        "        print('POINT', e.dxf.layer, '%.3f %.3f' % (e.dxf.location.x, e.dxf.location.y))\n"
        "    elif t == 'LINE':\n"
        "        print('LINE', e.dxf.layer, '%.3f %.3f %.3f %.3f' % (e.dxf.start.x, e.dxf.start.y, "
        "e.dxf.end.x, "
        "e.dxf.end.y))\n";
    for (const bool survey : {false, true}) {
        SCOPED_TRACE(survey ? "survey angles" : "default angles");
        run("NEW\n");
        if (survey) run("(setvar \"ANGBASE\" (/ 3.14159265358979 2))\n(setvar \"ANGDIR\" 1)\n");
        line(0, 0, 30, 40);
        line(0, 0, 1e308, 1e308);
        square_lot(100, 0, 30);
        std::string said = run("(b_selbgd \"Auto\")\nok\nALL\n\n");
        said += run("(b_make_circle_point 1)\nset del_tg 0\nok\nALL\n\n");
        said += run("(b_make_circle_point 2)\nok\nALL\n\n");
        const std::string file = home() + (survey ? "/survey.dxf" : "/default.dxf");
        run("SAVEAS " + file + "\n");
        std::string read;
        ASSERT_EQ(outside::run_ezdxf_script(script, {file}, read), 0) << read;
        EXPECT_EQ(read.find("NOT FINITE"), std::string::npos) << read;
        // The bearing label of the long line lies halfway along it, past the
        // largest double; so does the far end of its side between the stones.
        for (const char* refusal :
             {"\nThe text \"45%%d00'00\" \" is not drawn: its place (inf,inf,0) is not a finite point.\n",
              "\nThe line is not drawn: its end (inf,inf,0) is not a finite point.\n"})
            EXPECT_NE(said.find(refusal), std::string::npos) << refusal << said;
        // The labels of the finite legs, 1.15 from their midpoints on the
        // side each bearing takes in the label tests: the line's, and the
        // lot's sides east (bearing 90, north of it), north (0, west), west
        // (270, south) and south (180, west).
        for (const char* label :
             {"TEXT Bgd 14.080 20.690 36%%d52'12\" 50.000", "TEXT Bgd 115.000 1.150 90%%d00'00\" 30.000",
              "TEXT Bgd 128.850 15.000 0%%d00'00\" 30.000", "TEXT Bgd 115.000 28.850 270%%d00'00\" 30.000",
              "TEXT Bgd 98.850 15.000 180%%d00'00\" 30.000"})
            EXPECT_NE(read.find(std::string(label) + "\n"), std::string::npos) << label << "\n" << read;
        // A stone (radius 0.7 at 1:1000) and a point at each finite corner,
        // and the sides between the stones: the line from 0.7 along it to
        // 0.7 before its end, each side of the lot likewise.
        for (const char* corner : {"0.000 0.000", "30.000 40.000", "100.000 0.000", "130.000 0.000",
                                   "130.000 30.000", "100.000 30.000"}) {
            EXPECT_NE(read.find(std::string("CIRCLE Lot-s ") + corner + " 0.700\n"), std::string::npos)
                << corner << "\n"
                << read;
            EXPECT_NE(read.find(std::string("POINT Points ") + corner + "\n"), std::string::npos)
                << corner << "\n"
                << read;
        }
        for (const char* side :
             {"0.420 0.560 29.580 39.440", "100.700 0.000 129.300 0.000", "130.000 0.700 130.000 29.300",
              "129.300 30.000 100.700 30.000", "100.000 29.300 100.000 0.700"})
            EXPECT_NE(read.find(std::string("LINE Lot-s ") + side + "\n"), std::string::npos) << side << "\n"
                                                                                              << read;
        // The user's own lines are all kept.
        EXPECT_EQ(queries::count(read, "LINE LOT "), 6u) << read;
    }
}

// Nor is a value that is not finite written: each maker refuses an infinity
// or not-a-number among its points and values, says which one of what, and
// draws nothing; the pending extended data of a refused text or point is
// dropped with it, and a value the editing of a drawn entity would write is
// refused the same way. The same makers with finite values draw.
TEST_F(ValueRules, TheEntityMakersRefuseValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const point3d_rec at{1, 2, 0}, far{inf, 5, 0}, lost{3, nan, 0};
    acdbRegApp("VALUES");
    struct maker_case {
        const char* what;
        std::function<int()> make;
        const char* said;  // the refusal, or null for a maker that draws
    } cases[] = {
        {"line end", [&] { return line_make(at, far, "L"); },
         "The line is not drawn: its end (inf,5,0) is not a finite point."},
        {"line start", [&] { return line_make(lost, at, "L"); },
         "The line is not drawn: its start (3,nan,0) is not a finite point."},
        {"circle centre", [&] { return circle_make(far, 1.0, "C"); },
         "The circle is not drawn: its centre (inf,5,0) is not a finite point."},
        {"circle radius", [&] { return circle_make(at, inf, "C"); },
         "The circle at 1.000,2.000 is not drawn: its radius (inf) is not a finite number."},
        {"arc end angle", [&] { return arc_make(at, 1.0, 0.0, nan, "C"); },
         "The arc is not drawn: its end angle (nan) is not a finite number."},
        {"point", [&] { return point_make(lost, "P"); },
         "The point is not drawn: its place (3,nan,0) is not a finite point."},
        {"point with extended data",
         [&] {
             xdata_pending_set_text("kept for no other");
             return point_make_xdata(far, "P", "VALUES");
         },
         "The point is not drawn: its place (inf,5,0) is not a finite point."},
        {"3D face",
         [&] {
             return face3d_make(at, {4, 5, 6}, {7, 8, -inf}, {}, "F");
         },
         "The 3D face is not drawn: its third corner (7,8,-inf) is not a finite point."},
        {"text place", [&] { return text_make(far, 2.0, 1.0, 90, "T", "Lot 7"); },
         "The text \"Lot 7\" is not drawn: its place (inf,5,0) is not a finite point."},
        {"text bearing", [&] { return text_make_justified(4, at, 2.0, 1.0, nan, "T", "Lot 8", 1); },
         "The text \"Lot 8\" is not drawn: its bearing (nan) is not a finite number."},
        {"text with extended data",
         [&] {
             xdata_pending_set_text("kept for no other");
             return text_make_xdata(lost, 2.0, 1.0, 90, "T", "Lot 9", "VALUES");
         },
         "The text \"Lot 9\" is not drawn: its place (3,nan,0) is not a finite point."},
        {"text by command", [&] { return text_make_on_layer(far, 2.0, 1.0, 90, "T", "Lot 10", 0); },
         "The text \"Lot 10\" is not drawn: its place (inf,5,0) is not a finite point."},
        {"text by command along no bearing", [&] { return text_make_cmd(at, 2.0, inf, "T", "Lot 11"); },
         "The text \"Lot 11\" is not drawn: its bearing (inf) is not a finite number."},
        {"texts of one list", [&] { return text_list_maker(2.0, 1.0, 90, "T").make(lost, "Lot 12"); },
         "The text \"Lot 12\" is not drawn: its place (3,nan,0) is not a finite point."},
        {"extended data of a text",
         [&] {
             xdata_pending_set_real(nan);
             return text_make_xdata(at, 2.0, 1.0, 90, "T", "Lot 13", "VALUES");
         },
         "The TEXT is not drawn: its group 1040 (nan) is not a finite number."},
        {"insert place", [&] { return insert_make("B", far, 0, 1000, "I"); },
         "The block \"B\" is not inserted: its place (inf,5,0) is not a finite point."},
        {"insert rotation", [&] { return insert_make("B", at, nan, 1000, "I"); },
         "The block \"B\" is not inserted: its rotation (nan) is not a finite number."},
        {"block from a file", [&] { return block_insert(home() + "/Stone.dwg", lost, 0, 1000, "I"); },
         "The block \"Stone\" is not inserted: its place (3,nan,0) is not a finite point."},
        {"donut", [&] { return donut_make(far, 1.0); },
         "The donut is not drawn: its centre (inf,5,0) is not a finite point."},
        {"polyline vertex", [&] { return polyline3d_make(1, lost, "P3D"); },
         "The polyline vertex is not drawn: its place (3,nan,0) is not a finite point."},
        {"LWPOLYLINE vertex",
         [&] {
             for (const point3d_rec& p : {at, point3d_rec{5, 5, 0}, far}) lwpoly_make(p, 1);
             return lwpoly_make({}, 2);
         },
         "The LWPOLYLINE is not drawn: its vertex 3 (inf,5,0) is not a finite point."},
        {"LWPOLYLINE elevation",
         [&] {
             lwpoly_chain().elevation = -inf;
             for (const point3d_rec& p : {at, point3d_rec{5, 5, 0}}) lwpoly_make(p, 1);
             const int rc = lwpoly_make({}, 2);
             lwpoly_chain().elevation = 0;
             return rc;
         },
         "The LWPOLYLINE is not drawn: its elevation (-inf) is not a finite number."},
        {"hatch edge",
         [&] {
             hatch_make(0, "H", {}, {}, 1, 0);
             hatch_make(1, "H", at, far, 0, 0);
             return hatch_make(2, "H", at, {}, 0, 0);
         },
         "The HATCH is not drawn: its group 11 (inf,5,0) is not a finite point."},
        {"line",
         [&] {
             return line_make(at, {4, 6, 0}, "L");
         },
         nullptr},
        {"text", [&] { return text_make(at, 2.0, 1.0, 90, "T", "Lot 14"); }, nullptr},
        {"LWPOLYLINE after a refused one",
         [&] {
             for (const point3d_rec& p : {at, point3d_rec{5, 5, 0}}) lwpoly_make(p, 1);
             return lwpoly_make({}, 2);
         },
         nullptr},
    };
    for (const maker_case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = drawing().model.size(), said_before = session().transcript().text().size();
        const int rc = c.make();
        const std::string said = session().transcript().text().substr(said_before);
        const bool made = c.said == nullptr;
        EXPECT_EQ(rc == RTNORM || rc == 1, made) << rc;
        EXPECT_EQ(drawing().model.size() > before, made);
        if (!made) {
            EXPECT_NE(said.find(std::string("\n") + c.said + "\n"), std::string::npos) << said;
        }
    }
    // The two lists drawn last hold what they were given; the extended data of
    // the refused point and texts went with them.
    const auto polylines = live(drawing(), "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->integer(90, 0), 2);
    const auto texts = live(drawing(), "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->xdata_of("VALUES"), nullptr);

    // A drawn entity is not changed to hold a value that is not finite.
    ads_name line;
    ASSERT_EQ(acdbEntLast(line), RTNORM);
    ent_mod_pending_rec& change = ent_mod_pending();
    change = ent_mod_pending_rec{};
    change.kind = 4;
    change.code = 11;
    change.point = far;
    const size_t said_before = session().transcript().text().size();
    EXPECT_EQ(ent_mod_apply(line), 0);
    EXPECT_EQ(change.fail_count, 1);
    EXPECT_NE(
        session().transcript().text().find(
            "\nThe entity is not changed: its group 11 (inf,5,0) is not a finite point.\n", said_before),
        std::string::npos);
}

// The entity makers are the last guard: no text of a height or width factor
// of 0 or less, no circle or arc of a radius of 0 or less and no insert of
// scale 0 is written, each with a message; a negative insert scale (a mirrored
// block) is made.
TEST_F(ValueRules, TheEntityMakersRefuseSizesOfZeroOrLess)
{
    const point3d_rec at{1, 2, 0};
    struct maker_case {
        const char* what;
        std::function<int()> make;
        bool made;
    } cases[] = {
        {"text height 0", [&] { return text_make(at, 0.0, 1.0, 90, "T", "A"); }, false},
        {"text height -1", [&] { return text_make_justified(4, at, -1.0, 1.0, 90, "T", "A", 1); }, false},
        {"text height -0.0", [&] { return text_list_maker(-0.0, 1.0, 90, "T").make(at, "A"); }, false},
        {"text width 0", [&] { return text_make_xdata(at, 1.0, 0.0, 90, "T", "A", "ACAD"); }, false},
        {"text by command of height -2", [&] { return text_make_on_layer(at, -2.0, 1.0, 90, "T", "A", 0); },
         false},
        {"circle radius 0", [&] { return circle_make(at, 0.0, "C"); }, false},
        {"circle radius -1", [&] { return circle_make(at, -1.0, "C"); }, false},
        {"arc radius 0", [&] { return arc_make(at, 0.0, 0, 1, "C"); }, false},
        {"insert of scale 0", [&] { return insert_make("B", at, 0, 0.0, "I"); }, false},
        {"text of height 2", [&] { return text_make(at, 2.0, 0.8, 90, "T", "A"); }, true},
        {"circle of radius 0.5", [&] { return circle_make(at, 0.5, "C"); }, true},
    };
    for (const maker_case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = drawing().model.size();
        const int rc = c.make();
        EXPECT_EQ(rc == RTNORM || rc == 1, c.made) << rc;
        EXPECT_EQ(drawing().model.size() > before, c.made);
    }
    const std::string said = session().transcript().text();
    EXPECT_NE(said.find("The text \"A\" is not drawn: its height (0.000) must be more than 0.\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The text \"A\" is not drawn: its width factor (0.000) must be more than 0.\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The circle at 1.000,2.000 is not drawn: its radius (-1.000) must be more than 0.\n"),
              std::string::npos)
        << said;
}

}  // namespace
