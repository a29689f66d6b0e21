// Right-angle points (b_pnt_right_angle) and right-angle lines (b_line_tepat).
#include "right_angle.h"

#include <cmath>

#include "ads.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "entity_makers.h"
#include "geometry.h"
#include "messages.h"
#include "numbers.h"
#include "prompts.h"
#include "resbuf_util.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

// The application name under which right_angle_save_cfg registers and writes the settings, and
// under which linetp_first_use builds the key of the stored value it reads.
constexpr const char* kApp = "LINETP";
// A chainage of exactly 0 would leave no direction for the offset.
constexpr double kLeastChainage = 0.00001;

// A distance from base: the typed (or picked) value, or the default on a word
// (and on an empty answer unless the flags refuse it). Negative distances are
// asked again: the side of a right angle is picked, never typed. false on Esc.
bool ask_distance(const point3d_rec& base, const std::string& prompt, double default_value, double& out,
                  int flags = 0)
{
    // The default is shown in the prompt with LUPREC decimals; 4 is the value handed to the read.
    int decimals = 4;
    sysvar_get_int("LUPREC", decimals);
    const std::string shown = prompt + "<" + rtos_decimal(default_value, decimals) + ">:";
    ads_point from;
    point_to_ads(base, from);
    for (;;) {
        // acedInitGet holds only for the next input call, so it is set again on every pass.
        // RSG_OTHER lets any typed word come back as RTKWORD, and the caller's flags are added to
        // these.
        acedInitGet(RSG_OTHER | RSG_NONEG | flags, nullptr);
        double typed = 0;
        const int rc = acedGetDist(from, shown.c_str(), &typed);
        if (rc == RTNORM) {
            out = typed;
            return true;
        }
        // An empty answer or any word keeps the default, so Enter reuses the last distance.
        if (rc == RTNONE || rc == RTKWORD) {
            out = default_value;
            return true;
        }
        // Only RTNORM, RTNONE, RTKWORD and RTCAN leave the loop; any other result asks again.
        if (rc == RTCAN) return false;
    }
}

// Drops the elevation so that bearings, distances and perpendiculars are all worked in plan.
point3d_rec flat(const point3d_rec& p)
{
    return {p.x, p.y, 0};
}

// A point picked from base that lies elsewhere than base (a leg or a direction
// needs two points apart). false when nothing was picked.
bool pick_point_apart(const point3d_rec& base, const char* prompt, point3d_rec& out)
{
    ads_point from, picked;
    point_to_ads(base, from);
    for (;;) {
        // Any result other than RTNORM ends the pick with false.
        if (acedGetPoint(from, prompt, picked) != RTNORM) return false;
        out = flat(point_from_ads(picked));
        // A point at plan distance 0 from base is refused, so bearing_deg and the perpendicular
        // always get two distinct points.
        if (dist_2d(base, out) > 0) return true;
        acutPrintf("\nThe point lies on the last one and gives no direction; pick another.");
    }
}

}  // namespace

// The function-local static lives for the loaded program, so dist1, offset and layer carry over
// between calls and each answer becomes the next default.
ra_pnt_rec& ra_pnt()
{
    static ra_pnt_rec record;
    return record;
}

// Holds the line tool's settings and its loaded flag between commands; it is built on the first
// call.
linetp_app_rec& linetp_app()
{
    static linetp_app_rec record;
    return record;
}

// Gets a bearing from the base and a second point, then loops: each pass asks a chainage along
// that bearing, a side point and an offset, and puts a point there on ra.layer. Every exit,
// whether X or Esc, returns 0.
int b_pnt_right_angle()
{
    ra_pnt_rec& ra = ra_pnt();
    acutPrintf("\nPoint Right Angle ver cpp");
    point3d_rec base;
    for (;;) {
        std::string text;
        const int rc =
            prompt_point_or_text("\ne<X>it <S>etting <Pick base point 1>", "", nullptr, text, base);
        // rc 1 is a picked point and leaves the loop. Any word other than X, S included, asks
        // again, and any other rc returns.
        if (rc == 1) break;
        if (rc != 2 || str_upper_copy(text) == "X") return 0;
    }
    base = flat(base);
    point3d_rec ahead;
    if (!pick_point_apart(base, "\nPick next point :", ahead)) return 0;
    // The bearing is fixed once, so every point of the loop is measured along the same base line.
    const double bearing = bearing_deg(base, ahead);
    for (;;) {
        double chainage = ra.dist1;
        // RSG_NONULL refuses an empty answer here. The answer is kept in ra.dist1 before it is
        // adjusted, so the stored default can stay 0.
        if (!ask_distance(base, "\njarak oline", ra.dist1, chainage, RSG_NONULL)) return 0;
        ra.dist1 = chainage;
        acutPrintf("\nra_pnt.dist1 :%f", ra.dist1);
        // Only the local value is moved: for example, an answer of 0 puts along 0.00001 from base
        // on the bearing, so along and base stay apart.
        if (chainage == 0) chainage = kLeastChainage;
        point3d_rec along;
        polar_point(bearing, chainage, base, along);

        std::string text;
        point3d_rec side;
        for (;;) {
            // The side point is picked with a rubber band from along; together with base and along
            // it fixes the offset's side.
            const int rc = prompt_point_or_text("\ne<X>it <Pick Arah>", "", &along, text, side);
            if (rc == 1) break;
            if (rc != 2 || str_upper_copy(text) == "X") return 0;
        }
        double offset = ra.offset;
        // The offset is measured from along. RSG_NONEG allows 0 but not a negative, and an empty
        // answer keeps ra.offset.
        if (!ask_distance(along, "\njarak", ra.offset, offset)) return 0;
        ra.offset = offset;
        point3d_rec at;
        // Works out at from the base-along line, the side point and the offset.
        geo_perpendicular_at_vertex(base, along, side, offset, at);
        point_make(at, ra.layer);
    }
}

// Writes the line layer and the scale as one settings text in the settings layer's extended data,
// and returns the write's result code.
int right_angle_save_cfg()
{
    using field = settings_field<linetp_app_rec>;
    // Written only: the first use takes the defaults whatever is stored.
    static const settings_table<linetp_app_rec> table{
        kApp,
        {field("line layer", &linetp_app_rec::line_layer).layer(),
         field("scale", &linetp_app_rec::scale).stored(3).size()}};
    const std::string text = settings_text(table, linetp_app());
    // The search result is only tested for null, then released. exists tells the write whether the
    // layer is already there.
    resbuf* found = acdbTblSearch("LAYER", ORVIK_SETTINGS_LAYER, 0);
    const int exists = found != nullptr;
    acutRelRb(found);
    // The application name is registered before the extended data that carries it is written.
    regapp_register(kApp);
    const int rc = layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, text.c_str(), exists);
    acutPrintf("\nxsave %s", text.c_str());
    if (rc != RTNORM) acutPrintf("\nFailed save cfg to layer %s", ORVIK_SETTINGS_LAYER);
    return rc;
}

// Works on copies of line_layer and new_line and writes them back only on DLGOK, so Cancel leaves
// the record unchanged. Returns 0 when the dialog could not be shown, otherwise its status.
int linetp_dlg_run()
{
    linetp_app_rec& app = linetp_app();
    std::string layer = app.line_layer;
    int new_line = app.new_line;
    // The label options are shown but not offered: they draw nothing.
    static const char* const kDisabled[] = {"bgd_tg",       "pntnum_tg",   "aras_tg",       "treed_tg",
                                            "t_scale",      "t_txth",      "t_twidth",      "t_rot",
                                            "t_spc",        "t_bgdlayer",  "t_pntnumlayer", "autopntnum_tg",
                                            "t_levellayer", "leveldec_tg", "t_dec",         "t_pnum"};
    dialog_def def{"RightAngle_Dlg.dcl",
                   "linetp_dlg",
                   {tile_layer("t_lineplayer", layer, kLineLayerLimit), tile_toggle("newline_tg", new_line),
                    tile_help("text_author", "/utiliti_menu.htm"), tile_button("yes", DLGOK),
                    tile_button("cancel", DLGCANCEL)}};
    def.load_error = "\n Error Loading %s ";
    // The label tiles are filled from the record and then disabled, and nothing reads them back
    // afterwards.
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "t_scale", rtos_decimal(app.scale, 3).c_str());
        ads_set_tile(dialog, "t_txth", rtos_decimal(app.text_height, 3).c_str());
        ads_set_tile(dialog, "t_twidth", rtos_decimal(app.width, 3).c_str());
        ads_set_tile(dialog, "t_rot", rtos_decimal(app.rotation, 6).c_str());
        ads_set_tile(dialog, "t_spc", rtos_decimal(app.spacing, 3).c_str());
        ads_set_tile(dialog, "t_bgdlayer", app.bgd_layer.c_str());
        ads_set_tile(dialog, "t_pntnumlayer", app.pnum_layer.c_str());
        ads_set_tile(dialog, "t_levellayer", app.level_layer.c_str());
        ads_set_tile(dialog, "t_dec", std::to_string(app.decimals).c_str());
        ads_set_tile(dialog, "t_pnum", std::to_string(app.first_number).c_str());
        for (const char* key : kDisabled) ads_mode_tile(dialog, key, MODE_DISABLE);
    };
    // The accept callback takes every answer.
    const int status = dialog_run(def, [](int) { return true; });
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        app.line_layer = layer;
        app.new_line = new_line;
    }
    return status;
}

namespace {

// The settings of the first use: the stored "LINETP" value is read (which makes
// the settings layer when it is missing), then the record takes its defaults.
bool linetp_first_use(linetp_app_rec& app)
{
    settings_key_rec key;
    settings_key_make(key, kApp, "xx");
    std::string stored;
    // A failed read alerts and returns false with loaded still 0, so the next command tries the
    // first use again.
    if (drawing_setting_get(key, stored) != RTNORM) {
        acedAlert((std::string("Failed Creating Layer:") + ORVIK_SETTINGS_LAYER).c_str());
        return false;
    }
    // The stored text is not applied: the record goes back to its defaults, and only the layer the
    // key reports is kept.
    app = linetp_app_rec{};
    app.defaultLayer = key.layer;
    acutPrintf("\nlinetp_app.defaultLayer %s", app.defaultLayer.c_str());
    // loaded is set before the dialog opens, so a cancelled dialog still counts as the first use,
    // and the defaults stay.
    app.loaded = 1;
    linetp_dlg_run();
    return true;
}

// The next leg's length: typed (mode 0 or straight on) or the plan distance to
// the direction point (mode 1). false on Esc.
bool leg_length(linetp_app_rec& app, const point3d_rec& current, const point3d_rec* direction, double& length)
{
    // In mouse mode the leg length is the plan distance to the picked point. It can be 0, and the
    // caller then skips that leg.
    if (direction && app.mode == 1) {
        length = dist_2d(current, *direction);
        app.last_distance = length;
        return true;
    }
    for (;;) {
        double typed = app.last_distance;
        if (!ask_distance(current, "distance :", app.last_distance, typed)) return false;
        // 0 is asked again; RSG_NONEG has already kept negative answers out.
        if (typed > 0) {
            app.last_distance = typed;
            length = typed;
            return true;
        }
        acutPrintf("\nA distance must be above 0.");
    }
}

}  // namespace

// Draws a chain of lines on app.line_layer. Each leg starts at current and runs either straight on
// from previous-current (T) or at a right angle toward a picked direction point, with a typed or
// mouse-measured length. After each leg, previous and current move forward.
int b_line_tepat()
{
    linetp_app_rec& app = linetp_app();
    // The first use runs once per load; if it fails, the command ends.
    if (!app.loaded && !linetp_first_use(app)) return 0;

    point3d_rec base;
    for (;;) {
        std::string text;
        const int rc =
            prompt_point_or_text("\ne<X>it <N>ew Line <S>etting <Pick base point>", "", nullptr, text, base);
        if (rc == 1) break;
        if (rc != 2) return 0;
        const std::string word = str_upper_copy(text);
        if (word == "X") return 0;
        // N and S take effect and then loop back for the base point; N only marks the first
        // segment to be drawn.
        if (word == "N") app.new_line = 1;
        if (word == "S") linetp_dlg_run();
    }
    base = flat(base);
    point3d_rec previous = base, current;
    if (!pick_point_apart(base, "\nNext Point :", current)) return 0;
    // The base-to-next segment is drawn only when new_line is set, and the flag is then cleared,
    // so a later run skips it unless N or the dialog sets it again.
    if (app.new_line) {
        line_make(previous, current, app.line_layer);
        app.new_line = 0;
    }
    for (;;) {
        // The prompt offers the switch to whichever mode is not in use.
        const char* prompt = app.mode == 1 ? "\ne<X>it s<T>r <E>nter Dist <S>etting <Direction>"
                                           : "\ne<X>it s<T>r <M>ouse dist <S>etting <Direction>";
        std::string text;
        point3d_rec direction;
        const int rc = prompt_point_or_text(prompt, "", &current, text, direction);
        if (rc != 1 && rc != 2) return 0;
        const std::string word = rc == 2 ? str_upper_copy(text) : std::string();
        if (word == "X") return 0;
        // Any word other than T changes the mode or opens settings and then asks again; a point or
        // T goes on to draw a leg.
        if (rc == 2 && word != "T") {
            if (word == "M") app.mode = 1;
            if (word == "E") app.mode = 0;
            if (word == "S") linetp_dlg_run();
            continue;
        }
        // T passes no direction, so its length is always typed, whatever the mode.
        const bool straight = rc == 2;
        double length = 0;
        if (!leg_length(app, current, straight ? nullptr : &direction, length)) return 0;
        // Only mouse mode can reach this, since typed lengths are above 0.
        if (length <= 0) {
            acutPrintf("\nThe direction point lies on the last point; no leg was drawn.");
            continue;
        }
        point3d_rec next;
        // For example, previous (0,0), current (10,0) and a straight length of 5 give the next
        // point on the same bearing, 5 beyond current.
        if (straight)
            polar_point(bearing_deg(previous, current), length, current, next);
        else
            geo_perpendicular_at_vertex(previous, current, flat(direction), length, next);
        line_make(current, next, app.line_layer);
        // The new leg becomes the reference for the next right angle.
        previous = current;
        current = next;
    }
}
