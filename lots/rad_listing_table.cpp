// b_rad_print_listing: the dialog that gathers the station, the table
// position and the numbered points; the listing table; the ASCII file; and
// the temporary radiation lines for a look before the table is drawn.
#include "rad_listing_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "ads.h"
#include "angles.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "drawing_state.h"
#include "entity_makers.h"
#include "geometry.h"
#include "layers.h"
#include "messages.h"
#include "numbers.h"
#include "prompts.h"
#include "rad_points.h"
#include "resbuf_util.h"
#include "selection_sets.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"
#include "text_lines.h"
#include "winplat.h"
#include "xdata_read.h"

namespace {

// Application name the table settings are registered and stored under; it is separate from
// rad_listing_app, which is the name the point numbers are read from.
constexpr const char* kApp = "RAD_TBL";

// Whether the settings were read in the current drawing.
drawing_state<>& rad_tbl_drawing()
{
    // One shared tracker for every drawing; rad_tbl_setup asks it whether the current drawing has
    // had its first use yet.
    static drawing_state<> state;
    return state;
}

// Runs its body once per drawing. It registers rad_listing_app, resets the shared settings to
// defaults, and then reads the text stored under kApp. When nothing is stored the defaults stay,
// so one drawing's settings never leak into another.
void rad_tbl_setup()
{
    drawing_state<>& state = rad_tbl_drawing();
    if (!state.first_use()) return;
    settings_key_rec key;
    settings_key_make(key, rad_listing_app, rad_listing_app);
    regapp_register(key.app);
    settings_key_make(key, kApp, kApp);
    rad_tbl_cfg() = rad_tbl_cfg_rec{};
    std::string stored;
    if (drawing_setting_find(key, stored) == 1) rad_tbl_cfg_parse(stored, rad_tbl_cfg());
    state.set_loaded();
}

// Stores the settings text as kApp data on ORVIK_SETTINGS_LAYER. The last argument is 1 when
// layer_flags_get gives 0 or more, and 0 otherwise. draw_listing ignores the returned status, so a
// failed save only prints its message.
int rad_tbl_save()
{
    acdbRegApp(kApp);
    const std::string text = rad_tbl_cfg_text(rad_tbl_cfg());
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, text.c_str(),
                        layer_flags_get(ORVIK_SETTINGS_LAYER) >= 0 ? 1 : 0) != RTNORM) {
        acutPrintf("\nFailed save cfg to layer %s", ORVIK_SETTINGS_LAYER);
        return RTERROR;
    }
    return RTNORM;
}

// The numbered POINTs of a selection; an empty list when nothing was selected
// or a number came twice (after the alert naming it).
std::vector<rad_tbl_point> collect_points()
{
    std::vector<rad_tbl_point> points;
    ads_name ss;
    long length = 0;
    // When nothing is selected, the empty list is returned at once and the selection set is not
    // freed here.
    if (!ss_select_type("POINT", ss, length)) return points;
    std::set<int> seen;
    for (long i = 0; i < length; ++i) {
        ads_name entity;
        if (acedSSName(ss, i, entity) != RTNORM) continue;
        // The read state is shared, so want_int32 is set again before every read. Objects without
        // a number under rad_listing_app are skipped.
        xdata_read_rec& read = xdata_read_state();
        read.want_int32 = true;
        xdata_read_requested(entity, rad_listing_app);
        if (!read.found_int32) continue;
        const int number = read.int32;
        // A repeated number empties the whole list. The dialog's OK then stays disabled until a
        // selection without repeats is made.
        if (!seen.insert(number).second) {
            msg_alert_int("Point Duplicated no.", number);
            points.clear();
            break;
        }
        resbuf* groups = acdbEntGet(entity);
        point3d_rec at;
        // A POINT without group 10 is left out, but its number still counts in seen for the repeat
        // check.
        if (groups && rb_get_point(groups, 10, at, 0)) points.push_back({number, at.x, at.y});
        if (groups) acutRelRb(groups);
    }
    acedSSFree(ss);
    return points;
}

// Vectors drawn with acedGrDraw are temporary: a redraw removes them, and they never enter the
// drawing.
void draw_radiation_lines(const point3d_rec& station, const std::vector<rad_tbl_point>& points, int colour)
{
    ads_point from;
    point_to_ads(station, from);
    for (const rad_tbl_point& p : points) {
        ads_point to = {p.x, p.y, 0};
        acedGrDraw(from, to, colour, 0);
    }
}

// Temporary vectors from the station to every point, redrawn or recoloured
// until eXit.
void view_radiation_lines(const point3d_rec& station, const std::vector<rad_tbl_point>& points)
{
    if (points.empty()) {
        acedAlert("Select object.");
        return;
    }
    // Each look starts again at colour 5; a colour chosen earlier is not kept between looks.
    int colour = 5;
    draw_radiation_lines(station, points, colour);
    for (;;) {
        acedInitGet(0, "X R C");
        char answer[512] = {0};
        // A cancelled or failed prompt ends the look the same way eXit does.
        if (acedGetKword("\ne<X>it <R>edraw <C>olor View Radline :", answer) != RTNORM) return;
        const std::string word = str_upper_copy(answer);
        if (word == "X") return;
        if (word == "C") {
            const int chosen = prompt_int_default("\nLine Color :", colour);
            // A new colour is only remembered here; the lines on screen change colour at the next
            // Redraw.
            if (chosen >= 1 && chosen <= 255)
                colour = chosen;
            else
                acutPrintf("\nA colour is 1 to 255; the lines keep colour %d.", colour);
        } else if (word == "R") {
            // Clears the screen's temporary vectors first, so the lines are drawn again only once,
            // in the current colour.
            acedRedraw(nullptr, 1);
            draw_radiation_lines(station, points, colour);
        }
    }
}

// The point at a distance from the line's start along the table's rotation.
point3d_rec along(const point3d_rec& start, double distance)
{
    point3d_rec out;
    // Both columns and rows follow the table rotation, so a rotated table stays square.
    polar_point(rad_tbl_cfg().rotation, distance, start, out);
    return out;
}

std::string format3(double value)
{
    char buffer[64];
    // Always three decimals, e.g. 12.3456 gives "12.346".
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// The listing goes through the replacing step, so that a listing kept from an
// earlier run stays whole when this one cannot be written (a full disk).
bool write_file(const std::string& path, const std::vector<rad_tbl_point>& points, int decimals)
{
    if (path.empty()) {
        acutPrintf("\nNo file name was given: no file written; the table is drawn.");
        return false;
    }
    std::string text;
    // The whole text is built first and then handed over in one replace, so a partial listing is
    // never left on disk.
    for (const rad_tbl_point& p : points) text += rad_tbl_file_line(p, decimals) + "\n";
    std::string why;
    if (text_file_replace(path, text, &why)) return true;
    acutPrintf(
        "\nThe file \"%s\" could not be written (%s): no file written, a former one is as it was; the "
        "table is drawn.",
        path.c_str(), why.c_str());
    return false;
}

// What the dialog gathers in one run.
struct rad_tbl_dialog {
    // Working copy of the settings. It reaches rad_tbl_cfg only when OK draws the table, so a
    // cancelled dialog leaves the stored settings untouched.
    rad_tbl_cfg_rec edit;
    rad_tbl_run run;
    bool station_given = false;
    bool table_given = false;
    int create_file = 0;
    std::string file;
};

void dialog_modes(ads_hdlg dialog, const rad_tbl_dialog& d)
{
    auto mode = [&](const char* key, bool on) {
        ads_mode_tile(dialog, key, on ? MODE_ENABLE : MODE_DISABLE);
    };
    // Without a header the table goes on below the last one, so the position
    // is not picked again; but with none stored yet it must be picked.
    mode("picktbl_btn", !d.edit.no_header || !d.table_given);
    mode("view_obj_btn", !d.run.points.empty());
    mode("file_btn", d.create_file != 0);
    mode("file_text", d.create_file != 0);
    // OK needs all three: a station, a table position and at least one point.
    mode("ok", d.station_given && d.table_given && !d.run.points.empty());
}

void dialog_texts(ads_hdlg dialog, const rad_tbl_dialog& d)
{
    char buffer[128];
    if (d.station_given)
        std::snprintf(buffer, sizeof buffer, "%.3f,%.3f", d.run.station.x, d.run.station.y);
    else
        std::snprintf(buffer, sizeof buffer, "0.00,0.000");
    ads_set_tile(dialog, "stnxy_text", buffer);
    std::snprintf(buffer, sizeof buffer, "[%.3f,%.3f]", d.edit.table_x, d.edit.table_y);
    ads_set_tile(dialog, "tablexy_text", buffer);
    if (d.run.points.empty())
        ads_set_tile(dialog, "selobj_text", "0 object selected.");
    else {
        std::snprintf(buffer, sizeof buffer, "%d object selected", static_cast<int>(d.run.points.size()));
        ads_set_tile(dialog, "selobj_text", buffer);
    }
}

// The picks that end the dialog with a status; true to show it again.
bool dialog_pick(int status, rad_tbl_dialog& d)
{
    ads_point got;
    // The status is the number given to the pressed tile_button (2 to 7). Each branch keeps the
    // old value when its pick or selection fails.
    switch (status) {
        case 2: {
            double bearing = 0;
            // Without a valid two-point pick the rotation stays as it was.
            if (pick_two_points_bearing(nullptr, bearing)) d.edit.rotation = bearing;
            break;
        }
        case 3:
            if (acedGetPoint(nullptr, "\nPick STN:", got) == RTNORM) {
                d.run.station = point3d_rec{got[0], got[1], 0};
                d.station_given = true;
            }
            break;
        case 4:
            if (acedGetPoint(nullptr, "\nPick Table Location:", got) == RTNORM) {
                d.edit.table_x = got[0];
                d.edit.table_y = got[1];
                d.table_given = true;
            }
            break;
        case 5:
            // A new selection replaces the earlier list completely rather than adding to it.
            d.run.points = collect_points();
            break;
        case 6:
            view_radiation_lines(d.run.station, d.run.points);
            break;
        case 7: {
            ads_name text;
            point3d_rec picked;
            if (ent_select_type("\nSelect STN No", "TEXT", text, picked) != 1) break;
            resbuf* groups = acdbEntGet(text);
            const std::string string = groups && rb_get_str(groups, 1) ? rb_get_str(groups, 1) : "";
            if (groups) acutRelRb(groups);
            // The text is taken only when str_is_number gives 4, it has no '.', and it has fewer
            // than 10 characters. Nine digits at most (999999999) keeps atoi within int range.
            if (str_is_number(string) == 4 && string.find('.') == std::string::npos && string.size() < 10)
                d.edit.station_number = std::atoi(string.c_str());
            else
                acutPrintf("\n\"%s\" is no station number.", string.c_str());
            break;
        }
        default:
            break;
    }
    // Always true, so the dialog comes back after every pick.
    return true;
}

void draw_listing(rad_tbl_dialog& d)
{
    // rad_station_listing reads rad_tbl_cfg, so the edited settings must be copied in before any
    // line is drawn.
    rad_tbl_cfg() = d.edit;
    std::vector<rad_tbl_point>& points = d.run.points;
    // A stable sort by number reorders d.run.points in place. The table rows and the file then
    // share the same ascending order.
    std::stable_sort(points.begin(), points.end(),
                     [](const rad_tbl_point& a, const rad_tbl_point& b) { return a.number < b.number; });
    // Every call moves table_x/table_y one line on. The position saved afterwards is therefore
    // below the last row, which is where a no-header run continues.
    rad_station_listing(0, 0, d.run);
    if (!rad_tbl_cfg().no_header) rad_station_listing(1, 0, d.run);
    for (size_t i = 0; i < points.size(); ++i) rad_station_listing(2, i, d.run);
    // The file is written after the table is drawn; a failed write leaves the table in place.
    if (d.create_file) write_file(d.file, points, rad_tbl_cfg().file_decimals);
    rad_tbl_save();
}

}  // namespace

rad_tbl_cfg_rec& rad_tbl_cfg()
{
    // A single instance shared by all drawings; rad_tbl_setup reloads it on each drawing's first
    // use.
    static rad_tbl_cfg_rec cfg;
    return cfg;
}

namespace {

const settings_table<rad_tbl_cfg_rec>& rad_tbl_table()
{
    using field = settings_field<rad_tbl_cfg_rec>;
    using rec = rad_tbl_cfg_rec;
    static const settings_table<rec> table{
        kApp,
        {field("layer", &rec::layer).layer().longest(255).tile("tablelayer_text"),
         field("scale", &rec::scale).stored(3).size().tile("scaleplot_text"),
         field("text height", &rec::text_height).stored(3).size().tile("txtheight_text"),
         field("width factor", &rec::width_factor).stored(3).size().tile("txtwidth_text"),
         field("rotation", &rec::rotation).stored(6).tile("txtrot_text"),
         field("station number", &rec::station_number).tile("stn_text"),
         field("seconds to tens", &rec::round_ten).flag().tile("round_ten_second_tg"),
         field("file decimals", &rec::file_decimals)
             .range(0, 16, "The decimals must be 0 to 16.")
             .tile("txtDecimalText"),
         field("no header", &rec::no_header).flag().tile("no_header_tg"),
         field("table x", &rec::table_x).stored(3), field("table y", &rec::table_y).stored(3)}};
    return table;
}

}  // namespace

std::string rad_tbl_cfg_text(const rad_tbl_cfg_rec& cfg)
{
    return settings_text(rad_tbl_table(), cfg);
}

bool rad_tbl_cfg_parse(const std::string& text, rad_tbl_cfg_rec& cfg)
{
    return settings_read(rad_tbl_table(), text, cfg);
}

std::string rad_tbl_file_line(const rad_tbl_point& point, int decimals)
{
    std::string x, y;
    real_format_into(point.x, decimals, x);
    real_format_into(point.y, decimals, y);
    // Builds a line of the form "number,x,y,0.000", with x and y formatted to the given decimals
    // and z always written as 0.000. Note the file order is x then y, while the table shows north
    // (y) before east (x).
    return std::to_string(point.number) + "," + x + "," + y + ",0.000";
}

void rad_station_listing(int mode, size_t index, const rad_tbl_run& run)
{
    rad_tbl_cfg_rec& cfg = rad_tbl_cfg();
    // Sizes are given for plot scale 1000. For example, scale 500 gives s 0.5; with text height
    // 2.5 that makes th 1.25, and with width factor 0.8 tw is 1.0. The columns then start at 0, 7,
    // 19, 34 and 49.
    const double s = cfg.scale * 0.001;
    const double th = s * cfg.text_height, tw = th * cfg.width_factor;
    const double c1 = 7 * tw, c2 = 12 * tw, c3 = 15 * tw, c4 = 15 * tw, c5 = 15 * tw;
    const point3d_rec start{cfg.table_x, cfg.table_y, 0};
    auto left = [&](double at, const std::string& text) {
        text_make_on_layer(along(start, at), th, cfg.width_factor, cfg.rotation, cfg.layer, text, 1);
    };
    auto right = [&](double at, const std::string& text) {
        text_make(along(start, at), th, cfg.width_factor, cfg.rotation, cfg.layer, text);
    };
    if (mode == 0) {
        char title[160];
        // U is printed from y and T from x, in the same order as the UTARA/TIMUR columns.
        std::snprintf(title, sizeof title, "STN : %i (U %.3f T %.3f)", cfg.station_number, run.station.y,
                      run.station.x);
        left(0, title);
    } else if (mode == 1) {
        left(0, "NO");
        left(c1, "BERING");
        left(c1 + c2, "JARAK");
        left(c1 + c2 + c3, "UTARA");
        left(c1 + c2 + c3 + c4, "TIMUR");
    } else {
        const rad_tbl_point& p = run.points[index];
        const point3d_rec at{p.x, p.y, 0};
        left(0, std::to_string(p.number));
        // Values are placed at each column's far edge less a margin scaled by s. With the numbers
        // above, the bearing goes at 7 + 12 − 3.5 = 15.5.
        right(c1 + (c2 - 7 * s), angle_deg_to_dms_label(bearing_deg(run.station, at), cfg.round_ten));
        right(c1 + c2 + (c3 - 10 * s), format3(dist_2d(run.station, at)));
        right(c1 + c2 + c3 + (c4 - 8 * s), format3(p.y));
        right(c1 + c2 + c3 + c4 + (c5 - 8 * s), format3(p.x));
    }
    point3d_rec next;
    // Moves the start to the next line, 2 × th away across the line direction (2.5 with the
    // example numbers). Every mode does this, including the title.
    polar_point(angle_add(cfg.rotation, 90.0), 2 * th, start, next);
    cfg.table_x = next.x;
    cfg.table_y = next.y;
}

int b_rad_print_listing()
{
    rad_tbl_setup();
    int luprec = 4;
    sysvar_get_int("LUPREC", luprec);
    rad_tbl_dialog d;
    d.edit = rad_tbl_cfg();
    // A stored position of exactly 0,0 counts as not given, so the table position must then be
    // picked.
    d.table_given = d.edit.table_x != 0 || d.edit.table_y != 0;
    auto modes = [&](ads_callback_packet* packet) { dialog_modes(packet->dialog, d); };
    dialog_def def;
    def.file = "Rad_Listing_Make_Table_Dlg.dcl";
    def.name = "rad_listing_make_table_dlg";
    def.tiles = settings_tiles(rad_tbl_table(), d.edit, luprec);
    // Toggling "no header" and "create file" re-runs dialog_modes, so the pick, file and OK tiles
    // follow the toggles at once.
    settings_tile(def.tiles, "no_header_tg") = settings_tile(def.tiles, "no_header_tg") + modes;
    def.tiles.insert(
        def.tiles.end(),
        {tile_toggle("createfile_tg", d.create_file) + modes, tile_text("file_text", d.file),
         tile_action("file_btn",
                     [&](ads_callback_packet* packet) {
                         std::string path;
                         // Cancelling the file dialog leaves the earlier file name as it was.
                         if (!file_dialog_dwgprefix("Ascii File", "", "txt", 1, path)) return;
                         d.file = path;
                         ads_set_tile(packet->dialog, "file_text", path.c_str());
                     }),
         tile_button("rotation_btn", 2), tile_button("stn_btn", 3), tile_button("picktbl_btn", 4),
         tile_button("select_obj_btn", 5), tile_button("view_obj_btn", 6), tile_button("stnno_btn", 7),
         tile_help("text_author", "/survey_menu.htm"), tile_button("ok", DLGOK),
         tile_button("cancel", DLGCANCEL)});
    def.on_open = [&](ads_hdlg dialog) {
        dialog_texts(dialog, d);
        dialog_modes(dialog, d);
    };
    const int status = dialog_run(def, [&](int pick) { return dialog_pick(pick, d); });
    if (status == DLGOK) draw_listing(d);
    // Gives 0 whether or not the table was drawn; drawing happens only on OK.
    return 0;
}
