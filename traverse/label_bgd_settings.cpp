// The bearing-distance labels' settings in the drawing: the fifteen values as
// one table, stored on the label layer; the active label layer's name on the
// settings layer; the label layers used so far; and the style the labels are
// drawn with.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads.h"
#include "constants.h"
#include "label_bgd.h"
#include "layers.h"
#include "messages.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"
#include "units.h"

// Shared by the three commands: lbgd_cfg holds the settings and lbgd_style is filled from them by
// lbgd_style_apply.
lbgd_cfg_rec lbgd_cfg;
bgd_style_rec lbgd_style;

namespace {

// The same application name keys both the values text on a label layer and the active layer's name
// on the settings layer.
constexpr const char* app_label = "LABEL_BGD";
constexpr const char* app_list = "LABEL_BGD_LIST";
constexpr size_t setting_text_max = 255;  // the longest text a layer's extended data holds

}  // namespace

// The list is written with a comma after every name, so fields 1 to the comma count hold all the
// names; for example "Bgd,Lot," gives two fields. Empty names and layers the drawing no longer has
// are left out, and nothing readable gives an empty list.
std::vector<std::string> lbgd_layers_used()
{
    std::vector<std::string> names;
    std::string text;
    if (drawing_setting_read(app_list, ORVIK_SETTINGS_LAYER, text) != 1) return names;
    const long commas = std::count(text.begin(), text.end(), ',');
    for (long i = 1; i <= commas; ++i) {
        const std::string name = str_get_field(text, static_cast<int>(i), ",");
        if (!name.empty() && layer_flags_get(name.c_str()) != -1) names.push_back(name);
    }
    return names;
}

const settings_table<lbgd_values_rec>& lbgd_values_table()
{
    using field = settings_field<lbgd_values_rec>;
    using rec = lbgd_values_rec;
    // Built once on first use. The field order is the order of the stored text, and each tile key
    // binds a field to its tile in the dialogs.
    static const settings_table<rec> table{
        app_label,
        {field("plot scale", &rec::plot_scale).stored(3).size().tile("t_scale"),
         field("text height", &rec::text_height).stored(3).size().tile("t_txt_h"),
         field("width factor", &rec::width_factor).stored(3).size().tile("t_txtwidth"),
         field("unit", &rec::unit).longest(16), field("spacing", &rec::spacing).stored(3).tile("t_spacing"),
         field("decimals", &rec::decimals).range(0, 10).tile("t_decimal"),
         field("seconds to tens", &rec::tens_seconds).flag().tile("round_tg"),
         field("engineering spacing", &rec::spread_bearing).flag().tile("auto_spc_tg"),
         field("spread factor", &rec::spread_factor).stored(3).tile("t_auto_spc"),
         field("table on", &rec::table_on).flag().tile("table_tg"),
         field("table x", &rec::table_x).stored(3).tile("t_x"),
         field("table y", &rec::table_y).stored(3).tile("t_y"),
         field("table row", &rec::table_row).tile("t_linenum"),
         field("table limit", &rec::table_limit).tile("t_max"),
         field("table coordinates", &rec::table_coords).flag().tile("kord_tg")}};
    return table;
}

std::string lbgd_values_text(const lbgd_values_rec& values)
{
    return settings_text(lbgd_values_table(), values);
}

bool lbgd_values_parse(const std::string& text, lbgd_values_rec& out)
{
    return settings_read(lbgd_values_table(), text, out);
}

std::vector<dialog_tile> lbgd_values_tiles(lbgd_values_rec& edit, int luprec)
{
    return settings_tiles(lbgd_values_table(), edit, luprec);
}

// Reads into a fresh record, so a field that does not read keeps its default rather than the
// caller's value, and out is changed only when both the read and the parse succeed.
int lbgd_cfg_from_layer(const std::string& layer, lbgd_values_rec& out)
{
    std::string text;
    if (drawing_setting_read(app_label, layer.c_str(), text) != 1) return 0;
    lbgd_values_rec read;
    if (!lbgd_values_parse(text, read)) return 0;
    out = read;
    return 1;
}

void lbgd_cfg_load()
{
    // With nothing readable on the active layer, the values fall back to the defaults.
    if (!lbgd_cfg_from_layer(lbgd_cfg.label_layer, lbgd_cfg.values)) lbgd_cfg.values = lbgd_values_rec{};
}

int lbgd_cfg_init(int command)
{
    // command must be 1 to 3. After the first use in a drawing it returns 1 without reading again,
    // so the values stay as they were last edited.
    if (!lbgd_cfg.accepted[command - 1].first_use()) return 1;
    settings_key_rec key;
    settings_key_make(key, app_label, "Bgd");
    std::string layer;
    if (drawing_setting_get(key, layer) != RTNORM || layer.empty()) {
        acedAlert((std::string("Failed Creating Layer:") + ORVIK_SETTINGS_LAYER).c_str());
        return 0;
    }
    lbgd_cfg.label_layer = layer;
    lbgd_cfg_load();
    // Only b_autodist records the drawing's full path.
    if (command == 3) {
        lbgd_cfg.sautolabel_dwg = dwg_full_path();
        acutPrintf("\nlbgd_cfg.sautolabel_dwg:[%s]", lbgd_cfg.sautolabel_dwg.c_str());
    }
    return 1;
}

void lbgd_cfg_save(const std::string& layer)
{
    // The layer is ensured before the flags are read, and whether it already exists is passed on
    // to the write.
    layer_ensure(layer.c_str());
    const int existed = layer_flags_get(layer.c_str()) != -1;
    const std::string text = lbgd_values_text(lbgd_cfg.values);
    // A text longer than 255 characters is not written, and only the failure message is printed.
    if (text.size() > setting_text_max ||
        layer_xdata_put(layer.c_str(), app_label, text.c_str(), existed) != RTNORM)
        acutPrintf("\nFailed save cfg to layer %s", layer.c_str());
    // Runs even when the values were not written, and makes this layer the one that lbgd_cfg_init
    // reads next time.
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, app_label, layer.c_str(),
                        layer_flags_get(ORVIK_SETTINGS_LAYER) != -1) != RTNORM)
        acutPrintf("\nFailed save cfg to layer %s", ORVIK_SETTINGS_LAYER);
}

void lbgd_cfg_save_active()
{
    const std::vector<std::string> listed = lbgd_layers_used();
    // A layer already listed leaves the list as it is.
    if (std::find(listed.begin(), listed.end(), lbgd_cfg.label_layer) != listed.end()) return;
    // The active layer comes first and each name is followed by a comma; for example "Lot" ahead
    // of {"Bgd"} gives "Lot,Bgd,". Layers the drawing has lost are dropped because the list comes
    // from lbgd_layers_used.
    std::string text = lbgd_cfg.label_layer + ",";
    for (const std::string& name : listed) text += name + ",";
    // When the longer list would pass 255 characters, it is not written at all.
    if (text.size() > setting_text_max) return;
    acdbRegApp(app_list);  // refused quietly when the drawing knows it already
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, app_list, text.c_str(),
                        layer_flags_get(ORVIK_SETTINGS_LAYER) != -1) != RTNORM)
        acutPrintf("\nFailed save cfg to layer %s", ORVIK_SETTINGS_LAYER);
}

void lbgd_style_apply()
{
    const lbgd_values_rec& v = lbgd_cfg.values;
    bgd_style_rec& s = lbgd_style;
    s.text_height = v.text_height;
    s.width_factor = v.width_factor;
    s.spacing = v.spacing;
    s.spread_factor = v.spread_factor;
    s.plot_scale = v.plot_scale;
    s.decimals = v.decimals;
    s.tens_seconds = v.tens_seconds;
    s.spread_bearing = v.spread_bearing;
    s.table_on = v.table_on;
    s.table_coords = v.table_coords;
    s.table_row = v.table_row;
    s.table_limit = v.table_limit;
    // The unit is stored as a factor, not as its name.
    s.unit_factor_value = unit_factor(v.unit);
    // table_new, eng_table and entmake_mode are fixed here rather than taken from the stored
    // values.
    s.table_new = 1;
    s.eng_table = 0;
    s.placement_mode = lbgd_cfg.placement;
    s.entmake_mode = 1;
    bgd_style_copy_text(s.label_layer, lbgd_cfg.label_layer);
    bgd_style_copy_text(s.placement_code, lbgd_cfg.sbgdtype);
    s.table_pos = point3d_rec{v.table_x, v.table_y, 0};
    // Called after every field has been set.
    bgd_style_set_scaled(s);
}
