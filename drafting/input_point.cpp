// Height-point input: b_input_point (2D) and b_treed_point (3D).
#include "input_point.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ads.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "drawing_state.h"
#include "entity_makers.h"
#include "messages.h"
#include "numbers.h"
#include "prompts.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

constexpr const char* kApp = "INPUTPNT";
// The store keeps one text of at most this many characters.
constexpr size_t kStoredTextLimit = 254;

const char* const kTextLayers[] = {"ARAS-P", "ARAS-D", "ARAS-INV"};
const char* const kTypeNames[] = {"Point-P", "Point-D", "Point-INV"};

// Maps types 1 to 3 onto the indices 0 to 2 of the two arrays above; any other value, such as 5,
// falls back to 0, the P entry.
int type_index(int type)
{
    return type >= 1 && type <= 3 ? type - 1 : 0;
}

// Any type other than 2 or 3 uses the spot-level layer.
const std::string& point_layer(const inputpnt_cfg_rec& cfg, int type)
{
    if (type == 2) return cfg.layer_d;
    if (type == 3) return cfg.layer_i;
    return cfg.layer_p;
}

}  // namespace

inputpnt_cfg_rec& inputpnt_cfg()
{
    static inputpnt_cfg_rec cfg;
    return cfg;
}

namespace {

drawing_state<inputpnt_state_rec>& inputpnt_drawing()
{
    static drawing_state<inputpnt_state_rec> state;
    return state;
}

}  // namespace

inputpnt_state_rec& inputpnt_state()
{
    return inputpnt_drawing().kept();
}

void inputpnt_cfg_defaults(inputpnt_cfg_rec& cfg)
{
    // The plot-level switch survives a reset to defaults: with plot_level 1, defaults give every
    // field its initial value but leave plot_level at 1.
    const int plot_level = cfg.plot_level;
    cfg = inputpnt_cfg_rec{};
    cfg.plot_level = plot_level;
}

const settings_table<inputpnt_cfg_rec>& inputpnt_table()
{
    using field = settings_field<inputpnt_cfg_rec>;
    // Ties each setting to its tile key in the dialog and to the stored text that
    // inputpnt_cfg_text writes and inputpnt_cfg_parse reads.
    static const settings_table<inputpnt_cfg_rec> table{
        kApp,
        {field("scale", &inputpnt_cfg_rec::scale).stored(3).size().tile("t_scale"),
         field("rotation", &inputpnt_cfg_rec::rotation).stored(6).tile("t_rot", 8),
         field("text height", &inputpnt_cfg_rec::text_height).stored(3).size().tile("t_txth"),
         field("width factor", &inputpnt_cfg_rec::width_factor).stored(3).size().tile("t_width"),
         field("decimals", &inputpnt_cfg_rec::decimals).range(0, 10).tile("t_decimal"),
         field("level text", &inputpnt_cfg_rec::plot_level).flag().tile("plot_level_tg"),
         field("level spacing", &inputpnt_cfg_rec::level_spacing).flag().tile("level_spc_tg"),
         field("spot level layer", &inputpnt_cfg_rec::layer_p).layer().longest(254).tile("t_pnt_p_layer"),
         field("drain level layer", &inputpnt_cfg_rec::layer_d).layer().longest(254).tile("t_pnt_d_layer"),
         field("invert level layer", &inputpnt_cfg_rec::layer_i).layer().longest(254).tile("t_pnt_i_layer")}};
    return table;
}

std::string inputpnt_cfg_text(const inputpnt_cfg_rec& cfg)
{
    return settings_text(inputpnt_table(), cfg);
}

bool inputpnt_cfg_parse(const std::string& text, inputpnt_cfg_rec& cfg)
{
    return settings_read(inputpnt_table(), text, cfg);
}

int inputpnt_cfg_save()
{
    const std::string text = inputpnt_cfg_text(inputpnt_cfg());
    int rc = RTERROR;
    // A text over the limit is never written; rc stays RTERROR and the failure alert follows.
    if (text.size() <= kStoredTextLimit) rc = layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, text.c_str(), 1);
    if (rc != RTNORM) settings_save_failed(ORVIK_SETTINGS_LAYER);
    return rc;
}

int input_point_dlg()
{
    inputpnt_cfg_rec& cfg = inputpnt_cfg();
    // The mode only chooses the dialog's caption.
    const int mode = inputpnt_state().mode;
    int luprec = 4;
    sysvar_get_int("LUPREC", luprec);

    // The dialog edits a copy; OK makes it the settings.
    inputpnt_cfg_rec edit = cfg;
    // All of these concern the level text, so they are enabled only while level plotting is on.
    static const char* const kTextTiles[] = {"t_scale",   "t_txth",       "t_width",      "t_rot",
                                             "t_decimal", "level_spc_tg", "pick_text_btn"};
    auto text_tiles_mode = [&](ads_hdlg dialog) {
        const short tile_mode = edit.plot_level == 1 ? MODE_ENABLE : MODE_DISABLE;
        for (const char* key : kTextTiles) ads_mode_tile(dialog, key, tile_mode);
    };

    dialog_def def{"Input_point_Dlg.dcl", "input_point_dlg", settings_tiles(inputpnt_table(), edit, luprec)};
    dialog_tile& plot = settings_tile(def.tiles, "plot_level_tg");
    // The re-evaluation is chained onto the toggle's own callback, so the tiles follow each click.
    plot = plot + [&](ads_callback_packet* packet) { text_tiles_mode(packet->dialog); };
    def.tiles.insert(def.tiles.end(),
                     {tile_button("pick_text_btn", 2), tile_help("text_author", "/input_menu.htm"),
                      tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)});
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "caption", mode == 1 ? "Input Point 3D setting" : "Input Point 2D setting");
        text_tiles_mode(dialog);
    };
    const int status = dialog_run(def, [&](int pick) {
        if (pick == 2) {
            std::string bearing;
            // Pick 2 is the bearing button; if no bearing is picked, the rotation is left as it
            // was.
            if (pick_bearing_text(nullptr, bearing)) edit.rotation = std::atof(bearing.c_str());
        }
        return true;
    });
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        cfg = edit;
        // Saved only on OK; a failed save raises its alert but does not change the returned
        // status.
        inputpnt_cfg_save();
    }
    return status;
}

void input_point_place(point3d_rec point)
{
    const inputpnt_cfg_rec& cfg = inputpnt_cfg();
    inputpnt_state_rec& state = inputpnt_state();
    std::string level_text;
    // The height is asked whenever a level text is wanted or the mode is 3D; the answer becomes
    // the next prompt's default.
    if (cfg.plot_level == 1 || state.mode == 1) {
        const double height = prompt_real_default("\nEnter Height", state.prev_level, cfg.decimals);
        state.prev_level = height;
        // With spacing on, the level is written as the whole part, a blank and the fraction
        // digits; otherwise as a plain decimal.
        level_text = cfg.level_spacing == 1 ? real_split_text(height, cfg.decimals)
                                            : rtos_decimal(height, cfg.decimals);
        // Invert levels carry the "iL" suffix.
        if (state.type == 3) level_text += "iL";
        // In 2D the point keeps the z of the pick; in 3D it takes the height entered.
        if (state.mode == 1) point.z = height;
    }
    point_make(point, point_layer(cfg, state.type));
    if (cfg.plot_level == 1) {
        // The level text lies at z 0 even when the POINT is raised.
        point.z = 0.0;
        // Justification 4 at the point; the height is scaled from 1:1000, so 1.3 at scale 500
        // gives 0.65.
        text_make_justified(4, point, cfg.text_height * cfg.scale * 0.001, cfg.width_factor, cfg.rotation,
                            kTextLayers[type_index(state.type)], level_text, 1);
    }
}

int b_input_point(int mode)
{
    inputpnt_state_rec& state = inputpnt_drawing().here();
    // The mode is set on every call, so switching between the 2D and 3D commands takes effect at
    // once.
    state.mode = mode;
    if (!inputpnt_drawing().loaded()) {
        inputpnt_cfg_rec& cfg = inputpnt_cfg();
        settings_key_rec key;
        settings_key_make(key, kApp, "aa");
        std::string stored;
        // A missing stored text, or one that does not parse, falls back to the defaults, keeping
        // the current plot-level switch.
        if (drawing_setting_find(key, stored) != 1 || !inputpnt_cfg_parse(stored, cfg))
            inputpnt_cfg_defaults(cfg);
        // Cancel ends the command without marking the drawing, so the next run reads the settings
        // and asks again.
        if (input_point_dlg() == 0) return 0;
        state.type = 1;
        state.prev_level = 0.0;
        inputpnt_drawing().set_loaded();
    }
    // Loops until X or unreadable input; the command always returns 0.
    for (;;) {
        acutPrintf("\nCurrent Type :%s Prev Level :%.3f", kTypeNames[type_index(state.type)],
                   state.prev_level);
        std::string text;
        point3d_rec point;
        const int rc =
            prompt_point_or_text("\n<S>etting e<X>it <P> <D> <I> <Pick Point>", "", nullptr, text, point);
        if (rc == 1) {
            input_point_place(point);
        } else if (rc == 2) {
            // Letters are matched without regard to case; any other answer is ignored and the
            // prompt repeats.
            const std::string answer = str_upper_copy(text);
            if (answer == "X") return 0;
            if (answer == "P")
                state.type = 1;
            else if (answer == "D")
                state.type = 2;
            else if (answer == "I")
                state.type = 3;
            else if (answer == "S")
                input_point_dlg();
        } else {
            return 0;  // the input could not be read at all
        }
    }
}
