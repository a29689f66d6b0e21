// b_lot_number: its settings, the dialog, and the loop that writes a number at
// a picked point or in every lot along a picked segment.
#include "lot_number.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "ads.h"
#include "angles.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "drawing_state.h"
#include "entity_makers.h"
#include "layers.h"
#include "messages.h"
#include "prompts.h"
#include "segment_crossings.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

// The name under which the settings are registered as an application, keyed and stored as extended
// data, and the name of the settings table.
constexpr const char* kApp = "LOT_NUMBER";

// Whether the settings were read in the current drawing.
drawing_state<>& lot_number_drawing()
{
    // One state for the command, kept across calls: lot_number_setup reads the settings only while
    // first_use() holds, and set_loaded() ends that.
    static drawing_state<> state;
    return state;
}

// The working values of one call: each mode's own rotation and the reverse flag.
struct lot_number_run {
    // Each mode keeps its own rotation, so switching with N or A brings back the rotation last
    // used in that mode rather than the other mode's.
    double auto_rotation = 90.0;
    double point_rotation = 90.0;
    // Set by V and cleared after every pick, so a reversal applies to one segment only.
    int reverse = 0;
};

// Writes one number at the point (asking it when automatic numbering is off);
// 0 when it could not be written.
int label_single(const point3d_rec& point)
{
    lot_number_cfg_rec& cfg = lot_number_cfg();
    // The height is scaled from plot scale 1000: scale 500 with a text height of 2.5 gives 1.25
    // drawing units.
    const double h = cfg.scale * 0.001 * cfg.text_height;
    int number = cfg.next_number;
    if (!cfg.auto_number) {
        for (;;) {
            std::string out;
            // Any status other than 1 asks again, with the current next number offered.
            if (prompt_int_spec("0,M,Enter Number", cfg.next_number, out) != 1) continue;
            number = std::atoi(out.c_str());
            // Text that is no number gives 0 from atoi and is refused, as is anything below 1, so
            // only 1 to INT_MAX - 1 is written.
            if (number >= 1 && number < INT_MAX) break;
            acutPrintf("\nA lot number is a whole number from 1 up.");
        }
    }
    if (text_make_justified(4, point, h, cfg.width_factor, cfg.rotation, cfg.layer, std::to_string(number),
                            1) != RTNORM) {
        acutPrintf("\nLot number %d could not be written on layer %s.", number, cfg.layer.c_str());
        return 0;
    }
    // The sequence goes on from the number written, so typing 25 makes the next one 26; at INT_MAX
    // it stays put instead of overflowing.
    cfg.next_number = number < INT_MAX ? number + 1 : number;
    return 1;
}

// Numbers every lot between consecutive LINE crossings of the segment from p1;
// 0 when no second point was given or no LINE was found.
int label_segment(point3d_rec p1, int reverse)
{
    std::string text;
    point3d_rec p2;
    // Any answer other than a point ends the command, since b_lot_number stops when this returns
    // 0.
    if (prompt_point_or_text("\nPick Next Point", "", &p1, text, p2) != 1) return 0;
    // Reversing swaps the ends before the crossing search, so the segment is given from the second
    // point to the first.
    if (reverse) std::swap(p1, p2);
    std::vector<segment_crossing> crossings;
    ads_name set;
    if (!segment_line_crossings(p1, p2, lot_number_cfg().select_own != 0, crossings, set)) return 0;
    for (const point3d_rec& mid : crossing_midpoints(crossings))
        if (!label_single(mid)) break;
    ss_unhighlight(set);
    acedSSFree(set);
    return 1;
}

// The settings of the current drawing, set up on first use there (with the
// dialog); false when the command is to end.
bool lot_number_setup()
{
    drawing_state<>& state = lot_number_drawing();
    // After the first use in the drawing, the settings in memory are taken as they are.
    if (!state.first_use()) return true;
    settings_key_rec key;
    settings_key_make(key, kApp, "LOT_NUMBER");
    std::string holding;
    // The stored value is the name of the layer that carries the settings, written there by
    // save_lot_number_cfg.
    if (drawing_setting_get(key, holding) != RTNORM) {
        acedAlert("Fail Creating Layer :Orvik_Survey_temp");
        return false;
    }
    // Defaults first, so a drawing with nothing stored does not inherit the previous drawing's
    // values; the load's result is not checked, so a failed read leaves these defaults.
    lot_number_cfg() = lot_number_cfg_rec{};
    if (!holding.empty()) lot_number_cfg().layer = holding;
    load_lot_number_cfg();
    // Marked loaded before the dialog, so cancelling it ends this call while later calls in the
    // drawing skip the dialog.
    state.set_loaded();
    return dlg_lot_number() == 1;
}

}  // namespace

lot_number_cfg_rec& lot_number_cfg()
{
    // One record shared by all drawings; lot_number_setup replaces it on the first use in each
    // drawing.
    static lot_number_cfg_rec cfg;
    return cfg;
}

const settings_table<lot_number_cfg_rec>& lot_number_table()
{
    using field = settings_field<lot_number_cfg_rec>;
    using rec = lot_number_cfg_rec;
    // The one table drives the stored text, its reading back and the dialog tiles, so a field
    // added here is saved, restored and shown; the next number's range matches the check in
    // label_single.
    static const settings_table<rec> table{
        kApp,
        {field("scale", &rec::scale).stored(3).size().tile("t_scale"),
         field("rotation", &rec::rotation).stored(6).tile("t_rotation", 10),
         field("text height", &rec::text_height).stored(3).size().tile("t_text_height"),
         field("width factor", &rec::width_factor).stored(3).size().tile("t_lot_num_txtwidth"),
         field("automatic numbers", &rec::auto_number).flag().tile("auto_number_tg"),
         field("next number", &rec::next_number)
             .range(1, INT_MAX - 1, "The next number is a whole number from 1 up.")
             .tile("t_startnum"),
         field("circle", &rec::circle).flag().tile("circle_tg"),
         field("circle radius", &rec::circle_radius).stored(3).size().tile("t_cirradius"),
         field("automatic labels", &rec::auto_label).flag().tile("auto_label_tg"),
         field("own selection", &rec::select_own).flag().tile("select_tg")}};
    return table;
}

std::string lot_number_cfg_text(const lot_number_cfg_rec& cfg)
{
    return settings_text(lot_number_table(), cfg);
}

bool lot_number_cfg_parse(const std::string& text, lot_number_cfg_rec& cfg)
{
    return settings_read(lot_number_table(), text, cfg);
}

int load_lot_number_cfg()
{
    std::string stored;
    lot_number_cfg_rec& cfg = lot_number_cfg();
    // Reads from the layer named by cfg.layer, so the layer must be set before the call; -1 when
    // nothing is stored there or the text cannot be read.
    if (drawing_setting_read(kApp, cfg.layer.c_str(), stored) != 1) return -1;
    return lot_number_cfg_parse(stored, cfg) ? 1 : -1;
}

int save_lot_number_cfg()
{
    const lot_number_cfg_rec& cfg = lot_number_cfg();
    acdbRegApp(kApp);
    // The layer name goes onto the settings layer first, so lot_number_setup can find where the
    // settings themselves are kept.
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, cfg.layer.c_str(), 1) != RTNORM) {
        settings_save_failed(ORVIK_SETTINGS_LAYER);
        return RTERROR;
    }
    // 1 when layer_flags_get finds the layer.
    const int exists = layer_flags_get(cfg.layer.c_str()) >= 0 ? 1 : 0;
    if (layer_xdata_put(cfg.layer.c_str(), kApp, lot_number_cfg_text(cfg).c_str(), exists) != RTNORM) {
        settings_save_failed(cfg.layer);
        return RTERROR;
    }
    return RTNORM;
}

int dlg_lot_number()
{
    // The dialog edits a copy; only OK copies it back and saves, so cancelling leaves the settings
    // as they were.
    lot_number_cfg_rec edit = lot_number_cfg();
    int luprec = 4;
    sysvar_get_int("LUPREC", luprec);
    // The radius tile is usable only while the circle toggle is on; this runs at opening and,
    // chained below, on each change of the toggle.
    auto radius_mode = [&](ads_hdlg dialog) {
        ads_mode_tile(dialog, "t_cirradius", edit.circle ? MODE_ENABLE : MODE_DISABLE);
    };
    dialog_def def;
    def.file = "Lot_Number_Dlg.dcl";
    def.name = "lot_number_dlg";
    def.tiles = settings_tiles(lot_number_table(), edit, luprec);
    settings_tile(def.tiles, "circle_tg") = settings_tile(def.tiles, "circle_tg") +
                                            [&](ads_callback_packet* packet) { radius_mode(packet->dialog); };
    // The layer that carries the settings: not among them.
    def.tiles.insert(def.tiles.begin(), tile_layer("t_layer", edit.layer, 255));
    def.tiles.insert(def.tiles.end(), {tile_button("p_pickrot", 2), tile_button("ok", DLGOK),
                                       tile_button("cancel", DLGCANCEL)});
    def.on_open = radius_mode;
    const int status = dialog_run(def, [&](int pick) {
        if (pick == 2) {
            double bearing = 0;
            if (pick_two_points_bearing(nullptr, bearing)) edit.rotation = bearing;
        }
        return true;
    });
    if (status != DLGOK) return 0;
    lot_number_cfg() = edit;
    save_lot_number_cfg();
    return 1;
}

int b_lot_number()
{
    if (!lot_number_setup()) return 0;
    lot_number_cfg_rec& cfg = lot_number_cfg();
    lot_number_run run;
    // Both modes start from the stored rotation.
    run.auto_rotation = run.point_rotation = cfg.rotation;
    for (;;) {
        if (run.reverse) acutPrintf("\nNow Reverse...");
        acutPrintf("Rot :%s Num:%d ", angle_deg_to_dms_text(cfg.rotation, 0).c_str(), cfg.next_number);
        const char* prompt = cfg.auto_label
                                 ? "\n<S>etting [<N>o Auto Lbl] e<X>it <R>otate Re<V>erse <Pick 1st point>"
                                 : "\n<S>etting e<X>it <A>uto Lbl <Pick Point>";
        std::string text;
        point3d_rec point;
        const int rc = prompt_point_or_text(prompt, "", nullptr, text, point);
        // Status 1 is a point, 2 a typed word; a failed label or a missing second point ends the
        // loop.
        if (rc == 1) {
            const int result = cfg.auto_label ? label_segment(point, run.reverse) : label_single(point);
            run.reverse = 0;
            if (result == 0) break;
            continue;
        }
        // Any other status, such as a cancel, ends the command.
        if (rc != 2) break;
        const std::string word = str_upper_copy(text);
        // Bound to the current mode's rotation, so S and R update the mode that is active.
        double& mode_rotation = cfg.auto_label ? run.auto_rotation : run.point_rotation;
        if (word == "X") {
            break;
        } else if (word == "S") {
            if (dlg_lot_number() == 1) mode_rotation = cfg.rotation;
        } else if (word == "V") {
            run.reverse = !run.reverse;
        } else if (word == "R") {
            double bearing = 0;
            if (pick_two_points_bearing(nullptr, bearing)) cfg.rotation = mode_rotation = bearing;
        } else if (word == "N") {
            cfg.auto_label = 0;
            // Example: numbering by points at 90, R to 45 makes point_rotation 45; A then brings
            // back the automatic mode's 90.
            cfg.rotation = run.point_rotation;
        } else if (word == "A") {
            cfg.auto_label = 1;
            cfg.rotation = run.auto_rotation;
        }
    }
    // Saved on every way out of the loop, failures included.
    save_lot_number_cfg();
    return 0;
}
