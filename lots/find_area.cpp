// Lot areas: the unit table, the settings record and its storage, the
// configuration file of suffixes, the area labels and b_put_area.
#include "find_area.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ads.h"
#include "constants.h"
#include "drawing_state.h"
#include "folders_registry.h"
#include "layers.h"
#include "messages.h"
#include "numbers.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"
#include "text_lines.h"

namespace {

constexpr const char* kApp = "FIND_AREA";
// The application name under which the settings are registered, read and written as extended data,
// and under which their key is made.
constexpr size_t kStoredTextLimit = 254;  // the store's 255-byte text
// Suffixes from the file and from the dialog are both cut to this many characters with substr, so
// a longer text loses its tail rather than being refused.
constexpr size_t kSuffixLimit = 19;

// The table starts as these six units, and area_unit_table_defaults restores them.
// area_units_of_suffix also compares against these suffixes, so a text written with a default
// suffix is still recognised after that unit's suffix has been changed.
const std::array<area_unit_rec, area_unit_last + 1> kUnitDefaults = {{
    {"M", "meter^2", "m%%178", 1.0},
    {"A", "acre", "Ac", 4046.85642},
    {"F", "feet^2", "Ft", 0.09290304},
    {"H", "hectare", "Ha", 10000.0},
    {"R", "RL", "RL", 2877.7645653333334},
    {"RP", "RLPP", "RLP", 5351.198712730201},
}};

// What the loading remembers between the commands of one drawing; it is
// loaded once the settings dialog was accepted there.
struct find_area_state_rec {
    std::string holding_layer = "Area";  // the layer that holds the comma list
};

drawing_state<find_area_state_rec>& find_area_drawing()
{
    // A function-local static, built on first call; every caller in this file shares this one
    // object.
    static drawing_state<find_area_state_rec> state;
    return state;
}

// Only the wanted letter is upper-cased, and the table letters are upper case, so "rp" finds index
// 5. The pointer is into the live table, and it is nullptr when no letter matches.
const area_unit_rec* unit_by_letter(const std::string& letter)
{
    const std::string wanted = str_upper_copy(letter);
    for (int i = 0; i <= area_unit_last; ++i)
        if (area_unit_table()[i].letter == wanted) return &area_unit_table()[i];
    return nullptr;
}

// Out-of-range indices are pulled to the nearest end, so 7 gives 5 and -1 gives 0, and the result
// always names a table row.
int unit_index(int index)
{
    return std::clamp(index, 0, area_unit_last);
}

// The suffixes of units 0..3 from the file's first four lines; the rest keep
// their defaults. A missing file changes nothing.
void read_suffix_file(const std::string& path)
{
    // The path is printed before opening, so it shows even when the file is missing.
    acutPrintf("\ncfgfile. %s", path.c_str());
    std::ifstream file(path);
    if (!file) return;
    std::string line;
    for (int i = 0; i < 4 && std::getline(file, line); ++i) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        // An empty line sets an empty suffix, which area_units_of_suffix never matches.
        area_unit_table()[i].suffix = line.substr(0, kSuffixLimit);
    }
}

}  // namespace

// Indexed by lot_type and by counters; "None" at index 0 has no stored counter.
const char* const lot_type_names[lot_type_count] = {"None",  "Teres",    "Berkembar", "Sebuah",
                                                    "Kedai", "Industri", "Others"};

std::array<area_unit_rec, area_unit_last + 1>& area_unit_table()
{
    // Starts as a copy of the defaults; read_suffix_file and save_find_area_cfg_file change
    // suffixes here in place.
    static std::array<area_unit_rec, area_unit_last + 1> table = kUnitDefaults;
    return table;
}

void area_unit_table_defaults()
{
    area_unit_table() = kUnitDefaults;
}

std::vector<int> area_units_of_suffix(const std::string& suffix)
{
    const std::string wanted = str_upper_copy(suffix);
    std::vector<int> units;
    auto add = [&units](int index) {
        if (std::find(units.begin(), units.end(), index) == units.end()) units.push_back(index);
    };
    // The live table is searched before the defaults. For example, if unit 2's suffix was set to
    // "Ac", the text "ac" gives {1, 2}: units 1 and 2 from the live table, and unit 1 again from
    // the defaults, which add skips.
    const std::array<area_unit_rec, area_unit_last + 1>* tables[] = {&area_unit_table(), &kUnitDefaults};
    for (const auto* table : tables)
        for (int i = 0; i <= area_unit_last; ++i) {
            const std::string& own = (*table)[static_cast<size_t>(i)].suffix;
            // An empty suffix is skipped, so an empty text never matches a cleared unit.
            if (!own.empty() && str_upper_copy(own) == wanted) add(i);
        }
    // These spellings always count as unit 0, whatever unit 0's suffix is set to.
    for (const char* square_metres : {"M2", "M^2", "M\xC2\xB2"})
        if (wanted == square_metres) add(0);
    return units;
}

// For 2 acres into hectares: 2 × 4046.85642 = 8093.71284 square metres, then ÷ 10000 =
// 0.809371284. The square-metre value is printed on the way.
double convert_area_value(double value, const std::string& from, const std::string& to)
{
    const area_unit_rec* from_unit = unit_by_letter(from);
    const double metres = from_unit ? value * from_unit->factor : value;
    acutPrintf("\nareaMeter :%f", metres);
    const area_unit_rec* to_unit = unit_by_letter(to);
    return to_unit ? metres / to_unit->factor : 0.0;
}

find_area_cfg_rec& find_area_cfg()
{
    static find_area_cfg_rec cfg;
    return cfg;
}

const settings_table<find_area_cfg_rec>& find_area_table()
{
    using field = settings_field<find_area_cfg_rec>;
    using rec = find_area_cfg_rec;
    // The 22 fields are the 22 values of the stored list. counters[0], for "None", has no field,
    // so it is never stored or read.
    static const settings_table<rec> table{
        kApp,
        {field("scale", &rec::scale).stored(3).size().tile("t_mkpcscale"),
         field("rotation", &rec::rotation).stored(6).tile("t_mkpctxtrot", 10),
         field("width factor", &rec::width_factor).stored(3).size().tile("t_txtwidth"),
         field("first text height", &rec::height_a).stored(3).size().tile("t_mkpctxth_a"),
         field("first unit", &rec::unit_a).range(0, area_unit_last, "The unit is one of the list."),
         field("first decimals", &rec::decimals_a).range(0, 10).tile("t_kpcdec_a"),
         field("second unit on", &rec::second_on).flag().tile("sec_tg"),
         field("second text height", &rec::height_b).stored(3).size().tile("t_mkpctxth_b"),
         field("second unit", &rec::unit_b).range(0, area_unit_last, "The unit is one of the list."),
         field("second decimals", &rec::decimals_b).range(0, 10).tile("t_kpcdec_b"),
         field("table on", &rec::table_on).flag().tile("table_tg"),
         field("table number", &rec::table_number).tile("t_num"),
         field("table x", &rec::table_x).stored(3).tile("t_x", 3),
         field("table y", &rec::table_y).stored(3).tile("t_y", 3),
         field("method", &rec::method).range(0, 1, "The method is one of the two."),
         field("lot type", &rec::lot_type).range(0, lot_type_count - 1, "The lot type is one of the list."),
         field(
             "Teres count", +[](rec& c) -> int& { return c.counters[1]; }),
         field(
             "Berkembar count", +[](rec& c) -> int& { return c.counters[2]; }),
         field(
             "Sebuah count", +[](rec& c) -> int& { return c.counters[3]; }),
         field(
             "Kedai count", +[](rec& c) -> int& { return c.counters[4]; }),
         field(
             "Industri count", +[](rec& c) -> int& { return c.counters[5]; }),
         field(
             "Others count", +[](rec& c) -> int& { return c.counters[6]; })}};
    return table;
}

std::string find_area_cfg_text(const find_area_cfg_rec& cfg)
{
    return settings_text(find_area_table(), cfg);
}

std::vector<dialog_tile> find_area_tiles(find_area_cfg_rec& edit, int luprec)
{
    return settings_tiles(find_area_table(), edit, luprec);
}

bool find_area_cfg_parse(const std::string& text, find_area_cfg_rec& cfg)
{
    if (!settings_read(find_area_table(), text, cfg)) return false;
    // The suffixes are not in the stored list. They are taken afresh from the unit table for the
    // units the text names.
    cfg.suffix_a = area_unit_table()[cfg.unit_a].suffix;
    cfg.suffix_b = area_unit_table()[cfg.unit_b].suffix;
    return true;
}

bool find_area_confirmed()
{
    return find_area_drawing().loaded();
}

void find_area_confirm()
{
    find_area_drawing().set_loaded();
}

std::string find_area_cfg_path()
{
    return app_install_folder() + "/cfg/find_area.cfg";
}

// Only while the dialog is not yet confirmed does this fetch the holding layer's name, clear
// auto_mode, restore the unit defaults and reapply the suffix file. Every call then rereads the
// stored list.
int load_find_area_cfg_file()
{
    find_area_state_rec& s = find_area_drawing().here();
    find_area_cfg_rec& cfg = find_area_cfg();
    if (!find_area_drawing().loaded()) {
        settings_key_rec key;
        settings_key_make(key, kApp, "AREA");
        std::string holding;
        // On failure it returns 0 with the record and the unit table unchanged.
        if (drawing_setting_get(key, holding) != RTNORM) {
            acedAlert((std::string("Fail creating ") + ORVIK_SETTINGS_LAYER).c_str());
            return 0;
        }
        s.holding_layer = holding.empty() ? "Area" : holding;
        cfg.auto_mode = 0;
        area_unit_table_defaults();
        // The defaults go first and then the file, so units the file does not cover lose any
        // earlier change.
        read_suffix_file(find_area_cfg_path());
    }
    std::string stored;
    // A read that does not give 1, or a text the parse refuses, resets the record to its defaults.
    if (drawing_setting_read(kApp, s.holding_layer.c_str(), stored) != 1 ||
        !find_area_cfg_parse(stored, cfg)) {
        // auto_mode is never stored, so it is carried across the reset by hand.
        const int auto_mode = cfg.auto_mode;
        cfg = find_area_cfg_rec{};
        cfg.auto_mode = auto_mode;
        // The suffixes come from the current table and not from the record's default strings, so
        // suffixes read from the file still show.
        cfg.suffix_a = area_unit_table()[cfg.unit_a].suffix;
        cfg.suffix_b = area_unit_table()[cfg.unit_b].suffix;
    } else {
        // The layer is not part of the stored list; it is the holding layer the list was read
        // from.
        cfg.layer = s.holding_layer;
    }
    return 1;
}

int find_area_cfg_save()
{
    find_area_cfg_rec& cfg = find_area_cfg();
    const std::string text = find_area_cfg_text(cfg);
    acdbRegApp(kApp);  // a drawing that never had the settings lacks the application
    // A text over kStoredTextLimit is refused before anything is written. Otherwise the settings
    // layer first receives the name of the layer that holds the list. Either failure stops here
    // with RTERROR.
    if (text.size() > kStoredTextLimit ||
        layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, cfg.layer.c_str(), 1) != RTNORM) {
        settings_save_failed(ORVIK_SETTINGS_LAYER);
        return RTERROR;
    }
    if (layer_xdata_put(cfg.layer.c_str(), kApp, text.c_str(),
                        layer_flags_get(cfg.layer.c_str()) >= 0 ? 1 : 0) != RTNORM) {
        settings_save_failed(cfg.layer);
        return RTERROR;
    }
    // The drawing's state is given the new holding layer only after both writes succeed, so a
    // failed save leaves the next load reading the former layer.
    find_area_drawing().kept().holding_layer = cfg.layer;
    return RTNORM;
}

void save_find_area_cfg_file(const find_area_cfg_rec& edited)
{
    const std::string path = find_area_cfg_path();
    // A bad unit_a is clamped, so it can never index past the table.
    const int unit_a = unit_index(edited.unit_a);
    // Only unit a's suffix is taken from the dialog; suffix_b is not written back to the table.
    area_unit_table()[unit_a].suffix = edited.suffix_a.substr(0, kSuffixLimit);
    // The suffix file is replaced whole or not at all, so that a failed write
    // (a full disk) leaves the former suffixes to the next session.
    std::string text;
    // All six suffixes are written, one per line; read_suffix_file reads back the first four.
    for (int i = 0; i <= area_unit_last; ++i) text += area_unit_table()[i].suffix + "\n";
    // A failed write is only reported: the edited settings are still adopted and stored in the
    // drawing.
    if (!text_file_replace(path, text)) msg_alert_two("Unable write file :", path);
    find_area_cfg() = edited;
    find_area_cfg_save();
}
