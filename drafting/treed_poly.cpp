// 3D polylines from picked heights: b_treed_poly.
#include "treed_poly.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "ads.h"
#include "dialog_conventions.h"
#include "drafting_settings.h"
#include "drawing_state.h"
#include "entity_makers.h"
#include "geometry.h"
#include "layers.h"
#include "prompts.h"
#include "resbuf_util.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

// The application name, used both to make the drawing's settings key on the first run and to store
// the working layers' text when the settings dialog ends with OK.
constexpr const char* kApp = "TREED_POLY";
// A typed new layer name is shorter than this.
constexpr size_t kNewLayerLimit = 60;

// <A>uta is left out before the first pick because it needs a last vertex to start from; the main
// loop likewise ignores "A" until a vertex exists.
constexpr const char* kPromptFirst = "\ne<X>it <U>ndo <R>edraw <S>etting <L>ayer <Pick Point>";
constexpr const char* kPromptNext = "\ne<X>it <U>ndo <R>edraw <S>etting <A>uta <L>ayer <Pick Point>";

// Each leg shows as a temporary vector in the settings' vector colour (2 until changed in the
// dialog); it is no entity, so nothing of it stays in the drawing.
void vector_draw(const point3d_rec& from, const point3d_rec& to)
{
    ads_point a, b;
    point_to_ads(from, a);
    point_to_ads(to, b);
    acedGrDraw(a, b, treedpoly_state().vector_colour, 0);
}

// Draws the legs between consecutive points again, after regenerating the
// screen when asked (which clears every temporary vector).
void vectors_redraw(const numbered_point_list& vertices, bool regenerate)
{
    // Each leg joins vertex i-1 to vertex i, so n vertices give n-1 legs, and a list of none or
    // one draws nothing after the regeneration.
    if (regenerate) acedRedraw(nullptr, 4);
    for (size_t i = 1; i < vertices.size(); ++i) vector_draw(vertices[i - 1].point, vertices[i].point);
}

// Draws over what the screen already shows, without regenerating; middle_points_pick regenerates
// through the other overload first, then draws the chain A, M1 ... Mn with this one.
void vectors_redraw(const std::vector<point3d_rec>& points)
{
    for (size_t i = 1; i < points.size(); ++i) vector_draw(points[i - 1], points[i]);
}

// The height of a picked point: a typed value, the last height on Enter, or
// the previous level for "P". false when the input gave neither.
bool height_ask(double& height)
{
    treedpoly_state_rec& st = treedpoly_state();
    // Any other word asks again; a return other than 1 or 2, such as a cancel, gives false and the
    // caller then adds no vertex.
    for (;;) {
        std::string out;
        const int rc =
            prompt_real_spec("0,P,\n<P>rev Height <Enter Height>", st.last_height, st.decimals, out);
        if (rc == 1) {
            height = std::atof(out.c_str());
            return true;
        }
        if (rc != 2) return false;
        // Compared upper-cased, so "p" counts as "P" too.
        if (str_upper_copy(out) == "P") {
            height = st.prev_level;
            return true;
        }
    }
}

void vertex_pick(numbered_point_list& vertices, point3d_rec point)
{
    treedpoly_state_rec& st = treedpoly_state();
    acutPrintf("\nPrev Level:%.3f", st.prev_level);
    // The leg to the new point is drawn before its height is asked, so it shows while the user
    // types; the picked x and y are kept and only z is replaced by the height.
    if (!vertices.empty()) vector_draw(vertices.back().point, point);
    double height = 0;
    if (!height_ask(height)) return;
    // Both become the new height, so at the next vertex Enter and "P" give the same value; auta
    // also sets both to B's height.
    st.last_height = height;
    st.prev_level = height;
    point.z = height;
    numbered_point_push(vertices, 0, point);
}

// Middle points from A toward the last point B: false when the user leaves.
bool middle_points_pick(const numbered_point_list& vertices, const point3d_rec& b,
                        std::vector<point3d_rec>& middles)
{
    // A is the last vertex; vertices is only read here, and the middle points collect in the
    // caller's list so auta can give them heights afterwards.
    const point3d_rec& a = vertices.back().point;
    for (;;) {
        acutPrintf("\nDon't pick last point");
        // The rubber band starts at the last middle point, or at A before any is picked.
        const point3d_rec& from = middles.empty() ? a : middles.back();
        std::string text;
        point3d_rec picked;
        const int rc =
            prompt_point_or_text("\n<F>inish <R>edraw <U>ndo <Pick Middle Point>", "", &from, text, picked);
        if (rc == 1) {
            vector_draw(from, picked);
            middles.push_back(picked);
            continue;
        }
        // A cancel or any other failed input ends the whole Auta, and auta then adds nothing.
        if (rc != 2) return false;
        const std::string word = str_upper_copy(text);
        // Enter (which comes as "X") finishes like "F".
        if (word == "F" || word == "X") {
            // The closing leg to B is drawn only now; with no middle points none is drawn, and
            // auta then reports that nothing was added.
            if (!middles.empty()) vector_draw(middles.back(), b);
            return true;
        }
        // Undo needs more than one middle point, so the first one cannot be taken back; "U" with
        // one point, and any other word, just asks again. The screen is regenerated, the picked
        // vertices' legs drawn, then the chain from A through the remaining middle points.
        if (word == "R" || (word == "U" && middles.size() > 1)) {
            if (word == "U") middles.pop_back();
            vectors_redraw(vertices, true);
            std::vector<point3d_rec> chain{a};
            chain.insert(chain.end(), middles.begin(), middles.end());
            vectors_redraw(chain);
        }
    }
}

// Auta: heights for middle points between the last vertex A and a picked last
// point B, shared out by plan distance along the chain A, M1 ... Mn, B. True
// when points were added.
bool auta(numbered_point_list& vertices)
{
    // B is asked until a point is picked; "X" or a failed input leaves without adding anything,
    // and other words ask again.
    treedpoly_state_rec& st = treedpoly_state();
    const point3d_rec a = vertices.back().point;
    point3d_rec b;
    for (;;) {
        std::string text;
        const int rc = prompt_point_or_text("\ne<X>it <Pick Last Point>", "", &a, text, b);
        if (rc == 1) break;
        if (rc != 2 || str_upper_copy(text) == "X") return false;
    }
    // B's height, offering the last height as its default.
    const double zb = prompt_real_default("\nEnter Height", st.last_height, st.decimals);
    std::vector<point3d_rec> middles;
    if (!middle_points_pick(vertices, b, middles)) return false;
    if (middles.empty()) {
        acutPrintf("\nNo middle point was picked: nothing was added.");
        return false;
    }
    // The plan length of the whole chain: the 2D distances A to M1, each middle point to the next,
    // and the last one to B, added up.
    double total = 0;
    point3d_rec previous = a;
    for (const point3d_rec& m : middles) {
        total += dist_2d(previous, m);
        previous = m;
    }
    total += dist_2d(previous, b);
    // A chain of no length gives no slope to share the heights by.
    if (!(total > 0)) {
        acutPrintf(
            "\nThe middle points and the last point lie on the first one: no heights to share out; "
            "nothing was added.");
        return false;
    }
    double along = 0;
    previous = a;
    // m is a copy, so middles keeps its picked heights; each point gets A's height plus B's rise
    // times its share of the chain. With A at z 10, B at z 20, a chain of 10 and M1 at 3 from A,
    // M1 gets 10 + 3 × 10 / 10 = 13.
    for (point3d_rec m : middles) {
        along += dist_2d(previous, m);
        previous = m;
        m.z = a.z + along * (zb - a.z) / total;
        numbered_point_push(vertices, 0, m);
    }
    // B goes in last with its typed height, so the vertices grow by the middle points plus one.
    b.z = zb;
    numbered_point_push(vertices, 0, b);
    // The next pick starts from B's height.
    st.last_height = zb;
    st.prev_level = zb;
    return true;
}

void polyline_make(const numbered_point_list& vertices)
{
    // Zero vertices, as when the user leaves before any pick, make nothing and print nothing.
    const std::string& layer = treedpoly_state().poly_layer;
    if (vertices.size() == 1) {
        acutPrintf("\nOnly one vertex was picked: a 3D polyline needs two, so none was made.");
        return;
    }
    if (vertices.empty()) return;
    // The call with 0 comes first, then one call with 1 for each vertex in pick order, then the
    // call with 2; a failed call stops there without the later ones.
    if (!polyline3d_make(0, point3d_rec{}, layer)) return;
    for (const numbered_point& v : vertices)
        if (!polyline3d_make(1, v.point, layer)) return;
    polyline3d_make(2, point3d_rec{}, layer);
}

bool same_name(const std::string& a, const std::string& b)
{
    // Layer names are matched without regard to case through strcasecmp, here and wherever the
    // lists are searched or sorted.
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The index of the first match, or -1 when there is none, which callers test with >= 0.
int find_name(const std::vector<key_string_rec>& list, const std::string& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (same_name(list[i].text, name)) return static_cast<int>(i);
    return -1;
}

// A name goes back into the drawing's layers at its place by name.
void insert_sorted(std::vector<key_string_rec>& list, key_string_rec entry)
{
    // The new name goes before the first entry that sorts after it, ignoring case; an equal name
    // goes after the existing one, and a name sorting last goes at the end.
    auto at = std::find_if(list.begin(), list.end(), [&](const key_string_rec& other) {
        return strcasecmp(entry.text.c_str(), other.text.c_str()) < 0;
    });
    list.insert(at, std::move(entry));
}

bool layer_in_drawing(const std::string& name)
{
    // acdbTblSearch returns a result chain that must be released with acutRelRb; only whether one
    // came back is used.
    resbuf* found = acdbTblSearch("LAYER", name.c_str(), 0);
    if (!found) return false;
    acutRelRb(found);
    return true;
}

// The settings dialog's lists and choices while it runs.
struct layer_lists {
    std::vector<key_string_rec> drawing;  // the drawing's layers that are not working layers
    std::vector<key_string_rec> working;
    // -1 means nothing chosen; each is set from its list tile's row and set back to -1 after an
    // add or remove, since the list it indexed has changed.
    int drawing_chosen = -1;
    int working_chosen = -1;
};

void lists_show(ads_hdlg dialog, const layer_lists& lists)
{
    // Both list tiles are rebuilt whole after every change, so the rows shown match the vectors
    // again.
    set_list_tile(dialog, "dwg_layer_listbox", lists.drawing);
    set_list_tile(dialog, "wk_layer_listbox", lists.working);
}

// Whether the working layers with one more would still fit the stored text;
// the dialog's error line says so when not.
bool fits_with(ads_hdlg dialog, const layer_lists& lists, const std::string& name)
{
    // A copy, so a refused name leaves the real list as it was. Each name takes its length plus
    // one comma in the stored text: names "A" and "BB" take 5 characters.
    std::vector<key_string_rec> more = lists.working;
    more.push_back({0, name});
    const size_t length = treedpoly_layers_text(more).size();
    if (length <= kTreedPolyTextLimit) return true;
    const std::string why = "Not added: the working layers would take " + std::to_string(length) +
                            " characters to store, and at most " + std::to_string(kTreedPolyTextLimit) +
                            " are kept.";
    ads_set_tile(dialog, "error", why.c_str());
    return false;
}

// A typed name becomes a working layer (a layer of the drawing by that name
// moves over from the drawing's list).
void new_layer_add(ads_hdlg dialog, layer_lists& lists, const std::string& name)
{
    // The edit box is emptied first, whatever comes of the name.
    ads_set_tile(dialog, "t_new_layer", "");
    if (name.empty()) return;
    if (name.size() >= kNewLayerLimit) {
        ads_set_tile(dialog, "error", "A new layer name is shorter than 60 characters.");
        return;
    }
    // A name the validator refuses ends here without touching the lists.
    if (!layer_name_valid(name.c_str(), 0)) return;
    if (find_name(lists.working, name) >= 0) {
        ads_set_tile(dialog, "error", ("Layer " + name + " is a working layer already.").c_str());
        return;
    }
    if (!fits_with(dialog, lists, name)) return;
    // A name matching a drawing layer takes key 0 and the drawing's spelling of it; any other name
    // takes key 1, so removing it later drops it instead of putting it back into the drawing's
    // list.
    const int in_drawing = find_name(lists.drawing, name);
    if (in_drawing >= 0) {
        lists.working.push_back({0, lists.drawing[in_drawing].text});
        lists.drawing.erase(lists.drawing.begin() + in_drawing);
    } else {
        lists.working.push_back({1, name});
    }
    ads_set_tile(dialog, "error", "");
    lists_show(dialog, lists);
}

}  // namespace

namespace {

drawing_state<treedpoly_state_rec>& treedpoly_drawing()
{
    // One state for the whole process, made on first use; both treedpoly_state and b_treed_poly go
    // through it.
    static drawing_state<treedpoly_state_rec> state;
    return state;
}

}  // namespace

treedpoly_state_rec& treedpoly_state()
{
    return treedpoly_drawing().kept();
}

std::string treedpoly_layers_text(const std::vector<key_string_rec>& layers)
{
    std::string text;
    for (const key_string_rec& layer : layers) comma_list_add(text, layer.text);
    return text;
}

std::vector<key_string_rec> treedpoly_layers_parse(const std::string& text)
{
    std::vector<key_string_rec> layers;
    // Commas plus one fields: the stored "A,B," gives three fields, the third empty and skipped,
    // and an empty text gives one empty field and no layers. Every layer read here gets key 0.
    const int fields = static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
    for (int n = 1; n <= fields; ++n) {
        std::string name = str_get_field(text, n, ",");
        if (!name.empty()) layers.push_back({0, name});
    }
    return layers;
}

void set_list_tile(ads_hdlg dialog, const char* key, const std::vector<key_string_rec>& list)
{
    // LIST_NEW replaces whatever list the tile showed before.
    ads_start_list(dialog, key, LIST_NEW, 0);
    for (const key_string_rec& entry : list) ads_add_list(entry.text.c_str());
    ads_end_list();
}

int treedpoly_setting_dlg()
{
    treedpoly_state_rec& st = treedpoly_state();
    // The dialog works on copies of the state; only OK at the end writes them back, so Cancel
    // leaves the state as it was.
    layer_lists lists;
    lists.working = st.working_layers;
    std::vector<key_string_rec> all;
    layer_table_list_into(all);
    // The drawing's list holds each layer of the drawing that is not already a working layer,
    // compared without case.
    for (const key_string_rec& layer : all)
        if (find_name(lists.working, layer.text) < 0) lists.drawing.push_back(layer);
    int colour = st.vector_colour;
    std::string poly_layer = st.poly_layer;

    auto modes = [](ads_hdlg dialog, std::initializer_list<const char*> keys, short mode) {
        for (const char* key : keys) ads_mode_tile(dialog, key, mode);
    };
    dialog_def def;
    def.file = "TreedPoly_Setting.dcl";
    def.name = "treedpoly_setting_dlg";
    def.tiles = {
        tile_action("dwg_layer_listbox",
                    [&](ads_callback_packet* packet) {
                        // The tile's value is the chosen row as text. Choosing a drawing layer
                        // enables only Add; choosing a working layer enables Remove and the
                        // polyline-layer button and disables Add.
                        lists.drawing_chosen = std::atoi(packet->value);
                        modes(packet->dialog, {"add_btn"}, MODE_ENABLE);
                        modes(packet->dialog, {"remove_btn", "new_layer_btn", "clayer_btn"}, MODE_DISABLE);
                    }),
        tile_action("wk_layer_listbox",
                    [&](ads_callback_packet* packet) {
                        lists.working_chosen = std::atoi(packet->value);
                        modes(packet->dialog, {"remove_btn", "clayer_btn"}, MODE_ENABLE);
                        modes(packet->dialog, {"add_btn"}, MODE_DISABLE);
                    }),
        tile_action("add_btn",
                    [&](ads_callback_packet* packet) {
                        const int i = lists.drawing_chosen;
                        // The row is checked again, since adds and removes change the lists under
                        // a chosen row.
                        if (i < 0 || i >= static_cast<int>(lists.drawing.size())) return;
                        if (!fits_with(packet->dialog, lists, lists.drawing[i].text)) return;
                        lists.working.push_back({0, lists.drawing[i].text});
                        lists.drawing.erase(lists.drawing.begin() + i);
                        // Cleared so that a second press of Add without a new choice does nothing.
                        lists.drawing_chosen = -1;
                        ads_set_tile(packet->dialog, "error", "");
                        modes(packet->dialog, {"add_btn"}, MODE_DISABLE);
                        lists_show(packet->dialog, lists);
                    }),
        tile_action("remove_btn",
                    [&](ads_callback_packet* packet) {
                        const int i = lists.working_chosen;
                        if (i < 0 || i >= static_cast<int>(lists.working.size())) return;
                        // A layer of the drawing goes back to its list; a typed name
                        // (or a stored one the drawing has no layer of) is dropped.
                        if (lists.working[i].key == 0 && layer_in_drawing(lists.working[i].text))
                            insert_sorted(lists.drawing, {0, lists.working[i].text});
                        lists.working.erase(lists.working.begin() + i);
                        lists.working_chosen = -1;
                        modes(packet->dialog, {"remove_btn", "clayer_btn"}, MODE_DISABLE);
                        lists_show(packet->dialog, lists);
                    }),
        tile_action(
            "t_new_layer",
            [&](ads_callback_packet* packet) { new_layer_add(packet->dialog, lists, packet->value); }),
        tile_action("new_layer_btn",
                    [&](ads_callback_packet* packet) {
                        // Zero-filled, and ads_get_tile is given the buffer's size.
                        char typed[256] = {0};
                        ads_get_tile(packet->dialog, "t_new_layer", typed, sizeof typed);
                        new_layer_add(packet->dialog, lists, typed);
                    }),
        tile_action("clayer_btn",
                    [&](ads_callback_packet* packet) {
                        const int i = lists.working_chosen;
                        if (i < 0 || i >= static_cast<int>(lists.working.size())) return;
                        // Only the dialog's copy changes; st.poly_layer takes it on OK.
                        poly_layer = lists.working[i].text;
                        ads_set_tile(packet->dialog, "t_clayer", poly_layer.c_str());
                    }),
        tile_integer("t_draw_color", colour),
        tile_layer("t_clayer", poly_layer, 254),
        tile_button("ok", DLGOK),
        tile_button("cancel", DLGCANCEL)};
    def.on_open = [&](ads_hdlg dialog) {
        lists_show(dialog, lists);
        // The three buttons stay disabled until a row is chosen in a list.
        modes(dialog, {"remove_btn", "clayer_btn", "add_btn"}, MODE_DISABLE);
    };
    const int status = dialog_run(def);
    // 0 when the dialog could not be shown; the state is untouched then.
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        st.working_layers = lists.working;
        st.vector_colour = colour;
        st.poly_layer = poly_layer;
        // The working layers are stored with the same limit that fits_with checks each added name
        // against.
        drafting_settings_store(kApp, treedpoly_layers_text(st.working_layers), kTreedPolyTextLimit);
    }
    return status;
}

int treedpoly_select_layer_dlg()
{
    treedpoly_state_rec& st = treedpoly_state();
    std::vector<std::string> names;
    for (const key_string_rec& layer : st.working_layers) names.push_back(layer.text);
    // The popup starts on the first working layer; with no working layers row 0 is out of range,
    // and OK only prints the hint.
    int chosen = 0;
    dialog_def def;
    def.file = "TreedPoly_Select_Layer.dcl";
    def.name = "treedpoly_select_layer_dlg";
    def.tiles = {tile_popup("wk_layer_listbox", chosen, names), tile_button("ok", DLGOK),
                 tile_button("cancel", DLGCANCEL)};
    const int status = dialog_run(def);
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        if (chosen >= 0 && chosen < static_cast<int>(names.size()))
            st.poly_layer = names[chosen];
        else
            acutPrintf("\nNo working layer to choose: add them under <S>etting.");
    }
    return status;
}

int b_treed_poly()
{
    treedpoly_state_rec& st = treedpoly_drawing().here();
    // On the first run in a drawing the current layer becomes the polyline layer, the stored
    // working layers are read, and the settings dialog must end with OK before the drawing counts
    // as loaded; any other end returns 1 without drawing, and the next run starts over.
    if (!treedpoly_drawing().loaded()) {
        layer_current_get(st.poly_layer);
        settings_key_rec key;
        settings_key_make(key, kApp, kApp);
        std::string stored;
        // Only a failed read of the stored settings returns 0.
        if (drawing_setting_get(key, stored) != RTNORM) {
            acedAlert("Fail Creating Layer :Orvik_Survey_temp");
            return 0;
        }
        st.working_layers = treedpoly_layers_parse(stored);
        if (treedpoly_setting_dlg() != DLGOK) return 1;
        treedpoly_drawing().set_loaded();
    }
    acutPrintf("\n3D Polyline version sds 1.1");
    // The vertices live for this run only, while heights, colour and layers are kept in the state
    // between runs.
    numbered_point_list vertices;
    for (;;) {
        acutPrintf("\nPrev Level:%.3f Layer:%s ", st.prev_level, st.poly_layer.c_str());
        const bool started = !vertices.empty();
        std::string text;
        point3d_rec picked;
        // Once started, the rubber band runs from the last vertex.
        const int rc = prompt_point_or_text(started ? kPromptNext : kPromptFirst, "",
                                            started ? &vertices.back().point : nullptr, text, picked);
        if (rc == 1) {
            vertex_pick(vertices, picked);
            continue;
        }
        // A cancel ends picking like "X"; either way the polyline is still made from the vertices
        // picked so far.
        if (rc != 2) break;
        const std::string word = str_upper_copy(text);
        if (word == "X") break;
        if (word == "S") {
            treedpoly_setting_dlg();
        } else if (word == "R") {
            vectors_redraw(vertices, true);
        } else if (word == "L") {
            treedpoly_select_layer_dlg();
        } else if (word == "U") {
            // At least two vertices are needed, so the first vertex cannot be undone.
            if (vertices.size() >= 2) {
                vertices.pop_back();
                // The screen is regenerated so that the undone leg goes too.
                vectors_redraw(vertices, true);
            }
        } else if (word == "A" && started) {
            auta(vertices);
        }
    }
    // Made after the loop, so one run of the command makes at most one polyline.
    polyline_make(vertices);
    return 1;
}
