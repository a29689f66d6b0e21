// The route-curve command: its settings in the drawing ("TCURVE"), the dialog
// transition_curve_dlg with its picks, samples and calculation, the first
// chords asked on the command line, and the drawing of the curve.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads.h"
#include "adsdlg.h"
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
#include "resbuf_util.h"
#include "route_curve_commands.h"
#include "settings_store.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

constexpr const char* kApp = "TCURVE";
constexpr const char* kDefaultLayer = "Transition_curve";
constexpr const char* kDialogFile = "Transition_curve_Dlg.dcl";
constexpr int kStatusPickIp = 2, kStatusPickTable = 3, kStatusPickRotation = 4, kStatusCalculate = 5,
              kStatusView = 6, kStatusSample = 7;

// Whether the settings were read in the current drawing.
drawing_state<>& tcurve_drawing()
{
    // A function-local static, so every call returns the same object, made on the first call.
    static drawing_state<> s;
    return s;
}

// Reads the settings on the first use in a drawing: the curve layer's name
// from the settings layer, and the comma list that layer carries.
bool setup_settings()
{
    // When the settings were already read in this drawing, the work record is left as it is and
    // the read below is skipped.
    drawing_state<>& s = tcurve_drawing();
    if (!s.first_use()) return true;
    settings_key_rec key;
    // The key is built from the application name and the default layer name; drawing_setting_get
    // then gives the curve layer name stored in the drawing.
    settings_key_make(key, kApp, kDefaultLayer);
    std::string layer;
    // When this fails, the command stops: tcurve_command returns 0 before any dialog is shown.
    if (drawing_setting_get(key, layer) != RTNORM) {
        acedAlert("Fail Creating Layer :Orvik_Survey_temp");
        return false;
    }
    tcurve_work_rec& w = tcwk();
    // The record is reset first, so fields the stored list does not carry take the fresh record's
    // values and not those of an earlier drawing.
    w = tcurve_work_rec{};
    // An empty name, or one holding '*' or ',', is refused, and the layer of the fresh record
    // stays in place.
    if (!layer.empty() && layer.find_first_of("*,") == std::string::npos)
        w.layer = layer;
    else
        acutPrintf("\nThe stored curve layer \"%s\" is no layer name; \"%s\" is used.", layer.c_str(),
                   kDefaultLayer);
    std::string text;
    // The stored comma list is parsed only when the read gives 1; otherwise the fresh record's
    // values stand.
    if (drawing_setting_read(kApp, w.layer.c_str(), text) == 1) {
        // The numbers of unreadable fields are collected, but nothing here uses them.
        std::vector<int> bad;
        tcurve_settings_parse(text, w, bad);
    }
    // Marks the drawing as read, so later calls in the same drawing return at the first_use check.
    s.set_loaded();
    return true;
}

void tcurve_save(const tcurve_work_rec& w)
{
    // The layer name goes to the settings layer and the comma list to the curve layer itself,
    // through tcurve_settings_save below.
    tcurve_settings_save(kApp, w.layer, tcurve_settings_text(w));
}

// ---- first chords asked on the command line --------------------------------

void chord_header(int part, bool again, double start, double interval, double current)
{
    // Parts 1 and 2 each have their own header, and `again` does not affect them. Any other part
    // uses the REVERSE wording once the chord is asked again. The third number is where the chord
    // reaches: start + chord, or start − chord when going backwards.
    const char* format = part == 1   ? "\nFirst Transition Curve T1 CH : %.3f Sela %.3f Current CH: %.3f\n"
                         : part == 2 ? "\nCircular Transition Curve T2 CH : %.3f Sela %.3f Current CH: %.3f\n"
                         : again ? "\n2nd Trans. Curve (REVERSE CH) T4 CH : %.3f Sela %.3f Current CH: %.3f\n"
                                 : "\nSecond Transition Curve T4 CH : %.3f Sela %.3f Current CH: %.3f\n";
    acutPrintf(format, start, interval, current);
}

// "C": a chainage within the part gives the chord to it; "X" goes back.
double ask_chainage(double start, double chord, bool backwards, double length)
{
    // The loop repeats until the typed chainage gives a chord inside the part, or the answer is
    // not a number.
    for (;;) {
        const double current = backwards ? start - chord : start + chord;
        std::string out;
        const int answer = prompt_real_spec("0,X,Enter  <Chainage >", current, 3, out);
        // Any answer other than a number (1) keeps the chord that came in.
        if (answer != 1) return chord;
        const double chainage = std::atof(out.c_str());
        // The typed chainage becomes a chord measured from the start. For example, start 100 and
        // chainage 112.5 give 12.5 going forwards; going backwards, chainage 95 gives 5.
        const double to = backwards ? start - chainage : chainage - start;
        // Both bounds are strict. A chainage at the start, or at the far end of the part, gives a
        // chord of 0 or the full length, and is refused.
        if (to > 0 && to < length) return to;
        const double low = backwards ? start - length : start;
        const double high = backwards ? start : start + length;
        acutPrintf("\nThe chainage must lie between %.3f and %.3f.", low, high);
    }
}

// The loop repeats until a chord is accepted. The returned chord is the one used for the part.
double ask_first_chord(int part, double start, double interval, double chord, bool backwards, double length)
{
    // `again` is false only on the first pass, so a repeated header for part 3 or higher shows the
    // REVERSE wording.
    for (bool again = false;; again = true) {
        chord_header(part, again, start, interval, backwards ? start - chord : start + chord);
        std::string out;
        // A keyword answer gives 2: "A" accepts the chord; any other keyword goes through
        // ask_chainage, and the header then shows the new chord.
        const int answer = prompt_real_spec("0,A C,<A>ccept Enter  <C>hainage <Chord>", chord, 3, out);
        if (answer == 2) {
            if (out == "A") return chord;
            chord = ask_chainage(start, chord, backwards, length);
            continue;
        }
        // An answer that is neither a keyword nor a number keeps the chord as it stands.
        if (answer != 1) return chord;
        const double typed = std::atof(out.c_str());
        // Enter gives the chord as shown: it is taken.
        if (std::fabs(typed - real_round(chord, 3)) < 1e-9) return chord;
        // Each refusal ends its line, so that the chord asked again stands on its own.
        if (!(typed > 0))
            say_refused_value("A chord must be more than 0.");
        else if (!(typed < length))
            say_refused_value("A chord must be shorter than the part, " + rtos_decimal(length, 3) + ".");
        else
            chord = typed;
    }
}

// ---- the dialog --------------------------------------------------------------

// One run of the dialog: the values edited (taken on OK) and what was done.
struct tcurve_dialog_rec {
    // A copy of tcwk() that the tiles edit. tcwk() receives it only in finish, so a cancelled run
    // leaves the drawing's settings untouched.
    tcurve_work_rec edit;
    // The IP name of the settings at the start of the run; accept compares it with the edited
    // name.
    std::string previous_ip_name;
    // Set by pick_ip or a sample; it enables the calculate and view buttons.
    bool ip_picked = false;
    // Set by a picked table position, a typed one, or a sample; accept needs it when the IP name
    // has changed.
    bool table_picked = false;
    // Set only by a successful calculate; it alone enables OK, and a new IP pick clears it.
    bool calculated = false;
    int sample = 0;
    // True only while a sample is being finished. It makes finish also draw the straights, zoom,
    // and print the table.
    bool from_sample = false;
    // The zoom window of a loaded sample, used by finish only in that case.
    point3d_rec zoom1, zoom2;
};

void show_deflection(ads_hdlg dialog, const tcurve_dialog_rec& d)
{
    // The deflection D is shown as degrees, minutes and seconds in a tile that set_modes keeps
    // disabled, so it is display only.
    ads_set_tile(dialog, "t_defang", ("def.Angle :" + angle_deg_to_dms_text(d.edit.D, 0)).c_str());
}

void set_modes(ads_hdlg dialog, const tcurve_dialog_rec& d)
{
    auto mode = [&](const char* key, bool on) {
        ads_mode_tile(dialog, key, on ? MODE_ENABLE : MODE_DISABLE);
    };
    // OK is only enabled after a successful calculation; calculate and view need an IP; the second
    // transition length is editable only when two transitions are on.
    mode("ok", d.calculated);
    mode("cal_curve_btn", d.ip_picked);
    mode("view_btn", d.ip_picked);
    mode("t_length_of_trans_curve2", d.edit.two_transitions != 0);
    mode("t_defang", false);
}

bool intervals_given(const tcurve_work_rec& w)
{
    // Both intervals must be strictly positive. Otherwise an alert is shown and the dialog stays
    // open.
    if (w.interval_c > 0 && w.interval_t > 0) return true;
    acedAlert("Forgot Interval");
    return false;
}

// The elements and key points of the values in the dialog; an alert says
// what is wrong with them.
bool calculate(tcurve_dialog_rec& d)
{
    // The work is done on a copy, so when tcurve_elements refuses the values, d.edit keeps what
    // the user typed.
    tcurve_work_rec w = d.edit;
    // An empty string means the values make a curve; any other text is the reason shown in the
    // alert.
    const std::string why = tcurve_elements(w);
    if (!why.empty()) {
        acedAlert(why.c_str());
        d.calculated = false;
        return false;
    }
    // The T3 chainage printed here is ch_T2 + lc, not the stored ch_T3.
    acutPrintf("\ntcwk.lc %f tcwk.ch_T3 %f", w.lc, w.ch_T2 + w.lc);
    acutPrintf("\ntita %s", angle_deg_to_dms_text(w.theta, 0).c_str());
    acutPrintf("\nCH T1<%.3f> T2 <%.3f> T3 <%.3f> T4 <%.3f>", w.ch_T1, w.ch_T2, w.ch_T3, w.ch_T4);
    d.edit = w;
    d.calculated = true;
    return true;
}

// Three picks, each from the IP. Cancelling any one of them leaves d unchanged.
void pick_ip(tcurve_dialog_rec& d)
{
    ads_point ip, incoming, outgoing;
    if (acedGetPoint(nullptr, "\nPick Intersection IP:", ip) != RTNORM) return;
    if (acedGetPoint(ip, "\nPick Incoming IP:", incoming) != RTNORM) return;
    if (acedGetPoint(ip, "\nPick Outgoing IP:", outgoing) != RTNORM) return;
    const point3d_rec at = point_from_ads(ip), in = point_from_ads(incoming), out = point_from_ads(outgoing);
    // A leg of zero length has no bearing, so such picks are refused as a whole.
    if (dist_2d(at, in) < 1e-9 || dist_2d(at, out) < 1e-9) {
        acutPrintf("\nThe incoming and outgoing points must lie away from the IP; the picks are not taken.");
        return;
    }
    // The IP keeps only x and y; z is set to 0.
    d.edit.IP = {at.x, at.y, 0};
    d.edit.bearing_in = bearing_deg(at, in);
    d.edit.bearing_out = bearing_deg(at, out);
    // The deflection follows from the two bearings. Since the geometry changed, the curve must be
    // calculated again before OK is enabled.
    d.edit.D = tcurve_deflection_of(d.edit.bearing_in, d.edit.bearing_out);
    d.ip_picked = true;
    d.calculated = false;
}

void pick_table(tcurve_dialog_rec& d)
{
    ads_point at;
    // A cancelled pick leaves the position and table_picked as they were.
    if (acedGetPoint(nullptr, "\nPick Table Location :", at) != RTNORM) return;
    d.edit.table_x = at[X];
    d.edit.table_y = at[Y];
    d.table_picked = true;
}

void pick_rotation(tcurve_dialog_rec& d)
{
    double bearing = 0;
    // The rotation changes only when both points were picked.
    if (pick_two_points_bearing(nullptr, bearing)) d.edit.rotation = bearing;
}

// OK: the table needs a position of its own.
void accept(ads_callback_packet* packet, tcurve_dialog_rec& d)
{
    // A table at exactly 0,0 counts as no position at all.
    if (d.edit.table_x == 0.0 && d.edit.table_y == 0.0) {
        acedAlert("\nForgot pick table");
        return;
    }
    acutPrintf("\nt_ipname %s prev_t_ipname %s table_picked %i", d.edit.ip_name.c_str(),
               d.previous_ip_name.c_str(), d.table_picked ? 1 : 0);
    // When the IP name was changed but the table was neither picked nor typed, the position is
    // still the one of the previous IP, so OK is refused.
    if (d.edit.ip_name != d.previous_ip_name && !d.table_picked) {
        acedAlert("Table Location = prev IP \nPick ather Location");
        return;
    }
    // Only here does the dialog close with DLGOK; tcurve_command then calls finish.
    ads_done_dialog(packet->dialog, DLGOK);
}

// The tile with a further action after its own.
dialog_tile and_then(dialog_tile tile, std::function<void(ads_callback_packet*)> more)
{
    // The old action is captured by value, so the new one does not call itself. An empty old
    // action is skipped, and `more` always runs after it.
    tile.then = [first = tile.then, more](ads_callback_packet* packet) {
        if (first) first(packet);
        more(packet);
    };
    return tile;
}

dialog_def build_dialog(tcurve_dialog_rec& d)
{
    tcurve_work_rec& e = d.edit;
    // Reals are shown with the drawing's LUPREC decimals.
    const int decimals = sysvar_luprec();
    auto positive = [](double v) { return v > 0; };
    auto not_negative = [](double v) { return v >= 0; };
    // Accepts any finite value, so only NaN and infinities are refused.
    auto any = [](double v) { return std::isfinite(v); };
    const std::string kept = "The value is kept.";
    const std::string more = "The value must be more than 0.";
    const std::string not_less = "The value cannot be less than 0.";
    // With one transition, L2 follows L1 and its tile is rewritten. This runs after edits of L1
    // and after the toggle, so the two lengths stay equal.
    auto transition2_follows = [&d](ads_callback_packet* packet) {
        if (!d.edit.two_transitions) {
            d.edit.L2 = d.edit.L1;
            ads_set_tile(packet->dialog, "t_length_of_trans_curve2",
                         dialog_real_text(d.edit.L2, sysvar_luprec()).c_str());
        }
        ads_mode_tile(packet->dialog, "t_length_of_trans_curve2",
                      d.edit.two_transitions ? MODE_ENABLE : MODE_DISABLE);
    };
    // A table position typed counts as one picked.
    auto typed_position = [&d](ads_callback_packet* packet) {
        // Only text that str_is_number classes as 4 marks the table as picked; other text does
        // not.
        if (str_is_number(packet->value) == 4) d.table_picked = true;
    };
    // Builds a button action that closes the dialog with the given status only when both intervals
    // are set; otherwise the alert of intervals_given is shown and the dialog stays open.
    auto interval_then = [&d](int status) {
        return [&d, status](ads_callback_packet* packet) {
            if (intervals_given(d.edit)) ads_done_dialog(packet->dialog, status);
        };
    };
    // Each tile is bound by reference to a field of d.edit or d, so edits land in the record that
    // the pick and calculate steps also change.
    dialog_def def{
        kDialogFile,
        "transition_curve_dlg",
        {tile_text_checked(
             "t_ipname", e.ip_name,
             [](const std::string& name) { return !name.empty() && name.find(',') == std::string::npos; },
             "An IP name must not be empty and cannot hold a comma."),
         tile_real_checked("t_tcch", e.ch_T1, decimals, any, kept),
         tile_real_checked("t_radius_of_circular_curve", e.R, decimals, positive, more),
         and_then(tile_real_checked("t_length_of_trans_curve1", e.L1, decimals, not_negative, not_less),
                  transition2_follows),
         tile_real_checked("t_length_of_trans_curve2", e.L2, decimals, not_negative, not_less),
         tile_real_checked("t_min_chord", e.min_chord, decimals, not_negative, not_less),
         tile_real_checked("t_rc_interval", e.interval_c, decimals, positive, more),
         tile_real_checked("t_ls_interval", e.interval_t, decimals, positive, more),
         tile_real_checked("t_scale", e.scale, decimals, positive, more),
         tile_real_checked("t_txth", e.text_height, decimals, positive, more),
         tile_real_checked("t_width", e.text_width, decimals, positive, more),
         and_then(tile_real_checked("t_x", e.table_x, decimals, any, kept), typed_position),
         and_then(tile_real_checked("t_y", e.table_y, decimals, any, kept), typed_position),
         tile_real_checked("t_rot", e.rotation, decimals, any, kept),
         tile_layer("t_layer", e.layer),
         tile_action("t_defang", nullptr),
         tile_toggle("second_ls_tg", e.two_transitions) + transition2_follows,
         tile_toggle("start_coord_tg", e.ask_chords),
         tile_toggle("print_tg", e.print_flag),
         tile_toggle("lies_tg", e.curve_length),
         tile_popup("sampel_pop", d.sample, tcurve_sample_names()) +
             [&d](ads_callback_packet* packet) {
                 // Choosing the first entry (0) does nothing. Any other sample closes the dialog,
                 // and tcurve_command loads and finishes it.
                 if (d.sample > 0) ads_done_dialog(packet->dialog, kStatusSample);
             },
         tile_action("ok", [&d](ads_callback_packet* packet) { accept(packet, d); }),
         tile_button("cancel", DLGCANCEL),
         tile_button("pickip_btn", kStatusPickIp),
         tile_button("picktbl_btn", kStatusPickTable),
         tile_button("pickrot_btn", kStatusPickRotation),
         tile_action("cal_curve_btn", interval_then(kStatusCalculate)),
         tile_action("view_btn", interval_then(kStatusView))}};
    // Runs when the dialog opens, so after each pick the deflection and the enabled tiles match d.
    def.on_open = [&d](ads_hdlg dialog) {
        show_deflection(dialog, d);
        set_modes(dialog, d);
    };
    return def;
}

// The curve as temporary lines: the straights to T1 and T4 and the stations.
void view_curve(tcurve_dialog_rec& d)
{
    // Calculating first fills T1, T4 and the elements that tcurve_set_out needs.
    if (!calculate(d)) return;
    // A null chord asker: the preview never prompts for chords.
    const tcurve_table_rec table = tcurve_set_out(d.edit, nullptr);
    auto draw = [](const point3d_rec& a, const point3d_rec& b, int colour) {
        ads_point from, to;
        point_to_ads(a, from);
        point_to_ads(b, to);
        // acedGrDraw draws temporary vectors only, which vanish on the next redraw, so the preview
        // adds nothing to the drawing.
        acedGrDraw(from, to, colour, 0);
    };
    draw(d.edit.IP, d.edit.T1, 1);
    draw(d.edit.IP, d.edit.T4, 1);
    const tcurve_row_rec* previous = nullptr;
    for (const tcurve_row_rec& row : table.rows) {
        // Rows marked duplicate are skipped, so a station listed twice is not joined to itself.
        if (row.duplicate) continue;
        if (previous) draw(previous->point, row.point, 3);
        previous = &row;
    }
}

// Sets out, saves and draws the curve of the dialog's values; false (after
// the alert) when they make no curve.
bool finish(tcurve_dialog_rec& d)
{
    if (!calculate(d)) return false;
    // Chords are asked on the command line only when the toggle is on.
    const tcurve_chord_asker ask = d.edit.ask_chords ? tcurve_chord_asker(ask_first_chord) : nullptr;
    const tcurve_table_rec table = tcurve_set_out(d.edit, ask);
    // tcwk() takes the edited values only here, after a successful calculation; they are then
    // saved, reported and drawn.
    tcwk() = d.edit;
    tcurve_save(d.edit);
    tcurve_report_print(d.edit);
    tcurve_draw(d.edit, table);
    // A sample also gets its two straights as lines on the curve layer, a zoom to its window, and
    // the table on the command line.
    if (d.from_sample) {
        line_make(d.edit.IP, d.edit.T1, d.edit.layer);
        line_make(d.edit.IP, d.edit.T4, d.edit.layer);
        zoom_window(d.zoom1, d.zoom2);
        tcurve_table_print(table);
    }
    return true;
}

}  // namespace

bool tcurve_setup()
{
    return setup_settings();
}

namespace {

const settings_table<tcurve_work_rec>& tcurve_table()
{
    using field = settings_field<tcurve_work_rec>;
    using rec = tcurve_work_rec;
    // Built once, on the first call: the six fields shared with the radiation settings, followed
    // by the curve's own.
    static const settings_table<rec> table = [] {
        settings_table<rec> made{kApp, tcurve_table_fields<rec>()};
        const std::vector<field> rest = {
            field("IP name", &rec::ip_name),
            field("first chainage", &rec::ch_T1).stored(3),
            field("first transition", &rec::L1).stored(3).non_negative(),
            field("two transitions", &rec::two_transitions).flag(),
            field("second transition", &rec::L2).stored(3).non_negative(),
            field("radius", &rec::R).stored(3).non_negative(),
            field("shortest chord", &rec::min_chord).stored(3).non_negative(),
            field("transition interval", &rec::interval_t).stored(3).non_negative(),
            field("circular interval", &rec::interval_c).stored(3).non_negative(),
            field("print", &rec::print_flag).flag(),
            field("chords asked", &rec::ask_chords).flag(),
            field("circular length", &rec::curve_length).flag()};
        // The curve's fields are appended after the shared six.
        made.fields.insert(made.fields.end(), rest.begin(), rest.end());
        return made;
    }();
    return table;
}

}  // namespace

std::string tcurve_settings_text(const tcurve_work_rec& w)
{
    return settings_text(tcurve_table(), w);
}

void tcurve_settings_parse(const std::string& text, tcurve_work_rec& w, std::vector<int>& bad_fields)
{
    // Fields the text does not give keep their values in w, and their numbers are added to
    // bad_fields.
    settings_read(tcurve_table(), text, w, &bad_fields);
}

int tcurve_command()
{
    // When the settings cannot be read, the command ends with 0.
    if (!tcurve_setup()) return 0;
    tcurve_dialog_rec d;
    // The dialog starts from the drawing's settings, but works on its own copy.
    d.edit = tcwk();
    d.previous_ip_name = tcwk().ip_name;
    // The IP is picked anew in every run.
    d.edit.IP = {};
    // The bearings and deflection are cleared along with the IP. ip_picked starts false, so
    // calculate and view stay disabled until the IP is picked.
    d.edit.bearing_in = d.edit.bearing_out = d.edit.D = 0;
    acutPrintf("\ndialog_file :%s", dialog_path(kDialogFile).c_str());
    dialog_def def = build_dialog(d);
    // Each button that needs the drawing closes the dialog with its status. After the pick or the
    // step, the dialog is shown again with d's values.
    for (;;) {
        const int status = dialog_show(def);
        switch (status) {
            case DLGOK:
                // When finish fails, its alert has been shown and the dialog opens again.
                if (finish(d)) return 1;
                break;
            case kStatusPickIp:
                pick_ip(d);
                break;
            case kStatusPickTable:
                pick_table(d);
                break;
            case kStatusPickRotation:
                pick_rotation(d);
                break;
            case kStatusCalculate:
                calculate(d);
                break;
            case kStatusView:
                view_curve(d);
                break;
            case kStatusSample: {
                // The user's chord and length toggles are kept across the sample, which overwrites
                // the rest of d.edit.
                const int ask = d.edit.ask_chords, length = d.edit.curve_length;
                tcurve_sample_load(d.sample, d.edit, d.zoom1, d.zoom2);
                d.edit.ask_chords = ask;
                d.edit.curve_length = length;
                // These flags let the dialog open with the sample's values usable when finish
                // fails; from_sample is then cleared, so a later OK does not zoom.
                d.ip_picked = true;
                d.table_picked = true;
                d.from_sample = true;
                if (finish(d)) return 1;
                d.from_sample = false;
                break;
            }
            default:  // cancel, or a dialog that could not be shown
                return 0;
        }
    }
}

int tcurve_circle_chords_command()
{
    const tcurve_work_rec& w = tcwk();
    // A circle needs a positive radius and an arc longer than 1e-6 between T2 and T3. The negated
    // tests also refuse NaN.
    if (!(w.R > 0) || !(w.ch_T3 - w.ch_T2 > 1e-6)) {
        acutPrintf("\nNo curve has been computed yet: set out a route curve first.");
        return 0;
    }
    // Each chord is asked when the curve asks its chords; "X" ends there.
    auto chord_of = [&w](double chord) {
        // Without asked chords, each chord is the one the curve offers.
        if (!w.ask_chords) return chord;
        for (;;) {
            std::string out;
            const int answer = prompt_real_spec("0,X,Enter Circular Curve Chord", chord, 3, out);
            // An answer that is not a number gives 0, which ends the setting out at that station.
            if (answer != 1) return 0.0;
            const double typed = std::atof(out.c_str());
            // Chords of 0 or less are refused, and the same chord is asked again.
            if (typed > 0) return typed;
            say_refused_value("A chord must be more than 0.");
        }
    };
    const std::vector<tcurve_station_rec> stations = tcurve_circle_by_chords(w, chord_of);
    tcurve_table_rec table;
    int number = 0;
    for (size_t i = 0; i < stations.size(); ++i) {
        tcurve_row_rec row;
        // Copies the station part of the row; the row's name and part are set below.
        static_cast<tcurve_station_rec&>(row) = stations[i];
        row.part = 2;
        // A station counts as T3 when its chainage is within 1e-6 of ch_T3. For example, stations
        // at T2, two inner chords and T3 are named T2, C1, C2, T3.
        const bool at_T3 = i > 0 && std::fabs(stations[i].chainage - w.ch_T3) < 1e-6;
        row.name = i == 0 ? "T2" : at_T3 ? "T3" : "C" + std::to_string(++number);
        table.rows.push_back(row);
        // The first station, T2, gets no POINT; every later station does, on the curve layer.
        if (i > 0) point_make(row.point, w.layer);
    }
    tcurve_table_print(table);
    // 1 only when at least one station beyond T2 was set out.
    return stations.size() > 1 ? 1 : 0;
}

void tcurve_settings_save(const char* app, const std::string& layer, const std::string& text)
{
    // The curve layer is made first, so the list can be written to it. A failure of either write
    // is reported by settings_save_failed.
    layer_ensure(layer.c_str());
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, app, layer.c_str(), 1) != RTNORM ||
        layer_xdata_put(layer.c_str(), app, text.c_str(), 1) != RTNORM)
        settings_save_failed(layer);
}
