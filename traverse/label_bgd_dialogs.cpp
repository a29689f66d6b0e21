// The bearing-distance labels' two settings dialogs: label_bgd_dlg (b_selbgd
// and b_pickbgd) and autolabel_dlg (b_autodist), and the table position pick.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads.h"
#include "adsdlg.h"
#include "dialog_conventions.h"
#include "label_bgd.h"
#include "numbers.h"
#include "settings_table.h"
#include "sysvar.h"
#include "units.h"

namespace {

// The longest layer name the t_layer tiles accept: the style's fixed layer field less one place
// for the closing null, so a name typed here fits when bgd_style_copy_text copies it into the
// style.
constexpr size_t label_layer_max = sizeof(bgd_style_rec::label_layer) - 1;  // the style's layer field

// Both lists give each position the same name, so a pop-up index means the same unit in either
// dialog; the autolabel list stops before "KAKI".
const std::vector<std::string> unit_names_all{"METER", "LINK", "FEET", "KAKI"};
const std::vector<std::string> unit_names_auto{"METER", "LINK", "FEET"};

// Matches the unit name without regard to case among the first count names only, for example
// "kaki" gives 3 with count 4 but -1 with count 3.
int unit_index_of(const std::string& unit, int count)
{
    for (int i = 0; i < count; ++i)
        if (strcasecmp(unit.c_str(), unit_names_all[static_cast<size_t>(i)].c_str()) == 0) return i;
    return -1;
}

// The layers of the dialog's pop-up list, filled at every showing.
std::vector<std::string> layer_popup_names;

}  // namespace

// LUPREC sets the decimals of the two texts, starting from 3; a cancelled pick returns 0 and
// leaves x and y as they were.
int lbgd_pick_table_position(std::string& x, std::string& y)
{
    int luprec = 3;
    sysvar_get_int("LUPREC", luprec);
    ads_point picked;
    if (acedGetPoint(nullptr, "\nPick Table Position :", picked) != RTNORM) return 0;
    x = rtos_decimal(picked[0], luprec);
    y = rtos_decimal(picked[1], luprec);
    // A coordinate text of 26 characters or more is replaced, both texts becoming "0.000", yet 1
    // is still returned, so the caller stores 0 for both.
    if (x.size() >= 26 || y.size() >= 26) {
        acutPrintf("\nCoordinate to long...abort!!");
        x = y = "0.000";
    }
    return 1;
}

int label_bgd_dlg(int kind)
{
    // The dialog edits copies; lbgd_cfg is changed only when the dialog ends with OK.
    lbgd_values_rec v = lbgd_cfg.values;
    std::string layer = lbgd_cfg.label_layer;
    std::string shown_layer = "*";
    // A unit not in the list opens as the first name, "METER".
    int unit_index = std::max(0, unit_index_of(v.unit, 4));
    int layer_index = 0;
    // Read again at every showing, so the pop-up lists only the used layers the drawing still has.
    layer_popup_names = lbgd_layers_used();
    int luprec = 3;
    sysvar_get_int("LUPREC", luprec);

    dialog_def def;
    def.file = "label_bgd.dcl";
    def.name = "label_bgd_dlg";
    def.load_error = "\n Error Loading %s ";
    // Mode 0 enables and 1 disables: the table tiles follow table_on and the spread factor follows
    // spread_bearing.
    auto refresh = [&](ads_hdlg dialog) {
        const short table = v.table_on == 1 ? 1 : 0;
        for (const char* key : {"p_pickxy", "t_x", "t_y", "t_linenum", "t_max", "kord_tg"})
            ads_mode_tile(dialog, key, table ? 0 : 1);
        ads_mode_tile(dialog, "t_auto_spc", v.spread_bearing == 1 ? 0 : 1);
    };
    // Rewrites the value tiles after the values have been replaced, leaving out the buttons, the
    // help tile and the layer pop-up itself.
    auto show_all = [&](ads_hdlg dialog) {
        for (const dialog_tile& tile : def.tiles)
            if (tile.kind != tile_kind::button && tile.kind != tile_kind::help &&
                tile.key != "pop_active_layer")
                dialog_tile_show(dialog, tile);
        refresh(dialog);
    };
    auto refresh_tile = [&](ads_callback_packet* packet) { refresh(packet->dialog); };
    // A chosen layer whose stored values cannot be read leaves the dialog unchanged; otherwise its
    // values and name replace the ones being edited. Only three unit names are searched, so a
    // stored "KAKI" keeps the unit shown before.
    auto choose_layer = [&](ads_callback_packet* packet) {
        if (layer_index < 0 || static_cast<size_t>(layer_index) >= layer_popup_names.size()) return;
        const std::string& chosen = layer_popup_names[static_cast<size_t>(layer_index)];
        lbgd_values_rec stored;
        if (!lbgd_cfg_from_layer(chosen, stored)) return;
        v = stored;
        layer = chosen;
        const int index = unit_index_of(v.unit, 3);
        if (index >= 0) unit_index = index;
        show_all(packet->dialog);
    };
    // Tiles from the settings table, bound to v, so every entry lands in the copy being edited.
    def.tiles = lbgd_values_tiles(v, luprec);
    // Both toggles also run refresh, so the tiles they govern are enabled or disabled as soon as
    // they change.
    for (const char* key : {"auto_spc_tg", "table_tg"})
        settings_tile(def.tiles, key) = settings_tile(def.tiles, key) + refresh_tile;
    def.tiles.insert(def.tiles.end(),
                     {tile_layer("t_layer", layer, label_layer_max), tile_text("s_layer", shown_layer),
                      tile_popup("s_unit", unit_index, unit_names_all),
                      tile_popup("pop_active_layer", layer_index, layer_popup_names) + choose_layer,
                      tile_help("text_author", "/survey_menu.htm#_Label_Bering_Dist"), tile_button("yes", 1),
                      tile_button("cancel", 0), tile_button("p_pickxy", 2)});
    def.on_open = [&](ads_hdlg dialog) {
        // Reals open with 3 decimals; a value typed later is shown with LUPREC.
        for (const dialog_tile& tile : def.tiles)
            if (tile.kind == tile_kind::real)
                ads_set_tile(dialog, tile.key.c_str(), dialog_real_text(*tile.real, 3).c_str());
        // kind 0 or 2 enables the table toggle, kind 2 or 3 the s_layer tile; kind 1 enables
        // neither of them and kind 2 both.
        const bool table_allowed = kind == 0 || kind == 2;
        const bool layer_allowed = kind == 2 || kind == 3;
        ads_mode_tile(dialog, "table_tg", table_allowed ? 0 : 1);
        ads_mode_tile(dialog, "s_layer", layer_allowed ? 0 : 1);
        refresh(dialog);
    };
    const int status = dialog_run(def, [&](int picked) {
        if (picked == 2) {
            std::string x, y;
            // The position is read back from the texts, so it keeps the LUPREC rounding; a
            // cancelled pick keeps the previous position.
            if (lbgd_pick_table_position(x, y)) {
                v.table_x = std::atof(x.c_str());
                v.table_y = std::atof(y.c_str());
            }
        }
        return true;
    });
    if (status == dialog_not_shown) return 0;
    // The values go into lbgd_cfg before lbgd_cfg_save, which writes lbgd_cfg.values; the layer is
    // then added to the list of used layers.
    if (status == 1) {
        lbgd_cfg.label_layer = layer;
        unit_name_by_index(v.unit, unit_index);
        lbgd_cfg.values = v;
        lbgd_cfg_save(layer);
        lbgd_cfg_save_active();
    }
    return status;
}

int autolabel_dlg()
{
    lbgd_values_rec v = lbgd_cfg.values;
    std::string layer = lbgd_cfg.label_layer;
    // A stored "KAKI" is not in this list: it shows "METER" and OK stores what the list shows.
    int unit_index = std::max(0, unit_index_of(v.unit, 3));
    int select_line = lbgd_cfg.select_line;
    int luprec = 3;
    sysvar_get_int("LUPREC", luprec);
    dialog_def def;
    def.file = "autolabel.dcl";
    def.name = "autolabel_dlg";
    def.load_error = "\n Error Loading %s ";
    // Only these tiles are bound, so the table values and the other fields of v pass through
    // unchanged.
    def.tiles = {tile_size("t_scale", v.plot_scale, luprec),
                 tile_size("t_txt_h", v.text_height, luprec),
                 tile_size("t_txtwidth", v.width_factor, luprec),
                 tile_layer("t_layer", layer, label_layer_max),
                 tile_real("t_spacing", v.spacing, luprec),
                 tile_decimals("t_decimal", v.decimals),
                 tile_toggle("select_line_tg", select_line),
                 tile_popup("s_unit", unit_index, unit_names_auto),
                 tile_button("yes", 1),
                 tile_button("cancel", 0)};
    const int status = dialog_run(def, [](int) { return true; });
    // Anything but OK returns 0 and leaves lbgd_cfg untouched.
    if (status != 1) return 0;
    lbgd_cfg.label_layer = layer;
    unit_name_by_index(v.unit, unit_index);
    lbgd_cfg.values = v;
    lbgd_cfg.select_line = select_line;
    // Stores the values and makes this the active layer, but unlike label_bgd_dlg it does not add
    // the layer to "LABEL_BGD_LIST".
    lbgd_cfg_save(layer);
    return 1;
}
