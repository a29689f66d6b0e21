// b_piling_pick: the eccentricity of one pile at a time from a picked pile
// cap, surveyed point and label point; its settings dialog, their storage on
// the eccentricity layer, and the over-limit tool that moves large
// eccentricities to a layer of their own.
#include <cstdlib>

#include "ads.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "entity_edit.h"
#include "entity_readers.h"
#include "layers.h"
#include "messages.h"
#include "numbers.h"
#include "pile_ecc.h"
#include "prompts.h"
#include "selection_sets.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

// The application name of both stored entries: the eccentricity layer's name on the settings layer
// and the settings list on that layer.
constexpr const char* kApp = "PILE";
constexpr size_t kNameLimit = 254;  // names and paths under 255 characters
// kStatusExtra is also how the default button ends the dialog, and on first use that status opens
// the over-limit tool.
constexpr int kStatusPickRotation = 2;
constexpr int kStatusBlockFile = 3;
constexpr int kStatusExtra = 4;

// Reads the layer's name and its list; false after the alert when the
// settings layer cannot be read or made.
bool pile_pick_cfg_load(pile_pick_cfg_rec& cfg)
{
    // The settings layer holds the eccentricity layer's name under "pile_ecc", and the list is
    // read from that layer. cfg is reset only after the name is read, so a failure leaves it
    // untouched; loaded is left to the caller.
    settings_key_rec key;
    settings_key_make(key, kApp, "pile_ecc");
    std::string layer;
    if (drawing_setting_get(key, layer) != RTNORM) {
        acedAlert("Fail Creating Layer :Orvik_Survey_temp");
        return false;
    }
    cfg = pile_pick_defaults();
    cfg.layer = layer;
    std::string text;
    if (drawing_setting_read(kApp, layer.c_str(), text) == 1) pile_pick_cfg_parse(text, cfg);
    return true;
}

// tag_texts keeps its false default: these texts carry no tag data.
pile_figure_style pick_style(const pile_pick_cfg_rec& cfg)
{
    pile_figure_style style;
    style.scale = cfg.scale;
    style.text_height = cfg.text_height;
    style.width_factor = cfg.width_factor;
    style.grid_rotation = cfg.grid_rotation;
    style.layer = cfg.layer;
    style.block_file = cfg.block_file;
    return style;
}

enum class pick_answer { point, exit };

// A point, or the exit; "S" shows the settings and asks again, and any other
// text asks again.
pick_answer ask_pick(const std::string& prompt, const point3d_rec* base, point3d_rec& point)
{
    // rc 1 is a point, 2 a typed word, and any other value exits; words are upper-cased, so "x"
    // and "s" work as well.
    for (;;) {
        std::string text;
        const int rc = prompt_point_or_text(prompt, "", base, text, point);
        if (rc == 1) return pick_answer::point;
        if (rc != 2) return pick_answer::exit;
        const std::string word = str_upper_copy(text);
        if (word == "X") return pick_answer::exit;
        if (word == "S") piling_pick_dlg_run();
    }
}

}  // namespace

const settings_table<pile_pick_cfg_rec>& pile_pick_table()
{
    using field = settings_field<pile_pick_cfg_rec>;
    using rec = pile_pick_cfg_rec;
    // Built once. The field order is the stored order, scale first and the arrow block last; tile
    // names bind fields to the dialog through settings_tiles, and grid rotation has none because
    // on_open shows it. stored(n) gives n decimals.
    static const settings_table<rec> table{
        kApp,
        {field("scale", &rec::scale).stored(3).size().tile("t_scale"),
         field("text height", &rec::text_height).stored(3).size().tile("t_txth"),
         field("width factor", &rec::width_factor).stored(3).size().tile("t_width"),
         field("grid rotation", &rec::grid_rotation).stored(6),
         field("lock layer", &rec::lock_layer).flag().tile("lock_layer_tg"),
         // A drawing's path: Windows folder names may hold commas.
         field("arrow block", &rec::block_file).whole().longest(kNameLimit).tile("t_blockname")}};
    return table;
}

// Fields 1 to 6 of the stored list over the defaults; the arrow block stored
// as the fixed path of older drawings stands for the installed one.
void pile_pick_cfg_parse(const std::string& text, pile_pick_cfg_rec& cfg)
{
    // The block path is mapped only when the text was read.
    if (settings_read(pile_pick_table(), text, cfg)) cfg.block_file = pile_block_file(cfg.block_file);
}

pile_pick_cfg_rec& pile_pick_cfg()
{
    // One record for the whole loaded program; loaded keeps the settings from being read again.
    static pile_pick_cfg_rec cfg;
    return cfg;
}

pile_pick_cfg_rec pile_pick_defaults()
{
    pile_pick_cfg_rec cfg;
    cfg.block_file = pile_block_default();
    return cfg;
}

std::string pile_pick_cfg_text(const pile_pick_cfg_rec& cfg)
{
    return settings_text(pile_pick_table(), cfg);
}

bool pile_pick_cfg_save(const pile_pick_cfg_rec& cfg)
{
    // The eccentricity layer is made first because its data holds the list. The name is written
    // first, and when that write fails the list is not written.
    layer_ensure(cfg.layer.c_str());
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, cfg.layer.c_str(), 1) != RTNORM) {
        settings_save_failed(ORVIK_SETTINGS_LAYER);
        return false;
    }
    if (layer_xdata_put(cfg.layer.c_str(), kApp, pile_pick_cfg_text(cfg).c_str(), 1) != RTNORM) {
        settings_save_failed(cfg.layer);
        return false;
    }
    return true;
}

int piling_pick_dlg_run()
{
    pile_pick_cfg_rec& cfg = pile_pick_cfg();
    pile_pick_cfg_rec work = cfg;
    // Values are shown with the drawing's LUPREC decimals.
    const int decimals = sysvar_luprec();
    dialog_def def{
        "Piling_pick_Dlg.dcl",
        "piling_pick_dlg",
        {tile_layer("t_layer", work.layer, kNameLimit), tile_button("pick_gridrot_btn", kStatusPickRotation),
         tile_button("blockname_btn", kStatusBlockFile), tile_button("extra_btn", kStatusExtra),
         tile_action("default_btn",
                     [&cfg](ads_callback_packet* packet) {
                         // The default button writes the defaults straight into the live record,
                         // keeping loaded, and closes with kStatusExtra; the copy is not saved, so
                         // the defaults stay unsaved until a later OK.
                         const int loaded = cfg.loaded;
                         cfg = pile_pick_defaults();
                         cfg.loaded = loaded;
                         ads_done_dialog(packet->dialog, kStatusExtra);
                     }),
         tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL),
         tile_help("text_author", "/utiliti_menu.htm")}};
    const std::vector<dialog_tile> stored = settings_tiles(pile_pick_table(), work, decimals);
    // The stored fields' tiles go right after the layer tile, before the buttons.
    def.tiles.insert(def.tiles.begin() + 1, stored.begin(), stored.end());
    // The rotation is set by picking its bearing, never typed.
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "t_rot", rtos_decimal(work.grid_rotation, decimals).c_str());
        ads_mode_tile(dialog, "t_rot", MODE_DISABLE);
    };
    const int status = dialog_run(def, [&](int picked) {
        if (picked == kStatusPickRotation) {
            std::string bearing;
            if (pick_bearing_text(nullptr, bearing))
                work.grid_rotation = std::strtod(bearing.c_str(), nullptr);
            return true;
        }
        if (picked == kStatusBlockFile) {
            std::string path;
            if (file_dialog_dwgprefix("Select Piling Arrow", "", "dwg", 2, path)) {
                // With kNameLimit at 254, a path of 254 characters is taken; one of 255 is refused
                // and the old path kept.
                if (path.size() <= kNameLimit)
                    work.block_file = path;
                else
                    acutPrintf("\nThe path of the arrow drawing is too long (255 characters or more).");
            }
            return true;
        }
        return false;
    });
    if (status == dialog_not_shown) return 0;
    if (status == DLGOK) {
        work.loaded = cfg.loaded;
        cfg = work;
        pile_pick_cfg_save(cfg);
    }
    return status;
}

int pile_over_limit_tool()
{
    std::string layer;
    prompt_string(0, 1, "Pile Layer", pile_pick_cfg().layer, layer);
    std::string answer;
    // Only status 1 goes on; atoi then reads the answer as a whole number.
    if (prompt_int_spec("0,X,Lebih dpd", 75, answer) != 1) return 0;
    const int limit = std::atoi(answer.c_str());
    // With layer pile_ecc and limit 50 the target is "pile_ecc_50".
    const std::string target = layer + "_" + std::to_string(limit);
    ads_name set;
    long count = 0;
    ss_select_type_layer("TEXT", layer.c_str(), set, count);
    acutPrintf("\nLayer=%s eccx=%d nsel=%d", layer.c_str(), limit, static_cast<int>(count));
    if (count == 0) {
        acutPrintf("\nNo TEXT on layer %s was selected; nothing moved.", layer.c_str());
        return 0;
    }
    // An invalid target name ends the tool before any layer is made.
    if (!layer_name_valid(target.c_str(), 0)) {
        acedSSFree(set);
        return 0;
    }
    layer_ensure(target.c_str());
    int moved = 0;
    for (long i = 0; i < count; ++i) {
        std::string text;
        // Only texts passing the number check are read, and only values strictly above the limit
        // move: with limit 50, "51" moves and "50" stays.
        if (!ss_text_get_string(set, i, 1, text) || str_is_number(text) != 4) continue;
        if (std::atoi(text.c_str()) <= limit) continue;
        ent_mod_pending_rec& change = ent_mod_pending();
        change.kind = 3;
        // Group 8 is the layer; each apply's result is added to moved.
        change.code = 8;
        change.text = target;
        moved += ss_ent_mod_apply(set, i);
    }
    acedSSFree(set);
    acutPrintf("\n%d text(s) above %d moved to layer %s.", moved, limit, target.c_str());
    return 1;
}

int b_piling_pick()
{
    pile_pick_cfg_rec& cfg = pile_pick_cfg();
    // First use loads, then shows the dialog. A cancelled dialog ends with loaded still 0, so the
    // next run starts over; kStatusExtra runs the over-limit tool instead of picking.
    if (!cfg.loaded) {
        if (!pile_pick_cfg_load(cfg)) return 0;
        const int status = piling_pick_dlg_run();
        if (status == DLGCANCEL || status == dialog_not_shown) return 0;
        if (status == kStatusExtra) {
            pile_over_limit_tool();
            return 0;
        }
        // Set only after OK, so the first-use steps are skipped from then on.
        cfg.loaded = 1;
    }
    for (;;) {
        acutPrintf("\nPile Ecc version sds 1.0");
        point3d_rec cap, surveyed;
        // The survey point is asked from the pile cap; an exit at either prompt ends the command
        // with 1.
        if (ask_pick("\ne<X>it <S>etting <Pick PileCap>", nullptr, cap) == pick_answer::exit ||
            ask_pick("\ne<X>it <S>etting <Pick Survey Point>", &cap, surveyed) == pick_answer::exit) {
            acutPrintf("\nExit Thank you come again..");
            return 1;
        }
        ads_point from = {cap.x, cap.y, cap.z}, picked;
        // The label point is asked until a point is given; this prompt has no exit.
        while (acedGetPoint(from, "\nPick Location:", picked) != RTNORM) {
        }
        const pile_figure_style style = pick_style(cfg);
        std::string block;
        // The block is readied for each figure; when it cannot be, the figure is skipped and the
        // next pile is asked.
        if (pile_block_ready(style, block))
            pile_figure_draw(style, block, cap, surveyed, point3d_rec{picked[X], picked[Y], 0});
    }
}
