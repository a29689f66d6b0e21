// The settings dialog of the area labels (find_area_dlg) and b_convert_area
// with its dialog (convert_area_dlg).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads.h"
#include "adsdlg.h"
#include "dialog_conventions.h"
#include "find_area.h"
#include "numbers.h"
#include "prompts.h"
#include "resbuf_util.h"
#include "selection_sets.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"
#include "text_modify.h"

namespace {

std::vector<std::string> unit_letters()
{
    std::vector<std::string> letters;
    for (int i = 0; i <= area_unit_last; ++i) letters.push_back(area_unit_table()[i].letter);
    return letters;
}

std::vector<std::string> lot_types()
{
    return std::vector<std::string>(lot_type_names, lot_type_names + lot_type_count);
}

void enable(ads_hdlg dialog, std::initializer_list<const char*> keys, bool on)
{
    for (const char* key : keys) ads_mode_tile(dialog, key, on ? MODE_ENABLE : MODE_DISABLE);
}

void find_area_enable_rules(ads_hdlg dialog, const find_area_cfg_rec& edit)
{
    enable(dialog, {"t_mkpctxth_b", "t_kpcdec_b", "t_mkpcsymbol_b", "s_unit_b"}, edit.second_on != 0);
    enable(dialog, {"t_x", "t_y", "t_num", "p_picktable"}, edit.table_on != 0);
}

// The remembered choices of b_convert_area while the plug-in is loaded.
struct convert_area_cfg_rec {
    int loaded = 0;
    int from = 0;
    int to = 1;
    int decimals = 3;
    std::string suffix;
    std::string layer_filter;
};

convert_area_cfg_rec& convert_area_cfg()
{
    static convert_area_cfg_rec cfg;
    return cfg;
}

// What an area text holds for the conversion.
enum class area_text_kind {
    area,        // a whole number, then blanks and nothing or the suffix of the unit converted from
    no_number,   // no number at its start: a note or a lot number, no area
    not_whole,   // a number at its start, but more than a number and a unit after it
    other_unit,  // a whole number whose suffix names another unit than the one converted from
};

// The units a text's suffix names: those of the unit table (as set or by
// default, and the square-metre forms) and the to unit for the suffix the
// conversion writes.
std::vector<int> units_named(const std::string& suffix, const convert_area_cfg_rec& cfg)
{
    std::vector<int> units = area_units_of_suffix(suffix);
    const std::string written = str_trim(cfg.suffix);
    if (!written.empty() && str_upper_copy(suffix) == str_upper_copy(written) &&
        std::find(units.begin(), units.end(), std::clamp(cfg.to, 0, area_unit_last)) == units.end())
        units.push_back(std::clamp(cfg.to, 0, area_unit_last));
    return units;
}

// The text, without the blanks around it, read as an area: an optional "-",
// digits with at most one "." among or after them, then, after any blanks,
// nothing or an area unit's suffix. Anything else after the digits, a
// thousands comma ("1,234.5m2"), a letter among them ("12x.5") or an exponent
// ("2.5e3"), means the number was not read whole. The value is converted from
// the unit chosen: a suffix that names only other units ("5000.Ac" converted
// from square metres, or a text already converted) is of another unit, and
// converting it as the chosen one would give a wrong area. named gets the
// first unit the suffix names.
area_text_kind area_text_value(const std::string& text, const convert_area_cfg_rec& cfg, double& value,
                               int& named)
{
    const std::string trimmed = str_trim(text);
    size_t i = !trimmed.empty() && trimmed[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < trimmed.size(); ++i) {
        if (trimmed[i] >= '0' && trimmed[i] <= '9')
            digits = true;
        else if (trimmed[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits) return area_text_kind::no_number;
    const std::string unit = str_trim(trimmed.substr(i));
    if (!unit.empty()) {
        const std::vector<int> units = units_named(unit, cfg);
        if (units.empty()) return area_text_kind::not_whole;
        if (std::find(units.begin(), units.end(), std::clamp(cfg.from, 0, area_unit_last)) == units.end()) {
            named = units.front();
            return area_text_kind::other_unit;
        }
    }
    str_parse_real(trimmed.substr(0, i), value);
    return area_text_kind::area;
}

// 1 when OK was pressed.
int dlg_convert_area()
{
    convert_area_cfg_rec& cfg = convert_area_cfg();
    convert_area_cfg_rec edit = cfg;
    const std::vector<std::string> letters = unit_letters();
    dialog_def def{
        "Convert_area.dcl",
        "convert_area_dlg",
        {tile_text("t_cva_layer", edit.layer_filter, 255), tile_popup("s_from", edit.from, letters),
         tile_popup("s_to", edit.to, letters) +
             [](ads_callback_packet* packet) { ads_done_dialog(packet->dialog, 3); },
         tile_text("t_cva_sign", edit.suffix, 19), tile_decimals("t_cva_dec", edit.decimals),
         tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)}};
    const int status = dialog_run(def, [&](int pick) {
        if (pick == 3) edit.suffix = area_unit_table()[std::clamp(edit.to, 0, area_unit_last)].suffix;
        return true;
    });
    if (status != DLGOK) return 0;
    cfg = edit;
    return 1;
}

}  // namespace

int dlg_find_area(int mode)
{
    find_area_cfg_rec edit = find_area_cfg();
    int luprec = 4;
    sysvar_get_int("LUPREC", luprec);
    const std::vector<std::string> letters = unit_letters();
    const std::vector<std::string> types = lot_types();
    if (mode == 2) acedAlert("Note: Gunakan Command Area sebelum PUT AREA");

    auto refill_suffix = [&](ads_hdlg dialog, int unit, std::string& suffix, const char* key) {
        suffix = area_unit_table()[std::clamp(unit, 0, area_unit_last)].suffix;
        ads_set_tile(dialog, key, suffix.c_str());
    };
    dialog_def def{"Find_area_Dlg.dcl", "find_area_dlg", find_area_tiles(edit, luprec)};
    auto rules = [&](ads_callback_packet* packet) { find_area_enable_rules(packet->dialog, edit); };
    for (const char* key : {"sec_tg", "table_tg"})
        settings_tile(def.tiles, key) = settings_tile(def.tiles, key) + rules;
    def.tiles.insert(
        def.tiles.end(),
        {tile_layer("t_mkpclayer", edit.layer, 255), tile_text("t_mkpcsymbol_a", edit.suffix_a, 19),
         tile_text("t_mkpcsymbol_b", edit.suffix_b, 19),
         tile_popup("s_unit_a", edit.unit_a, letters) +
             [&](ads_callback_packet* packet) {
                 refill_suffix(packet->dialog, edit.unit_a, edit.suffix_a, "t_mkpcsymbol_a");
             },
         tile_popup("s_unit_b", edit.unit_b, letters) +
             [&](ads_callback_packet* packet) {
                 refill_suffix(packet->dialog, edit.unit_b, edit.suffix_b, "t_mkpcsymbol_b");
             },
         tile_popup("lot_type", edit.lot_type, types), tile_toggle("auto_tg", edit.auto_mode),
         tile_choice("methode_default_rb", edit.method, 0), tile_choice("methode_bgd_rb", edit.method, 1),
         tile_button("p_pickrot", 2), tile_help("text_author", "/survey_menu.htm#_Find_Area"),
         tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)});
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "caption", mode == 2 ? "Put Area Setting" : "Find Area Setting");
        find_area_enable_rules(dialog, edit);
    };
    // Status 3 comes from the table-position button's own action in the file.
    const int status = dialog_run(def, [&](int pick) {
        if (pick == 2) {
            double bearing = 0;
            if (pick_two_points_bearing(nullptr, bearing)) edit.rotation = bearing;
        } else if (pick == 3) {
            std::string x, y;
            pick_coord_text("\nPick Table Position :", x, y);
            edit.table_x = std::atof(x.c_str());
            edit.table_y = std::atof(y.c_str());
        }
        return true;
    });
    if (status != DLGOK) return 0;
    save_find_area_cfg_file(edit);
    return 1;
}

int b_convert_area()
{
    if (!load_find_area_cfg_file()) return 0;
    convert_area_cfg_rec& cfg = convert_area_cfg();
    if (!cfg.loaded) {
        cfg = convert_area_cfg_rec{};
        cfg.loaded = 1;
        cfg.suffix = area_unit_table()[cfg.to].suffix;
        cfg.layer_filter = find_area_cfg().layer;
        if (!dlg_convert_area()) return 0;
    }
    // Decimals outside the range would round the area away ("1Ha" for 12345 m2).
    if (cfg.decimals < 0 || cfg.decimals > 10) {
        acutPrintf("\n%s Nothing is converted.\n", decimals_refused().c_str());
        return 0;
    }
    const area_unit_rec& from = area_unit_table()[std::clamp(cfg.from, 0, area_unit_last)];
    const area_unit_rec& to = area_unit_table()[std::clamp(cfg.to, 0, area_unit_last)];
    acutPrintf("\nConvert Area From %s to %s [Enter to setting]", from.name.c_str(), to.name.c_str());
    ads_name set;
    long length = 0;
    const bool any = cfg.layer_filter == "*"
                         ? ss_select_type("TEXT", set, length)
                         : ss_select_type_layer("TEXT", cfg.layer_filter.c_str(), set, length);
    if (!any || length == 0) {
        dlg_convert_area();
        return 0;
    }
    long skipped = 0, not_whole = 0, other_unit = 0;
    for (long i = 0; i < length; ++i) {
        ads_name text;
        if (acedSSName(set, i, text) != RTNORM) continue;
        resbuf* groups = acdbEntGet(text);
        const char* string = groups ? rb_get_str(groups, 1) : nullptr;
        const std::string content = string ? string : "";
        if (groups) acutRelRb(groups);
        double value = 0;
        int named = 0;
        const area_text_kind kind = area_text_value(content, cfg, value, named);
        if (kind == area_text_kind::no_number) {
            ++skipped;
            continue;
        }
        if (kind == area_text_kind::not_whole) {
            acutPrintf("\nThe text \"%s\" is no number followed by an area unit: left as it was.",
                       content.c_str());
            ++not_whole;
            continue;
        }
        if (kind == area_text_kind::other_unit) {
            acutPrintf(
                "\nThe text \"%s\" is an area in %s, not in %s, the unit converted from: left as it was.",
                content.c_str(), area_unit_table()[std::clamp(named, 0, area_unit_last)].name.c_str(),
                from.name.c_str());
            ++other_unit;
            continue;
        }
        const double converted = convert_area_value(value, from.letter, to.letter);
        text_modify_set(1, rtos_decimal(converted, cfg.decimals) + cfg.suffix, 0, 0);
        ss_text_modify(set, i);
    }
    acedSSFree(set);
    if (skipped > 0) acutPrintf("\n%ld text(s) without a leading number left as they were.", skipped);
    if (not_whole > 0)
        acutPrintf("\n%ld text(s) whose number was not read whole left as they were.", not_whole);
    if (other_unit > 0)
        acutPrintf("\n%ld text(s) in another unit than %s left as they were.", other_unit, from.name.c_str());
    return 0;
}
