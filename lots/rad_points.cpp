// Radiation points: b_rad_create_pnt, its dialog, the pick loop, polyline
// numbering and the search for the next free number.
#include "rad_points.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "ads.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "drawing_state.h"
#include "entity_makers.h"
#include "geometry.h"
#include "messages.h"
#include "polyline_read.h"
#include "prompts.h"
#include "selection_sets.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"
#include "xdata_pending.h"
#include "xdata_read.h"

namespace {

// Whether the settings were read in the current drawing.
drawing_state<>& rad_drawing()
{
    // One state for the whole session, so first_use can tell whether the settings still have to be
    // read for the drawing now current.
    static drawing_state<> state;
    return state;
}

// The settings set up for the current drawing: read from it on the first use
// and whenever another drawing has become current.
void rad_setup()
{
    drawing_state<>& state = rad_drawing();
    // Once set_loaded has run for this drawing, each later call returns here and leaves the
    // settings as the user left them.
    if (!state.first_use()) return;
    settings_key_rec key;
    settings_key_make(key, rad_listing_app, rad_listing_app);
    std::string stored;
    drawing_setting_get(key, stored);
    // The record is reset before loading, so when load_radlisting_cfg finds no list in this
    // drawing the defaults stand, not the previous drawing's values.
    rad_listing() = rad_listing_rec{};
    load_radlisting_cfg();
    // Marked loaded whether or not a list was found, so a drawing without stored settings is not
    // read again on each command.
    state.set_loaded();
}

// Numbers the vertices in turn; stops when no number is left to give.
void number_points(const numbered_point_list& vertices, bool from_last)
{
    // from_last walks backwards without size_t underflow: for three vertices i takes 2, 1, 0 and
    // the loop ends when i was 0.
    if (from_last) {
        for (size_t i = vertices.size(); i-- > 0;)
            if (!rad_next_number(vertices[i].point)) return;
    } else {
        for (const numbered_point& v : vertices)
            if (!rad_next_number(v.point)) return;
    }
}

// The pick loop: a point numbers it; "X" saves and returns.
void rad_pick_loop()
{
    for (;;) {
        std::string text;
        point3d_rec point;
        // The result 1 is a picked point and 2 is typed text; any other result skips both
        // branches, saves and leaves the loop.
        const int rc = prompt_point_or_text("\ne<X>it Pick Point :", "", nullptr, text, point);
        if (rc == 1) {
            // Past the last number this only prints rad_next_number's message, and the loop keeps
            // asking.
            rad_next_number(point);
            continue;
        }
        if (rc == 2) {
            // Upper-cased first, so "x" ends the loop too; any other word asks again.
            str_upper(text);
            if (text != "X") continue;
        }
        save_radlisting_cfg();
        acutPrintf("\nOk bye come again..");
        return;
    }
}

// Numbers the vertices of the selected LWPOLYLINEs, each from the end nearer
// the picked start.
void rad_polylines_number()
{
    ads_name ss;
    long length = 0;
    if (!ss_select_type("LWPOLYLINE", ss, length)) return;
    for (long i = 0; i < length; ++i) {
        // lwpoly_read_vertices fills the shared lwpoly_vertices, which is copied because the copy
        // is trimmed below.
        if (!lwpoly_read_vertices(ss, i) || lwpoly_vertices.vertices.empty()) continue;
        numbered_point_list vertices = lwpoly_vertices.vertices;
        // A polyline that ends where it began (closed, or drawn back onto its
        // first vertex) has that corner once, and one number for it.
        while (vertices.size() > 1 && vertices.back().point.x == vertices.front().point.x &&
               vertices.back().point.y == vertices.front().point.y)
            vertices.pop_back();
        // A polyline trimmed down to one vertex, as when all its vertices coincide, gets one
        // number without the start prompt.
        if (vertices.size() < 2) {
            rad_next_number(vertices.front().point);
            continue;
        }
        std::string text;
        point3d_rec picked;
        const bool is_point =
            prompt_point_or_text("\nPick Where to start", "", &vertices.front().point, text, picked) == 1;
        // Numbering runs from the last vertex only when the pick is strictly nearer to it. A tie,
        // or typed text instead of a point, numbers from the first vertex.
        const bool from_last =
            is_point && dist_2d(picked, vertices.back().point) < dist_2d(picked, vertices.front().point);
        number_points(vertices, from_last);
    }
    acedSSFree(ss);
}

}  // namespace

rad_listing_rec& rad_listing()
{
    // The one record read by the dialog, the pick loop and rad_next_number. It outlives a change
    // of drawing until rad_setup resets it.
    static rad_listing_rec cfg;
    return cfg;
}

namespace {

const settings_table<rad_listing_rec>& rad_listing_table()
{
    using field = settings_field<rad_listing_rec>;
    using rec = rad_listing_rec;
    // One table serves both rad_listing_list and rad_listing_parse, so a field keyed here is both
    // saved and loaded. number_prompt has no entry, so it keeps only its in-session value.
    static const settings_table<rec> table{
        rad_listing_app,
        {field("point layer", &rec::point_layer).layer().keyed("POINT_LAYER"),
         field("text layer", &rec::text_layer).layer().keyed("TEXT_LAYER"),
         field("scale", &rec::scale).stored(3).size().keyed("SCALE"),
         field("text height", &rec::text_height).stored(3).size().keyed("TEXT_HEIGHT"),
         field("text width", &rec::text_width).stored(3).size().keyed("TEXT_WIDTH"),
         field("text rotation", &rec::text_rotation).stored(6).keyed("TEXT_ROT"),
         field("point option", &rec::point_option).keyed("PNT_OPT"),
         field("modified layer", &rec::modified_layer).keyed("MODIFIED_LAYER"),
         field("next number", &rec::next_number).keyed("START_NUMBER"),
         field("all points", &rec::select_all).keyed("SELECT_ALL_TG")}};
    return table;
}

}  // namespace

std::vector<key_string_rec> rad_listing_list(const rad_listing_rec& cfg)
{
    return settings_entries(rad_listing_table(), cfg);
}

void rad_listing_parse(const std::vector<key_string_rec>& list, rad_listing_rec& cfg)
{
    settings_read_entries(rad_listing_table(), list, cfg);
}

int save_radlisting_cfg()
{
    return layer_xdata_save_list(ORVIK_SETTINGS_LAYER, rad_listing_app, 1, rad_listing_list(rad_listing()));
}

int load_radlisting_cfg()
{
    std::vector<key_string_rec> list;
    // On any result but 1, rad_listing() is left as it was.
    if (drawing_setting_read_list(rad_listing_app, ORVIK_SETTINGS_LAYER, list) != 1) return 0;
    rad_listing_parse(list, rad_listing());
    return 1;
}

bool rad_next_number(const point3d_rec& point)
{
    rad_listing_rec& cfg = rad_listing();
    // With the prompt on, each point asks for its number, offering the running one as the default.
    if (cfg.number_prompt == 1) cfg.next_number = prompt_int_default("\nEnter Number :", cfg.next_number);
    const int number = cfg.next_number;
    // The refusal returns false, which number_points takes as its signal to stop numbering.
    if (number > rad_number_last) {
        acutPrintf("\nRadiation numbers run up to %d: no point was made for %d.", rad_number_last, number);
        return false;
    }
    // The number is set before each of the two makers, so both the point and its label carry it
    // under rad_listing_app.
    xdata_pending_set_int32(number);
    point_make_xdata(point, cfg.point_layer, rad_listing_app);
    xdata_pending_set_int32(number);
    // Text height is the dialog height times scale over 1000: a height of 2.5 at scale 500 gives
    // 1.25.
    text_make_xdata(point, cfg.text_height * cfg.scale * 0.001, cfg.text_width, cfg.text_rotation,
                    cfg.text_layer, std::to_string(number), rad_listing_app);
    // The counter advances only when a point was made.
    cfg.next_number = number + 1;
    return true;
}

bool rad_largest_number(int select_all, int& largest)
{
    largest = 0;
    ads_name ss;
    long length = 0;
    // With select_all, every POINT in the drawing is searched; otherwise the user selects them.
    const int made = select_all ? ss_all_type("POINT", ss, length) : ss_select_type("POINT", ss, length);
    // A drawing without POINTs holds no number: the search found none.
    if (!made) return select_all != 0;
    std::set<int> seen;
    for (long i = 0; i < length; ++i) {
        ads_name entity;
        if (acedSSName(ss, i, entity) != RTNORM) continue;
        xdata_read_rec& read = xdata_read_state();
        // The int32 is requested before the read, and found_int32 reports whether this entity
        // carried one.
        read.want_int32 = true;
        xdata_read_requested(entity, rad_listing_app);
        if (!read.found_int32) continue;
        // A repeated number raises one alert for each repeat, but the set counts it once.
        if (!seen.insert(read.int32).second) msg_alert_int("Point Duplicated no.", read.int32);
    }
    acedSSFree(ss);
    // The set is ordered, so its last element is the largest number; with no numbered points
    // largest stays 0, and the next number becomes 1.
    if (!seen.empty()) largest = *seen.rbegin();
    return true;
}

int rad_listing_dlg()
{
    rad_listing_rec& cfg = rad_listing();
    int luprec = 4;
    // LUPREC sets the decimals of the size tiles, 4 when the variable cannot be read.
    sysvar_get_int("LUPREC", luprec);
    // The dialog works on a copy; cfg changes only on OK or just before picking or numbering
    // polylines.
    rad_listing_rec edit = cfg;
    edit.modified_layer = 0;  // shown as "0" at each opening
    int new_radiate = 0;
    bool searched = false;  // the next free number was found this time

    auto modes = [&](ads_hdlg dialog) {
        // Picking and polyline numbering stay disabled until the next free number has been
        // searched for in this opening or new_radiate is set.
        const short pick = searched || new_radiate ? MODE_ENABLE : MODE_DISABLE;
        ads_mode_tile(dialog, "pick_pnt_btn", pick);
        ads_mode_tile(dialog, "select_pl_btn", pick);
        ads_mode_tile(dialog, "select_pnt_rb", MODE_DISABLE);
        ads_mode_tile(dialog, "change_pnt_layer_tg", edit.point_option == 1 ? MODE_ENABLE : MODE_DISABLE);
    };
    auto refresh = [&](ads_callback_packet* p) { modes(p->dialog); };
    dialog_def def{
        "Rad_Listing_Dlg.dcl",
        "rad_listing_dlg",
        {tile_layer("pointlayer_text", edit.point_layer), tile_layer("textlayer_text", edit.text_layer),
         tile_size("scale_text", edit.scale, luprec), tile_size("textheight_text", edit.text_height, luprec),
         tile_size("textwidth_text", edit.text_width, luprec),
         tile_real("textrot_text", edit.text_rotation, 6),
         tile_integer_within("startnumber_text", edit.next_number, INT_MIN, rad_number_last,
                             "Radiation numbers run up to 2147483646."),
         tile_toggle("numberpromp_tg", edit.number_prompt),
         tile_choice("create_pnt_rb", edit.point_option, 0) + refresh,
         tile_choice("select_pnt_rb", edit.point_option, 1) + refresh,
         tile_toggle("change_pnt_layer_tg", edit.modified_layer),
         tile_toggle("SelectAll_tg", edit.select_all), tile_toggle("new_radiate_tg", new_radiate) + refresh,
         tile_button("save_btn", DLGOK), tile_button("cancel_btn", DLGCANCEL),
         tile_button("select_obj_btn", 2), tile_button("rotation_btn", 3), tile_button("select_pl_btn", 4),
         tile_button("pick_pnt_btn", 5)}};
    // The modes are applied on opening and again, through refresh, whenever either point choice or
    // new_radiate changes.
    def.on_open = modes;
    const int status = dialog_run(def, [&](int pick) {
        switch (pick) {
            case 2: {
                int largest = 0;
                if (rad_largest_number(edit.select_all, largest)) {
                    // The guard keeps largest + 1 from overflowing; largest 41 gives 42.
                    edit.next_number = largest < INT_MAX ? largest + 1 : INT_MAX;
                    searched = true;
                }
                break;
            }
            case 3: {
                std::string bearing;
                if (pick_bearing_text(nullptr, bearing)) edit.text_rotation = std::atof(bearing.c_str());
                break;
            }
            case 4:
            case 5:
                // The edits are committed first because rad_pick_loop and rad_polylines_number
                // read cfg, not the copy.
                cfg = edit;
                if (pick == 4)
                    rad_polylines_number();
                else
                    rad_pick_loop();
                // The advanced counter is copied back so the start number tile follows the points
                // just made.
                edit.next_number = cfg.next_number;
                // Saved at once, so numbers used here stay recorded even if the dialog is then
                // cancelled.
                save_radlisting_cfg();
                break;
            default:
                break;
        }
        return true;
    });
    if (status == DLGOK) {
        // Cancel drops only the edits made since the last pick or polyline numbering.
        cfg = edit;
        save_radlisting_cfg();
    }
    return status;
}

int b_rad_create_pnt()
{
    // rad_setup must run first so the dialog opens on this drawing's settings; the dialog's result
    // is ignored.
    rad_setup();
    rad_listing_dlg();
    return 0;
}
