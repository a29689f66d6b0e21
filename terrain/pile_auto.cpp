// b_pile_auto: the eccentricity of every proposed pile of a site. Proposed
// piles (POINTs or CIRCLE centres) and surveyed POINTs are collected from their
// layers in the dialog; each pile is matched to its nearest surveyed point
// within the match limit through the nearest-point index, a surveyed point
// shared by several piles stays with the nearest of them, and every matched
// pair gets the eccentricity figure with texts tagged "PILE_AUTO_DAT".
#include <strings.h>

#include <cstdlib>

#include "ads.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "entity_readers.h"
#include "geometry.h"
#include "layers.h"
#include "messages.h"
#include "nearest_index.h"
#include "numbers.h"
#include "pile_ecc.h"
#include "prompts.h"
#include "selection_sets.h"
#include "settings_store.h"
#include "settings_table.h"
#include "text_fields.h"

namespace {

// The application name under which the settings list is registered, keyed and saved on the
// settings layer; kTagApp is registered beside it for the data the figure's texts carry.
constexpr const char* kApp = "PILE_AUTO";
constexpr const char* kTagApp = "PILE_AUTO_DAT";
// Statuses the dialog's action buttons return; the callback in piling_auto_dlg_run handles each
// and returns true, and returns false for any other status.
constexpr int kStatusBlockFile = 2;
constexpr int kStatusPickRotation = 3;
constexpr int kStatusProposedLayer = 4;
constexpr int kStatusSelectProposed = 5;
constexpr int kStatusSurveyedLayer = 6;
constexpr int kStatusSelectSurveyed = 7;

// The same words for any count: 3 gives "3 object selected".
std::string selected_text(size_t count)
{
    return std::to_string(count) + " object selected";
}

// The layer chosen in piling_auto_select_layer_dlg; false when none was.
bool pick_layer(std::string& layer)
{
    layer_table_list();
    // chosen is an index into this copy; a choice outside it, as with an empty layer list, is
    // refused below.
    const std::vector<std::string> names = layer_name_list;
    int chosen = 0;
    dialog_def def{"Pilling_auto_Select_Layer.dcl",
                   "piling_auto_select_layer_dlg",
                   {tile_popup("listbox_layer", chosen, names), tile_button("btn_ok", DLGOK),
                    tile_button("btn_cancel", DLGCANCEL)}};
    if (dialog_run(def) != DLGOK) return false;
    if (chosen < 0 || chosen >= static_cast<int>(names.size())) {
        acutPrintf("\nNo layer was chosen.");
        return false;
    }
    layer = names[static_cast<size_t>(chosen)];
    return true;
}

// Empties the list, then appends the plan position of every selected entity of
// the type on the layer (POINT locations, CIRCLE centres).
void collect_points(const std::string& type, const std::string& layer, numbered_point_list& out)
{
    // Cleared first, so a refused type or a failed selection leaves the list empty, which keeps OK
    // disabled in the dialog.
    out.clear();
    // object_types also offers BLOCK; choosing it ends here with this message and an empty list.
    if (type != "POINT" && type != "CIRCLE") {
        acutPrintf("\nThe object type %s collects nothing; choose POINT or CIRCLE.", type.c_str());
        return;
    }
    ads_name set;
    long count = 0;
    if (!ss_select_type_layer(type.c_str(), layer.c_str(), set, count) || count == 0) {
        acutPrintf("\nNo %s on layer %s was selected.", type.c_str(), layer.c_str());
        return;
    }
    // Group 10 is the POINT location or the CIRCLE centre; an entity whose group 10 cannot be read
    // is skipped, so the list may be shorter than count. Z is set to 0 so the work is in plan, and
    // each point starts with number -1.
    out.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        point3d_rec at;
        if (ss_point_group_get(set, i, 10, at)) numbered_point_push(out, -1, point3d_rec{at.x, at.y, 0});
    }
    acedSSFree(set);
}

// Unlike the style of b_piling_pick, tag_texts is set here, so the texts carry the tag data.
pile_figure_style auto_style(const pile_auto_rec& cfg)
{
    pile_figure_style style;
    style.scale = cfg.scale;
    style.text_height = cfg.text_height;
    style.width_factor = cfg.width_factor;
    style.grid_rotation = cfg.grid_rotation;
    style.layer = cfg.ecc_layer;
    style.block_file = cfg.block_file;
    style.tag_texts = true;
    return style;
}

// When drawing_setting_get fails, the alert ends the command and loaded stays 0, so the next run
// tries the whole first use again.
bool pile_auto_first_use(pile_auto_rec& cfg)
{
    cfg = pile_auto_defaults();
    regapp_register(kApp);
    regapp_register(kTagApp);
    settings_key_rec key;
    settings_key_make(key, kApp, "INDEX=1");
    std::string stored;
    if (drawing_setting_get(key, stored) != RTNORM) {
        acedAlert("Fail Creating Layer :Orvik_Survey_temp");
        return false;
    }
    std::vector<key_string_rec> list;
    // Only a list read with status 1 replaces values; otherwise the defaults stand.
    if (drawing_setting_read_list(kApp, ORVIK_SETTINGS_LAYER, list) == 1) {
        std::vector<std::string> entries;
        for (const key_string_rec& entry : list) entries.push_back(entry.text);
        pile_auto_cfg_read(entries, cfg);
    }
    // Set even without a stored list, so later runs skip this and keep the settings in memory.
    cfg.loaded = 1;
    return true;
}

// Each KEY=VALUE entry goes in with key 0 to the settings layer under kApp; a failed save is only
// printed, and the settings in memory keep the dialog's values.
void pile_auto_cfg_save(const pile_auto_rec& cfg)
{
    std::vector<key_string_rec> list;
    for (const std::string& entry : pile_auto_cfg_entries(cfg)) key_string_push(list, 0, entry.c_str());
    if (layer_xdata_save_list(ORVIK_SETTINGS_LAYER, kApp, 1, list) != 1)
        acutPrintf("\nFailed save cfg to layer %s", ORVIK_SETTINGS_LAYER);
}

std::string xy_text(const point3d_rec& p)
{
    return rtos_decimal(p.x, 3) + "," + rtos_decimal(p.y, 3);
}

}  // namespace

// One record for the whole loaded program: the settings plus the two collections, which carry the
// dialog's selections to the match and the drawing in b_pile_auto.
pile_auto_rec& pile_auto()
{
    static pile_auto_rec cfg;
    return cfg;
}

pile_auto_rec pile_auto_defaults()
{
    pile_auto_rec cfg;
    cfg.block_file = pile_block_default();
    return cfg;
}

namespace {

// Built once on first call. Each field joins a member to its key in the stored list; stored(3)
// gives three decimals, and range keeps object_position at 0 to 2, the indices of the three
// object_types.
const settings_table<pile_auto_rec>& pile_auto_table()
{
    using field = settings_field<pile_auto_rec>;
    using rec = pile_auto_rec;
    static const settings_table<rec> table{
        kApp,
        {field("eccentricity layer", &rec::ecc_layer).keyed("PILE_ECC_LAYER"),
         field("proposed-pile layer", &rec::proposed_layer).keyed("PROPOSED_LAYER"),
         field("surveyed-point layer", &rec::surveyed_layer).keyed("SURVEYED_LAYER"),
         field("arrow block", &rec::block_file).whole().keyed("PILE_BLOCK"),
         field("scale", &rec::scale).stored(3).size().keyed("SCALE"),
         field("text height", &rec::text_height).stored(3).size().keyed("TEXT_HEIGHT"),
         field("text width", &rec::width_factor).stored(3).size().keyed("TEXT_WIDTH"),
         field("grid rotation", &rec::grid_rotation).stored(3).keyed("GRID_ROT"),
         field("object position", &rec::object_position)
             .range(0, 2, "The object type is one of the list.")
             .keyed("OBJECT_POSITION")}};
    return table;
}

}  // namespace

std::vector<std::string> pile_auto_cfg_entries(const pile_auto_rec& cfg)
{
    std::vector<std::string> entries;
    for (const key_string_rec& entry : settings_entries(pile_auto_table(), cfg))
        entries.push_back(entry.text);
    return entries;
}

void pile_auto_cfg_read(const std::vector<std::string>& entries, pile_auto_rec& cfg)
{
    std::vector<key_string_rec> list;
    for (const std::string& entry : entries) key_string_push(list, 0, entry.c_str());
    // Kept before reading so that only a block_file the list changed goes through pile_block_file;
    // one the list leaves alone, such as the default installed path, stays as it is.
    const std::string block = cfg.block_file;
    settings_read_entries(pile_auto_table(), list, cfg);
    // The fixed path older drawings stored stands for the installed drawing.
    if (cfg.block_file != block) cfg.block_file = pile_block_file(cfg.block_file);
}

pile_match_result pile_auto_match(numbered_point_list& proposed, const numbered_point_list& surveyed)
{
    pile_match_result result;
    // The index is driven by its third argument: 0 before the points, 1 for each surveyed point in
    // list order, 2 after them, and only then the radius and the searches.
    nearest_index_ctl(0, 0, 0);
    for (const numbered_point& s : surveyed) nearest_index_ctl(s.point.x, s.point.y, 1);
    nearest_index_ctl(0, 0, 2);
    nearest_set_radius(kPileMatchLimit);
    // Each pile's number becomes the index of its surveyed point within kPileMatchLimit (20), or a
    // negative value when none is that near; these numbers index surveyed below.
    for (numbered_point& pile : proposed)
        pile.number = nearest_find_point_within(pile.point, kPileMatchLimit);

    // The pile that keeps each surveyed point: the nearest, and of equally near
    // ones the later in the list.
    std::vector<int> keeper(surveyed.size(), -1);
    // Only called for piles whose number is 0 or more, so the index into surveyed is valid.
    auto distance = [&](size_t pile) {
        return dist_2d(proposed[pile].point, surveyed[static_cast<size_t>(proposed[pile].number)].point);
    };
    for (size_t i = 0; i < proposed.size(); ++i) {
        if (proposed[i].number < 0) continue;
        int& kept = keeper[static_cast<size_t>(proposed[i].number)];
        // Later piles win ties through <=: piles 0 and 2, both 1.5 from surveyed point 5, give
        // keeper[5] = 0, then 2.
        if (kept < 0 || distance(i) <= distance(static_cast<size_t>(kept))) kept = static_cast<int>(i);
    }
    // Each pile lands in exactly one of the three counts, so labelled + unmatched + lost equals
    // the number of piles.
    for (size_t i = 0; i < proposed.size(); ++i) {
        const point3d_rec& at = proposed[i].point;
        if (proposed[i].number < 0) {
            acutPrintf("\nPile %d at %s has no surveyed point within %s; it is not labelled.",
                       static_cast<int>(i + 1), xy_text(at).c_str(),
                       rtos_decimal(kPileMatchLimit, 3).c_str());
            ++result.unmatched;
            continue;
        }
        const int kept = keeper[static_cast<size_t>(proposed[i].number)];
        if (kept == static_cast<int>(i)) {
            ++result.labelled;
            continue;
        }
        acutPrintf(
            "\nPile %d at %s: its nearest surveyed point %s is kept by pile %d, nearer to it; it is not "
            "labelled.",
            static_cast<int>(i + 1), xy_text(at).c_str(),
            xy_text(surveyed[static_cast<size_t>(proposed[i].number)].point).c_str(), kept + 1);
        // Reset so the drawing loop in b_pile_auto skips this pile; proposed is changed in place.
        proposed[i].number = -1;
        ++result.lost;
    }
    return result;
}

int piling_auto_dlg_run()
{
    pile_auto_rec& cfg = pile_auto();
    // The dialog edits a copy; only OK copies it back into the record, collections included, and
    // saves the settings. Cancel drops the selections too.
    pile_auto_rec work = cfg;
    // b_pile_auto clears both collections before the dialog, so these start as "0 object selected"
    // and OK starts disabled.
    std::string proposed_shown = selected_text(work.proposed.size());
    std::string surveyed_shown = selected_text(work.surveyed.size());
    dialog_def def{
        "Piling_auto_Dlg.dcl",
        "piling_auto_dlg",
        {tile_real_positive("text_scale", work.scale, 3),
         tile_real_positive("text_txth", work.text_height, 3),
         tile_real_positive("text_width", work.width_factor, 3), tile_layer("text_layer_ecc", work.ecc_layer),
         tile_layer("text_proposed_obj_layer", work.proposed_layer),
         tile_layer("text_surveyed_pnt_layer", work.surveyed_layer),
         tile_popup("pop_object_type", work.object_position, work.object_types),
         tile_button("btn_blockname", kStatusBlockFile), tile_button("btn_pick_gridrot", kStatusPickRotation),
         tile_button("btn_object_layer", kStatusProposedLayer),
         tile_button("btn_select_proposed", kStatusSelectProposed),
         tile_button("btn_point_layer", kStatusSurveyedLayer),
         tile_button("btn_select_surveyed", kStatusSelectSurveyed), tile_button("btn_ok", DLGOK),
         tile_button("btn_cancel", DLGCANCEL)}};
    // The rotation and the block drawing are set by their buttons, never typed;
    // OK waits for both collections.
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "text_grid_rot", rtos_decimal(work.grid_rotation, 6).c_str());
        ads_set_tile(dialog, "text_blockname", work.block_file.c_str());
        ads_mode_tile(dialog, "text_grid_rot", MODE_DISABLE);
        ads_mode_tile(dialog, "text_blockname", MODE_DISABLE);
        ads_set_tile(dialog, "text_proposed_obj_selected", proposed_shown.c_str());
        ads_set_tile(dialog, "text_surveyed_obj_selected", surveyed_shown.c_str());
        const bool ready = !work.proposed.empty() && !work.surveyed.empty();
        ads_mode_tile(dialog, "btn_ok", ready ? MODE_ENABLE : MODE_DISABLE);
    };
    const int status = dialog_run(def, [&](int picked) {
        std::string text;
        switch (picked) {
            case kStatusBlockFile:
                // The chosen drawing replaces the block only when the file dialog returns a path.
                if (file_dialog_dwgprefix("Select Piling Arrow", "", "dwg", 2, text)) work.block_file = text;
                break;
            case kStatusPickRotation:
                // strtod gives 0 for text that does not start with a number.
                if (pick_bearing_text(nullptr, text)) work.grid_rotation = std::strtod(text.c_str(), nullptr);
                break;
            case kStatusProposedLayer:
                // pick_layer changes the layer only on a valid choice; a cancel keeps the old one.
                pick_layer(work.proposed_layer);
                break;
            case kStatusSurveyedLayer:
                pick_layer(work.surveyed_layer);
                break;
            case kStatusSelectProposed:
                // Proposed piles use the type chosen in the popup; surveyed points are always
                // POINTs.
                collect_points(work.object_types[static_cast<size_t>(work.object_position)],
                               work.proposed_layer, work.proposed);
                proposed_shown = selected_text(work.proposed.size());
                break;
            case kStatusSelectSurveyed:
                collect_points("POINT", work.surveyed_layer, work.surveyed);
                surveyed_shown = selected_text(work.surveyed.size());
                break;
            default:
                return false;
        }
        return true;
    });
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        cfg = work;
        pile_auto_cfg_save(cfg);
    }
    return status;
}

int b_pile_auto()
{
    pile_auto_rec& cfg = pile_auto();
    // Settings are loaded only while loaded is 0; a failed load ends the command.
    if (!cfg.loaded && !pile_auto_first_use(cfg)) return 0;
    // Emptied so each run starts with no selection and OK stays disabled until both are collected
    // again.
    cfg.proposed.clear();
    cfg.surveyed.clear();
    if (piling_auto_dlg_run() != DLGOK) return 0;
    // OK waits for both collections, so the index always has points.
    const pile_match_result result = pile_auto_match(cfg.proposed, cfg.surveyed);
    acutPrintf(
        "\n%d pile(s) labelled, %d without a surveyed point within %s, %d whose surveyed point a nearer "
        "pile kept.",
        result.labelled, result.unmatched, rtos_decimal(kPileMatchLimit, 3).c_str(), result.lost);
    const pile_figure_style style = auto_style(cfg);
    std::string block;
    // Figures are drawn only when some pile was labelled and the block is in the drawing; each
    // uses the pile as both cap and label point, with the surveyed point it kept.
    if (result.labelled > 0 && pile_block_ready(style, block)) {
        for (const numbered_point& pile : cfg.proposed) {
            if (pile.number < 0) continue;
            pile_figure_draw(style, block, pile.point, cfg.surveyed[static_cast<size_t>(pile.number)].point,
                             pile.point);
        }
    }
    // Emptied again so no selections stay in the record after the run.
    cfg.proposed.clear();
    cfg.surveyed.clear();
    return 1;
}
