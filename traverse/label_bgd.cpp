// The bearing-distance label commands b_selbgd, b_pickbgd and b_autodist:
// the legs of the selected or picked entities, labelled with the settings of
// label_bgd_settings.cpp, shown in the dialogs of label_bgd_dialogs.cpp.
#include "label_bgd.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ads.h"
#include "adsdlg.h"
#include "dialog_conventions.h"
#include "entity_makers.h"
#include "entity_readers.h"
#include "geometry.h"
#include "layers.h"
#include "messages.h"
#include "numbers.h"
#include "plan_view.h"
#include "prompts.h"
#include "selection_sets.h"
#include "settings_store.h"
#include "sysvar.h"
#include "text_fields.h"
#include "units.h"

namespace {

// The placement code field of bgd_style_rec holds ten chars: nine plus the terminator.
constexpr size_t sbgdtype_max = 9;
// Indexes into lbgd_cfg.accepted, so each command keeps its own record of whether its first-call
// dialog has been passed.
enum { cmd_selbgd = 0, cmd_pickbgd = 1, cmd_autodist = 2 };

// A selection set freed when it goes out of scope, whichever way the command ends.
struct selection_guard {
    ads_name ss{0, 0};
    // Set only after acedSSGet succeeds, so the destructor never frees a set that was not made.
    bool made = false;
    ~selection_guard()
    {
        if (made) acedSSFree(ss);
    }
};

std::string format(const char* pattern, const std::string& value)
{
    // The pattern must fit in the 128 spare bytes; a longer result is cut by snprintf.
    std::vector<char> buffer(value.size() + 128);
    std::snprintf(buffer.data(), buffer.size(), pattern, value.c_str());
    return buffer.data();
}

point3d_rec to_point(const ads_point p)
{
    // Drops z, so every leg is labelled in plan.
    return point3d_rec{p[0], p[1], 0};
}

// Takes the LISP argument as the placement: refused when longer than the
// placement code holds.
bool set_placement(const char* argument)
{
    // A null argument reads as empty text.
    const std::string text = argument ? argument : "";
    if (text.size() > sbgdtype_max) {
        acutPrintf("%s", format("\nPlacement \"%s\" is too long (at most 9 characters).", text).c_str());
        return false;
    }
    lbgd_cfg.sbgdtype = text;
    acutPrintf("\nlbgd_cfg.sbgdtype :%s", text.c_str());
    // Only "Auto", in any letter case, selects automatic placement (0); any other text, including
    // empty, places by code (1).
    lbgd_cfg.placement = strcasecmp(text.c_str(), "Auto") == 0 ? 0 : 1;
    return true;
}

// ---- legs of the selected entities ----------------------------------------

void label_legs(const std::vector<point3d_rec>& vertices)
{
    // One label per pair of consecutive vertices; fewer than two vertices label nothing, and a
    // refused label does not stop the rest.
    for (size_t i = 1; i < vertices.size(); ++i) bgd_label_leg(vertices[i - 1], vertices[i]);
}

// A closed polyline's last leg runs back to its first vertex, unless its last
// vertex is already there.
void close_legs(std::vector<point3d_rec>& vertices)
{
    // With two vertices a closing leg would only repeat the single leg backwards. The comparison
    // is exact, and z is ignored.
    if (vertices.size() < 3) return;
    const point3d_rec& first = vertices.front();
    const point3d_rec& last = vertices.back();
    if (first.x == last.x && first.y == last.y) return;
    vertices.push_back(first);
}

// The vertices of an LWPOLYLINE (group 90 of them); a closed one (flag 1)
// has its closing leg too.
void label_lwpolyline(const ads_name entity)
{
    resbuf* list = acdbEntGet(entity);
    if (!list) return;
    // -1 means no group 90 was seen.
    long count = -1;
    int flags = 0;
    std::vector<point3d_rec> vertices;
    for (resbuf* node = list; node; node = node->rbnext) {
        if (node->restype == 90) count = node->resval.rlong;
        if (node->restype == 70) flags = node->resval.rint;
        if (node->restype == 10) vertices.push_back(to_point(node->resval.rpoint));
    }
    acutRelRb(list);
    // Keeps only the first count points when the list holds more; a missing or larger count leaves
    // them all.
    if (count >= 0 && static_cast<size_t>(count) < vertices.size())
        vertices.resize(static_cast<size_t>(count));
    if (flags & 1) close_legs(vertices);
    label_legs(vertices);
}

void label_line(const ads_name entity)
{
    point3d_rec start, end;
    // A line whose end points cannot be read is skipped without a message.
    if (ent_point_get(entity, 10, start) && ent_point_get(entity, 11, end)) {
        start.z = end.z = 0;
        bgd_label_leg(start, end);
    }
}

// POLYLINE header flags: closed, polygon mesh, polyface mesh; the vertex flags
// of a spline's fitted vertex and frame point, and of a 3D polyline's vertex.
constexpr int polyline_closed = 1;
constexpr int polyline_meshes = 16 | 64;
constexpr int vertex_spline_fit = 8;
constexpr int vertex_spline_frame = 16;
constexpr int vertex_3d = 32;

// The VERTEX entities up to SEQEND, labelled in plan: all of them when the
// first one's flag is 0; the spline-fitted ones after a first vertex that is
// a spline frame point; the flag of a 3D polyline's vertices (32) counts for
// nothing, so a 3D POLYLINE is labelled like a 2D one. A closed one has its
// closing leg too. Meshes, and vertices of any other kind, are not labelled;
// they are counted here and said after the pass.
struct polyline_refusals {
    int meshes = 0;
    int other_vertices = 0;
};
// Shared by every label_polyline call of a pass and emptied by say_polylines_refused.
polyline_refusals polylines_refused;

void say_polylines_refused()
{
    if (polylines_refused.meshes > 0)
        acutPrintf("\n%d polygon or polyface mesh(es) not labelled.", polylines_refused.meshes);
    if (polylines_refused.other_vertices > 0)
        acutPrintf(
            "\n%d POLYLINE(s) not labelled: the first vertex is neither a plain vertex nor a spline "
            "frame point.",
            polylines_refused.other_vertices);
    // Reset so the next command counts from zero.
    polylines_refused = polyline_refusals{};
}

void label_polyline(const ads_name header)
{
    int header_flags = 0;
    // An unreadable header leaves the flags at 0, so the polyline is treated as an open 2D one.
    if (resbuf* list = acdbEntGet(header)) {
        for (resbuf* node = list; node; node = node->rbnext)
            if (node->restype == 70) header_flags = node->resval.rint;
        acutRelRb(list);
    }
    if (header_flags & polyline_meshes) {
        ++polylines_refused.meshes;
        return;
    }
    std::vector<point3d_rec> vertices;
    int first_flag = -1;
    // Walks forward from the header through the entities that follow it, with acdbEntNext.
    ads_name current{header[0], header[1]};
    ads_name next;
    while (acdbEntNext(current, next) == RTNORM) {
        resbuf* list = acdbEntGet(next);
        if (!list) break;
        std::string type;
        int flag = 0;
        point3d_rec location;
        bool has_location = false;
        for (resbuf* node = list; node; node = node->rbnext) {
            if (node->restype == 0) type = node->resval.rstring;
            // Clearing 32 makes a 3D vertex (32) read as a plain one (0) and a 3D spline-fitted
            // vertex (40) read as 8.
            if (node->restype == 70) flag = node->resval.rint & ~vertex_3d;
            if (node->restype == 10) {
                location = to_point(node->resval.rpoint);
                location.z = 0;
                has_location = true;
            }
        }
        acutRelRb(list);
        // Any other entity type ends the walk; the vertices kept so far are still labelled.
        if (strcasecmp(type.c_str(), "VERTEX") != 0) break;  // SEQEND or the next entity
        if (first_flag < 0) {
            first_flag = flag;
            // For example, a first vertex flagged 40 masks to 8 and is refused, and the whole
            // polyline is skipped with nothing labelled.
            if (first_flag != 0 && first_flag != vertex_spline_frame) {
                ++polylines_refused.other_vertices;
                return;
            }
            // A first vertex that is a frame point is not kept itself.
            if (first_flag == 0 && has_location) vertices.push_back(location);
        } else if (has_location && (first_flag == 0 || flag == vertex_spline_fit)) {
            vertices.push_back(location);
        }
        current[0] = next[0];
        current[1] = next[1];
    }
    // For a spline, the closing leg joins the last fitted vertex to the first fitted one.
    if (header_flags & polyline_closed) close_legs(vertices);
    label_legs(vertices);
}

// Values 11 to 13 follow the installed table; saved when the table is on.
void save_table_position()
{
    if (lbgd_cfg.values.table_on != 1) return;
    lbgd_cfg.values.table_x = bgd_style_current.table_pos.x;
    lbgd_cfg.values.table_y = bgd_style_current.table_pos.y;
    lbgd_cfg.values.table_row = bgd_style_current.table_row;
    lbgd_cfg_save(bgd_style_current.label_layer);
}

}  // namespace

int b_selbgd(const char* mode)
{
    // A refused placement ends the command before any settings are loaded or shown.
    if (!set_placement(mode)) return 0;
    if (lbgd_cfg_init(1) == 0) return 0;
    if (!lbgd_cfg.accepted[cmd_selbgd].loaded()) {
        lbgd_cfg.accepted[cmd_selbgd].set_loaded();
        // Dialog mode 2 is used for automatic placement, 3 for placement by code.
        if (label_bgd_dlg(lbgd_cfg.placement == 0 ? 2 : 3) != 1) return 0;
        bgd_style_defaults(lbgd_style);
    }
    lbgd_style_apply();

    acutPrintf("\nSelect object :");
    selection_guard selection;
    long length = 0;
    // Ends with RTERROR when nothing is selected; the guard frees any set that was made.
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, selection.ss) != RTNORM) return RTERROR;
    selection.made = true;
    if (acedSSLength(selection.ss, &length) != RTNORM || length <= 0) return RTERROR;

    acutPrintf("\nProcessing selected items ...");
    // An ads_name is an array, which a vector cannot hold, so each name is kept as its two parts
    // and rebuilt in the pass.
    std::vector<std::array<long, 2>> lines, lwpolylines, polylines;
    for (long i = 0; i < length; ++i) {
        ads_name entity;
        std::string type;
        // One unreadable entity ends the command before any leg is labelled.
        if (acedSSName(selection.ss, i, entity) != RTNORM || !ent_get_string(entity, 0, type)) {
            acutPrintf("\nSelected object error!");
            return RTERROR;
        }
        // Entities of any other type are dropped without being counted.
        if (strcasecmp(type.c_str(), "LINE") == 0)
            lines.push_back({entity[0], entity[1]});
        else if (strcasecmp(type.c_str(), "LWPOLYLINE") == 0)
            lwpolylines.push_back({entity[0], entity[1]});
        else if (strcasecmp(type.c_str(), "POLYLINE") == 0)
            polylines.push_back({entity[0], entity[1]});
    }
    acutPrintf("\nFound %i LINE", static_cast<int>(lines.size()));
    acutPrintf("\nFound %i LWPOLYLINE", static_cast<int>(lwpolylines.size()));
    acutPrintf("\nFound %i POLYLINE", static_cast<int>(polylines.size()));

    // Each pass restarts the progress count, shown as items done out of that pass's total.
    auto pass = [](const std::vector<std::array<long, 2>>& items, void (*label)(const ads_name)) {
        progress_reset();
        for (size_t i = 0; i < items.size(); ++i) {
            const ads_name entity{items[i][0], items[i][1]};
            label(entity);
            progress_percent(static_cast<int>(i + 1), static_cast<int>(items.size()));
        }
    };
    // The progress line overwrites its own line: start it below the counts.
    acutPrintf("\n");
    // Labels, and any table rows, come out LWPOLYLINEs first, then LINEs, then POLYLINEs, not in
    // selection order.
    pass(lwpolylines, label_lwpolyline);
    pass(lines, label_line);
    pass(polylines, label_polyline);
    // Refusals are reported once, after all passes.
    say_polylines_refused();
    save_table_position();
    return 1;
}

int b_pickbgd(const char* mode)
{
    if (!set_placement(mode)) return 0;
    if (lbgd_cfg_init(2) == 0) return 0;
    if (!lbgd_cfg.accepted[cmd_pickbgd].loaded()) {
        // Marked only when the dialog does not return 0.
        if (label_bgd_dlg(0) == 0) return 0;
        lbgd_cfg.accepted[cmd_pickbgd].set_loaded();
    }
    // Unlike b_selbgd, the defaults are reloaded on every call.
    bgd_style_defaults(lbgd_style);
    lbgd_style_apply();

    // The first pick only sets the start; each later pick labels the leg from the previous pick
    // and becomes the next start, so the picks form a chain.
    bool have_previous = false;
    point3d_rec previous;
    for (;;) {
        const std::string prompt = lbgd_cfg.values.spread_bearing == 0
                                       ? "\ne<X>it <S>etting <A>uto spc <Pick Point>"
                                       : "\ne<X>it <S>etting <N>o Auto spc <Pick Point>";
        std::string text;
        point3d_rec point;
        const int answer = prompt_point_or_text(prompt, "", have_previous ? &previous : nullptr, text, point);
        if (answer == 1) {
            point.z = 0;
            if (have_previous) bgd_label_leg(previous, point);
            previous = point;
            have_previous = true;
            continue;
        }
        str_upper(text);
        // Any answer other than a point or text, as well as "X", ends the loop; the table position
        // is still saved.
        if (answer != 2 || text == "X") break;
        if (text == "S") {
            // Only -1 from the dialog ends the loop; any other result re-installs the style below.
            if (label_bgd_dlg(0) == -1) break;
        } else if (text == "A") {
            lbgd_cfg.values.spread_bearing = 1;
        } else if (text == "N") {
            lbgd_cfg.values.spread_bearing = 0;
        } else {
            continue;
        }
        // Re-installs the style so the next leg uses the changed settings or spread choice.
        lbgd_style_apply();
    }
    save_table_position();
    return 0;
}

namespace {

// The base line of b_autodist and the side its texts go to.
bool autodist_base(point3d_rec& p1, point3d_rec& p2, point3d_rec& side)
{
    ads_point picked;
    // With select_line 1 the base comes from a picked LINE; otherwise from two picked points.
    if (lbgd_cfg.select_line == 1) {
        ads_name entity;
        if (acedEntSel("\nSelect Line", entity, picked) != RTNORM) return false;
        // Mode 3 highlights the chosen entity while the side is picked.
        acedRedraw(entity, 3);
        if (acedGetPoint(nullptr, "\nPick Arah:", picked) != RTNORM) return false;
        side = to_point(picked);
        // The type is checked only after the side point has been picked.
        if (!ent_is_type(entity, "LINE")) {
            acedAlert("Sorry Hanya LINE");
            return false;
        }
        if (!ent_point_get(entity, 10, p1) || !ent_point_get(entity, 11, p2)) return false;
        p1.z = p2.z = 0;
        return true;
    }
    if (acedGetPoint(nullptr, "\nPick 1st Point :", picked) != RTNORM) return false;
    p1 = to_point(picked);
    // Using p1 as the base point makes the next two prompts rubber-band from it.
    const ads_point base{p1.x, p1.y, 0};
    if (acedGetPoint(base, "\nPick 2nd Point :", picked) != RTNORM) return false;
    p2 = to_point(picked);
    if (acedGetPoint(base, "\nPick Arah :", picked) != RTNORM) return false;
    side = to_point(picked);
    return true;
}

}  // namespace

int b_autodist()
{
    if (lbgd_cfg_init(3) == 0) return 0;
    if (!lbgd_cfg.accepted[cmd_autodist].loaded()) {
        // The first call forces line selection before the dialog opens.
        lbgd_cfg.select_line = 1;
        if (autolabel_dlg() != 1) return 0;
        lbgd_cfg.accepted[cmd_autodist].set_loaded();
    }
    point3d_rec p1, p2, side;
    if (!autodist_base(p1, p2, side)) return 0;

    selection_guard selection;
    long length = 0;
    // made is true only when ss_select_type returned 1, so the guard frees only that set.
    selection.made = ss_select_type("LINE", selection.ss, length) == 1;
    if (!selection.made || length <= 0) return 0;

    struct crossing {
        point3d_rec point;
        double distance;
    };
    std::vector<crossing> crossings;
    const ads_point a1{p1.x, p1.y, 0}, a2{p2.x, p2.y, 0};
    for (long i = 0; i < length; ++i) {
        ads_name entity;
        point3d_rec q1, q2;
        if (acedSSName(selection.ss, i, entity) != RTNORM || !ent_point_get(entity, 10, q1) ||
            !ent_point_get(entity, 11, q2))
            continue;
        const ads_point b1{q1.x, q1.y, 0}, b2{q2.x, q2.y, 0};
        ads_point hit;
        // With teston 0 both lines count as unbounded, so a selected line crosses the base even
        // beyond either one's ends; a call that finds no crossing skips the line.
        if (acdbInters(a1, a2, b1, b2, 0, hit) != RTNORM) continue;
        const point3d_rec point = to_point(hit);
        crossings.push_back({point, dist_2d(p1, point)});
    }
    // A stable sort keeps crossings at equal distances in selection order.
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const crossing& a, const crossing& b) { return a.distance < b.distance; });

    const lbgd_values_rec& v = lbgd_cfg.values;
    // For example, plot scale 500, text height 1.3 and spacing 1 give k 0.5, h 0.65 and an offset
    // of 0.325 + 0.5 = 0.825.
    const double k = v.plot_scale / 1000;
    const double h = v.text_height * k;
    const double offset = h / 2 + k * v.spacing;
    double rotation = bearing_deg(p1, p2);
    // Keeps the text angle at 180 or less: 250 becomes 70.
    if (rotation > 180) rotation -= 180;
    // One text goes between each pair of neighbouring crossings, so n crossings give n - 1 texts
    // and fewer than two give none.
    for (size_t i = 1; i < crossings.size(); ++i) {
        const point3d_rec& q1 = crossings[i - 1].point;
        const point3d_rec& q2 = crossings[i].point;
        const point3d_rec mid{(q1.x + q2.x) / 2, (q1.y + q2.y) / 2, 0};
        point3d_rec at;
        // The text point is worked out from q1, the midpoint, the picked side point and the
        // offset.
        geo_perpendicular_at_vertex(q1, mid, side, offset, at);
        // The segment length is divided by the chosen unit's factor and written with v.decimals
        // places.
        const std::string text = rtos_decimal(dist_2d(q1, q2) / unit_factor(v.unit), v.decimals);
        // Justification 4 and width factor 0.8 are used; a refused text is not reported, and the
        // rest are still made.
        text_make_justified(4, at, h, 0.8, rotation, lbgd_cfg.label_layer, text, 1);
    }
    // Returns 1 once a base is taken and lines are selected, even when no text was made.
    return 1;
}
