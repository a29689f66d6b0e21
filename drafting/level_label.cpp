// Level labels of POINTs: b_label_input_point.
#include "level_label.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "ads.h"
#include "dialog_conventions.h"
#include "drafting_settings.h"
#include "drawing_state.h"
#include "entity_makers.h"
#include "entity_readers.h"
#include "numbers.h"
#include "prompts.h"
#include "selection_sets.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

// The application name under which the settings are stored in the drawing and looked up.
constexpr const char* kApp = "LABELARAS";

// Whether the settings were read and accepted in the current drawing.
drawing_state<>& label_aras_drawing()
{
    static drawing_state<> state;
    return state;
}

}  // namespace

label_aras_cfg_rec& label_aras_cfg()
{
    static label_aras_cfg_rec cfg;
    return cfg;
}

const settings_table<label_aras_cfg_rec>& label_aras_table()
{
    using field = settings_field<label_aras_cfg_rec>;
    // The last value is not followed by a comma.
    static const settings_table<label_aras_cfg_rec> table{
        kApp,
        {field("scale", &label_aras_cfg_rec::scale).stored(3).size().tile("t_scale"),
         field("rotation", &label_aras_cfg_rec::rotation).stored(6).tile("t_rot", 6),
         field("text height", &label_aras_cfg_rec::text_height).stored(3).size().tile("t_txth"),
         field("width factor", &label_aras_cfg_rec::width_factor).stored(3).size().tile("t_width"),
         field("decimals", &label_aras_cfg_rec::decimals).range(0, 10).tile("t_decimal"),
         field("level spacing", &label_aras_cfg_rec::level_spacing).flag().tile("level_spc_tg"),
         field("point's layer", &label_aras_cfg_rec::point_layer).flag().tile("level_pntlayer_tg")},
        false};
    return table;
}

std::string label_aras_cfg_text(const label_aras_cfg_rec& cfg)
{
    return settings_text(label_aras_table(), cfg);
}

bool label_aras_cfg_parse(const std::string& text, label_aras_cfg_rec& cfg)
{
    return settings_read(label_aras_table(), text, cfg);
}

int label_aras_cfg_save()
{
    return drafting_settings_store(kApp, label_aras_cfg_text(label_aras_cfg()));
}

int label_aras_dlg()
{
    label_aras_cfg_rec& cfg = label_aras_cfg();
    int luprec = 4;
    sysvar_get_int("LUPREC", luprec);

    // The dialog edits a copy; OK makes it the settings.
    label_aras_cfg_rec edit = cfg;
    // The pick button's label shows the rotation with six decimals; it is refreshed at opening and
    // after each edit of the rotation tile.
    auto show_rotation = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "pick_text_btn", rtos_decimal(edit.rotation, 6).c_str());
    };
    dialog_def def;
    def.file = "label_aras_Dlg.dcl";
    def.name = "label_aras_dlg";
    def.tiles = settings_tiles(label_aras_table(), edit, luprec);
    dialog_tile& rotation = settings_tile(def.tiles, "t_rot");
    rotation = rotation + [&](ads_callback_packet* packet) { show_rotation(packet->dialog); };
    def.tiles.insert(def.tiles.end(), {tile_button("pick_text_btn", 2),
                                       tile_help("text_author", "/input_menu.htm#_Label_Aras"),
                                       tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)});
    // The pick button's label shows the rotation.
    def.on_open = show_rotation;
    const int status = dialog_run(def, [&](int pick) {
        std::string bearing;
        // Pick 2 is the bearing button; without a picked bearing the rotation stays.
        if (pick == 2 && pick_bearing_text(nullptr, bearing)) edit.rotation = std::atof(bearing.c_str());
        return true;
    });
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        cfg = edit;
        // The settings are stored only on OK.
        label_aras_cfg_save();
    }
    return status;
}

void label_aras_text(const point3d_rec& point, const std::string& point_layer)
{
    const label_aras_cfg_rec& cfg = label_aras_cfg();
    // The label is the POINT's own z, formatted as in the input-point command.
    std::string text =
        cfg.level_spacing == 1 ? real_split_text(point.z, cfg.decimals) : rtos_decimal(point.z, cfg.decimals);
    // Only the two fixed point layers count, whatever the input-point settings name.
    std::string layer = "ARAS-P";
    // The names are compared without regard to case, so "point-inv" also gets ARAS-INV and the
    // "iL" suffix.
    if (strcasecmp(point_layer.c_str(), "POINT-D") == 0) {
        layer = "ARAS-D";
    } else if (strcasecmp(point_layer.c_str(), "POINT-INV") == 0) {
        layer = "ARAS-INV";
        text += "iL";
    }
    // With this flag on, the text goes on the point's own layer, but an invert point keeps its
    // "iL".
    if (cfg.point_layer == 1) layer = point_layer;
    text_make_justified(4, point, cfg.text_height * cfg.scale * 0.001, cfg.width_factor, cfg.rotation, layer,
                        text, 1);
}

int b_label_input_point()
{
    drawing_state<>& state = label_aras_drawing();
    if (state.first_use()) {
        settings_key_rec key;
        settings_key_make(key, kApp, "aa");
        std::string stored;
        label_aras_cfg_rec& cfg = label_aras_cfg();
        // A missing stored text, or one that does not parse, falls back to every default.
        if (drawing_setting_find(key, stored) != 1 || !label_aras_cfg_parse(stored, cfg))
            cfg = label_aras_cfg_rec{};
        // Any status but OK ends the command, and the drawing stays unmarked so the dialog is
        // shown again next time.
        if (label_aras_dlg() != DLGOK) return 0;
        state.set_loaded();
    }
    // Selection repeats; the command ends with 1 as soon as ss_select_type gives false.
    for (;;) {
        ads_name set;
        long length = 0;
        if (!ss_select_type("POINT", set, length)) return 1;
        for (long i = 0; i < length; ++i) {
            // Entities that ss_point_get cannot read are skipped; for the others it fills
            // point_read, which gives the location and layer.
            if (!ss_point_get(set, i, 0)) continue;
            label_aras_text(point_read.location, point_read.layer);
        }
        // Each round's selection set is freed before the next selection.
        acedSSFree(set);
    }
}
