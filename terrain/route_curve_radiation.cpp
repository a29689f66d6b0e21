// The radiation table of a route curve: the bearing and distance from a
// station point to every station of a curve polyline that the route-curve
// command drew, with their norths and easts. Settings "TCURVE_RAD".
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads.h"
#include "adsdlg.h"
#include "angles.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "drawing_state.h"
#include "geometry.h"
#include "layers.h"
#include "messages.h"
#include "numbers.h"
#include "polyline_read.h"
#include "prompts.h"
#include "resbuf_util.h"
#include "route_curve_commands.h"
#include "selection_sets.h"
#include "settings_store.h"
#include "sysvar.h"
#include "text_fields.h"
#include "xdata_read.h"

namespace {

// The radiation table keeps its settings under its own application name, apart from the curve's
// "TCURVE".
constexpr const char* kApp = "TCURVE_RAD";
constexpr const char* kDefaultLayer = "Transition_curve_tbl";
constexpr const char* kDialogFile = "Transition_curve_rad_Dlg.dcl";
// The statuses that close the dialog for a pick on the command line; any other status but DLGOK
// ends the command.
constexpr int kStatusPickStation = 2, kStatusPickTable = 3, kStatusPickRotation = 4, kStatusSelectCurve = 5;

struct rad_settings_rec {
    std::string layer = kDefaultLayer;
    // These are the values used when the drawing holds no settings of its own; setup then copies
    // the sizes and rotation from the curve settings.
    double scale = 1000.0, text_height = 1.3, text_width = 1.0, rotation = 90.0;
    double table_x = 0, table_y = 0;
    std::string station_name = "1";
    // A toggle value: nonzero rounds the seconds of the bearings.
    int round_seconds = 0;
};

// The settings of the current drawing, loaded once read there.
struct rad_state_rec {
    rad_settings_rec settings;
};

drawing_state<rad_state_rec>& rad_drawing()
{
    static drawing_state<rad_state_rec> s;
    return s;
}

rad_state_rec& state()
{
    return rad_drawing().kept();
}

// A curve polyline read back: its stations, their names and its IP's name.
struct curve_rec {
    // The points and names run in parallel: read_curve accepts a curve only when there is one name
    // for each vertex.
    std::vector<point3d_rec> points;
    std::vector<std::string> names;
    std::string ip_name;
};

const settings_table<rad_settings_rec>& rad_table()
{
    using field = settings_field<rad_settings_rec>;
    static const settings_table<rad_settings_rec> table = [] {
        settings_table<rad_settings_rec> made{kApp, tcurve_table_fields<rad_settings_rec>()};
        // The radiation's own two fields come after the six shared with the curve settings.
        made.fields.push_back(field("station name", &rad_settings_rec::station_name));
        made.fields.push_back(field("seconds to tens", &rad_settings_rec::round_seconds).flag());
        return made;
    }();
    return table;
}

std::string settings_text(const rad_settings_rec& r)
{
    return settings_text(rad_table(), r);
}

// The settings of the drawing; on first use the sizes and rotation of the
// curve settings.
bool setup()
{
    rad_state_rec& s = rad_drawing().here();
    // Once read in this drawing, the kept settings are used as they are.
    if (rad_drawing().loaded()) return true;
    // The curve settings are read first, because the fallback below copies from tcwk().
    if (!tcurve_setup()) return false;
    settings_key_rec key;
    settings_key_make(key, kApp, kDefaultLayer);
    std::string layer;
    if (drawing_setting_get(key, layer) != RTNORM) {
        acedAlert("Fail Creating Layer :Orvik_Survey_temp");
        return false;
    }
    rad_settings_rec& r = s.settings;
    r = rad_settings_rec{};
    // An invalid stored layer name is ignored without a message, and the default table layer is
    // used.
    if (!layer.empty() && layer.find_first_of("*,") == std::string::npos) r.layer = layer;
    std::string text;
    if (drawing_setting_read(kApp, r.layer.c_str(), text) == 1) {
        settings_read(rad_table(), text, r);
    } else {
        const tcurve_work_rec& w = tcwk();
        r.scale = w.scale;
        r.text_height = w.text_height;
        r.text_width = w.text_width;
        r.rotation = w.rotation;
    }
    rad_drawing().set_loaded();
    return true;
}

void save(const rad_settings_rec& r)
{
    tcurve_settings_save(kApp, r.layer, settings_text(r));
}

// The picked entity as a curve of the route-curve command: an LWPOLYLINE
// whose "TCURVE" data ("<vertices>,T1,<n>,T2,<n>,T3,<n>,T4,<IP name>") agrees
// with its vertices. False after "Not LWPOLYLINE" or "Invalid Curve".
bool read_curve(const ads_name entity, curve_rec& curve)
{
    // A wrong entity type is alerted and then redrawn, and the caller keeps its curve.
    if (!ent_is_type(entity, "LWPOLYLINE")) {
        acedAlert("Not LWPOLYLINE");
        acedRedraw(entity, 1);
        return false;
    }
    std::string data;
    curve_rec read;
    bool valid = ent_xdata_get_string(entity, "TCURVE", data) == 1;
    if (valid) {
        // The data is split at the first comma and at ",T4,". For example,
        // "5,T1,0,T2,1,T3,3,T4,P1" gives count "5", summary "T1,0,T2,1,T3,3,T4" and IP name "P1".
        const size_t after_count = data.find(',');
        const size_t after_t4 = data.find(",T4,");
        valid = after_count != std::string::npos && after_t4 != std::string::npos && after_count < after_t4;
        if (valid) {
            const std::string count = data.substr(0, after_count);
            const std::string summary = data.substr(after_count + 1, after_t4 + 3 - after_count - 1);
            read.ip_name = data.substr(after_t4 + 4);
            // The count must be whole-number text (str_is_number gives 4, with no point), and it
            // must equal both the polyline's vertex count and the number of names.
            valid = str_is_number(count) == 4 && count.find('.') == std::string::npos &&
                    tcurve_names_from_summary(summary, read.names) && lwpoly_read_vertices(entity, -1) == 1 &&
                    std::atol(count.c_str()) == static_cast<long>(lwpoly_vertices.vertices.size()) &&
                    read.names.size() == lwpoly_vertices.vertices.size();
        }
    }
    if (!valid) {
        acedAlert("Invalid Curve");
        acedRedraw(entity, 1);
        return false;
    }
    // lwpoly_read_vertices above filled lwpoly_vertices; the points are taken from there.
    for (const numbered_point& v : lwpoly_vertices.vertices) read.points.push_back(v.point);
    // The curve is assigned only on success, so a failed read leaves the caller's curve unchanged.
    curve = read;
    return true;
}

bool select_curve(curve_rec& curve)
{
    ads_name entity;
    ads_point picked;
    if (acedEntSel("\nSelect Lwpolyline Curve", entity, picked) != RTNORM) {
        acutPrintf("\nNothing selected.");
        return false;
    }
    return read_curve(entity, curve);
}

void draw_table(const rad_settings_rec& r, const curve_rec& curve, const point3d_rec& station)
{
    layer_ensure(r.layer.c_str());
    // With scale 1000, s() is 1. The headings start at 0, 7, 19, 34 and 49 text units, and each
    // value is right-aligned a few scaled units before the start of the next column.
    tcurve_text_rows out({r.table_x, r.table_y, 0}, r.rotation, r.text_height, r.text_width, r.scale,
                         r.layer);
    char line[512];
    std::snprintf(line, sizeof line, "CURVE IP : %s", curve.ip_name.c_str());
    out.left(0, line);
    out.next(2);
    // The first value printed is the station's y and the second its x, matching the north and east
    // columns below.
    std::snprintf(line, sizeof line, "STN : %s (U %.3f T %.3f)", r.station_name.c_str(), station.y,
                  station.x);
    out.left(0, line);
    out.next(2);
    const double u = out.u(), s = out.s();
    out.left(0, "NO");
    out.left(7 * u, "BERING");
    out.left(19 * u, "JARAK");
    out.left(34 * u, "UTARA");
    out.left(49 * u, "TIMUR");
    out.next(2);
    for (size_t i = 0; i < curve.points.size(); ++i) {
        const point3d_rec& p = curve.points[i];
        out.left(0, curve.names[i]);
        // The bearing runs from the station to each vertex, shown in degrees, minutes and seconds,
        // with the seconds rounded when round_seconds is set.
        out.right(19 * u - 7 * s, angle_deg_to_dms_label(bearing_deg(station, p), r.round_seconds));
        out.right(34 * u - 10 * s, real_format(dist_2d(station, p), 3));
        out.right(49 * u - 8 * s, real_format(p.y, 3));
        out.right(64 * u - 8 * s, real_format(p.x, 3));
        out.next(2);
    }
}

}  // namespace

int tcurve_rad_command()
{
    if (!setup()) return 0;
    curve_rec curve;
    if (!select_curve(curve)) return 0;
    // The dialog edits a copy; the drawing's settings change only after OK.
    rad_settings_rec edit = state().settings;
    point3d_rec station;
    bool station_picked = false;
    const int decimals = sysvar_luprec();
    auto positive = [](double v) { return v > 0; };
    auto any = [](double v) { return std::isfinite(v); };
    const std::string kept = "The value is kept.";
    const std::string more = "The value must be more than 0.";
    auto no_comma = [](const std::string& name) {
        return !name.empty() && name.find(',') == std::string::npos;
    };
    dialog_def def{
        kDialogFile,
        "transition_curve_rad_dlg",
        {tile_layer("t_layer", edit.layer),
         tile_real_checked("t_scale", edit.scale, decimals, positive, more),
         tile_real_checked("t_txth", edit.text_height, decimals, positive, more),
         tile_real_checked("t_width", edit.text_width, decimals, positive, more),
         tile_real_checked("t_rot", edit.rotation, decimals, any, kept),
         tile_text_checked("t_stname", edit.station_name, no_comma,
                           "A station name must not be empty and cannot hold a comma."),
         tile_toggle("round_tg", edit.round_seconds),
         tile_real_checked("ts_x", edit.table_x, decimals, any, kept),
         tile_real_checked("ts_y", edit.table_y, decimals, any, kept), tile_action("t_ipname", nullptr),
         tile_button("pickstn_btn", kStatusPickStation), tile_button("picktbl_btn", kStatusPickTable),
         tile_button("pickrot_btn", kStatusPickRotation), tile_button("selobj_btn", kStatusSelectCurve),
         tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)}};
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "t_ipname", curve.ip_name.c_str());
        ads_mode_tile(dialog, "t_ipname", MODE_DISABLE);
        char where[128] = "Station: not picked";
        if (station_picked)
            std::snprintf(where, sizeof where, "Station: N %.3f E %.3f", station.y, station.x);
        ads_set_tile(dialog, "stn_text", where);
        // A table at 0,0 counts as unset, so OK is enabled only once a station was picked and a
        // table position is given.
        const bool table_given = edit.table_x != 0.0 || edit.table_y != 0.0;
        ads_mode_tile(dialog, "ok", station_picked && table_given ? MODE_ENABLE : MODE_DISABLE);
    };
    for (;;) {
        const int status = dialog_show(def);
        if (status == DLGOK) break;
        if (status == kStatusPickStation) {
            ads_point at;
            if (acedGetPoint(nullptr, "\nPick Stn point :", at) == RTNORM) {
                station = {at[X], at[Y], 0};
                station_picked = true;
            }
        } else if (status == kStatusPickTable) {
            ads_point at;
            if (acedGetPoint(nullptr, "\nPick Table Location :", at) == RTNORM) {
                edit.table_x = at[X];
                edit.table_y = at[Y];
            }
        } else if (status == kStatusPickRotation) {
            double bearing = 0;
            if (pick_two_points_bearing(nullptr, bearing)) edit.rotation = bearing;
        } else if (status == kStatusSelectCurve) {
            // A failed selection keeps the curve already read, because read_curve assigns only on
            // success.
            select_curve(curve);
        } else {
            // Cancel, or any status not handled above, ends the command without drawing or saving.
            return 0;
        }
    }
    // The settings are kept for the drawing and saved before the table is drawn.
    state().settings = edit;
    save(edit);
    draw_table(edit, curve, station);
    return 1;
}
