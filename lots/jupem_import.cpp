// The lot-file import's command, its two dialogs and the drawing of a lot
// plan from the boundary and lot files.
#include "jupem_import.h"

#include <algorithm>
#include <cstdlib>

#include "adsdlg.h"
#include "bgd_style.h"
#include "dialog_conventions.h"
#include "entity_makers.h"
#include "folders_registry.h"
#include "geometry.h"
#include "layers.h"
#include "messages.h"
#include "numbers.h"
#include "prompts.h"
#include "run_notes.h"
#include "sysvar.h"
#include "text_fields.h"
#include "text_lines.h"

namespace {

// Points within this distance are taken as one point. It is used both to find repeated boundary
// lines and to merge stones at shared corners.
constexpr double kTolerance = 0.005;

// Each text line goes through jupem_line_parse. A line it refuses is noted and skipped, and a line
// with an unusable bearing or distance is kept unlabelled. opened reports whether text_file_lines
// opened the file.
std::vector<jupem_line_rec> read_boundary_file(const std::string& path, bool& opened)
{
    std::vector<jupem_line_rec> lines;
    // Problems are only collected with run_note; the caller prints them together with
    // run_notes_print after reading.
    opened = text_file_lines(path, [&](long number, std::string_view text) {
        jupem_line_rec line;
        std::string problem;
        if (!jupem_line_parse(text, line, problem)) {
            run_note("\nLine %ld of %s: %s; the line is left out.", number, path.c_str(), problem.c_str());
            return;
        }
        if (!line.labelled)
            run_note("\nLine %ld of %s: %s; the line is drawn without its label.", number, path.c_str(),
                     problem.c_str());
        else if (!line.bearing_note.empty())
            run_note("\nLine %ld of %s: %s", number, path.c_str(), line.bearing_note.c_str());
        line.file_line = number;
        lines.push_back(line);
    });
    return lines;
}

// true when the line was made (its label follows it).
bool draw_boundary_line(const jupem_line_rec& line, const jupem_settings_rec& s)
{
    // start_type and end_type index the stone table, and jupem_stone_points sets them for each
    // retained line, so it must run before any line is drawn.
    const std::vector<jupem_stone_type_rec>& types = jupem_stone_types();
    const double gap_start = types[static_cast<size_t>(line.start_type)].size;
    const double gap_end = types[static_cast<size_t>(line.end_type)].size;
    const double length = dist_2d(line.start, line.end);
    // A line shorter than its two stones is drawn whole.
    const int made =
        s.no_mark || (gap_start + gap_end) * s.plot_scale / 1000.0 >= length
            ? line_make(line.start, line.end, s.lot_line_layer)
            : line_make_trimmed(line.start, line.end, s.plot_scale, gap_start, gap_end, s.lot_line_layer);
    if (made != RTNORM) return false;
    // Only a labelled line gets a leg label; the distance is passed both as a number and as its
    // original text.
    if (line.labelled)
        bgd_label_leg_text(line.start, line.end, line.bearing, std::atof(line.distance.c_str()),
                           line.distance);
    return true;
}

// true when the stone's symbol (or, for a type without one, its mark) was made.
bool draw_stone(const jupem_point_rec& stone, const jupem_settings_rec& s)
{
    // The index comes from jupem_stone_type_of, so an unknown code uses row 0.
    const jupem_stone_type_rec& type = jupem_stone_types()[static_cast<size_t>(stone.type)];
    // A 0.35 stone at scale 500 gets radius 0.175.
    const double radius = type.size * s.plot_scale * 0.001;
    bool made = true;
    // "D" makes a donut and "C" a circle on the lot-line layer; a shape of "nil" draws no symbol.
    if (type.shape == "D")
        made = donut_make(stone.point, radius) == 1;
    else if (type.shape == "C")
        made = circle_make(stone.point, radius, s.lot_line_layer) == RTNORM;
    if (type.mark == "nil") return made;
    // The mark stands beside the stone, above and to the right of it.
    const double height = s.stone_desc_height * s.plot_scale * 0.001;
    // The mark sits right of and above the stone, offset by the radius plus a quarter of its
    // height on both axes.
    const point3d_rec at{stone.point.x + radius + 0.25 * height, stone.point.y + radius + 0.25 * height, 0};
    const bool marked = text_make_on_layer(at, height, 1.0, 90.0, s.stone_desc_layer, type.mark, 1) == RTNORM;
    // For a type with no symbol, the result is the mark's; otherwise it is the symbol's, whatever
    // happened to the mark.
    return type.shape == "nil" ? marked : made;
}

// Zooms to the box around the endpoints of retained lines only; with none retained there is no
// zoom.
void zoom_to(const std::vector<jupem_line_rec>& lines, const std::vector<bool>& retained)
{
    bool any = false;
    point3d_rec low, high;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!retained[i]) continue;
        for (const point3d_rec& p : {lines[i].start, lines[i].end}) {
            // The first point seeds both corners, so the box never includes the origin by default.
            if (!any) low = high = p;
            any = true;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
        }
    }
    if (any) zoom_window(low, high);
}

// The lot numbers and areas; the number of lots drawn, -1 when the file is missing.
int draw_lots(const std::string& path, const jupem_settings_rec& s)
{
    // Heights are scaled like the stones: 2.5 at scale 500 becomes 1.25.
    const double number_height = s.lot_number_height * s.plot_scale * 0.001;
    const double area_height = s.area_height * s.plot_scale * 0.001;
    // The number above the label point and the area below it, a quarter of the
    // area's height apart, so that the two do not overlap.
    const double gap = 0.25 * area_height;
    int drawn = 0;
    progress_tick_start();
    const bool opened = text_file_lines(path, [&](long number, std::string_view text) {
        progress_tick_named("Creating Lot Number and area");
        jupem_lot_rec lot;
        std::string problem;
        if (!jupem_lot_parse(text, lot, problem)) {
            run_note("\nLine %ld of %s: %s; the lot is left out.", number, path.c_str(), problem.c_str());
            return;
        }
        // The two texts are centred half their own height plus half the gap away from the label
        // point. With both heights 2 and a gap of 0.5, the number sits 1.25 above and the area
        // 1.25 below.
        const point3d_rec above{lot.label.x, lot.label.y + 0.5 * (number_height + gap), 0};
        const point3d_rec below{lot.label.x, lot.label.y - 0.5 * (area_height + gap), 0};
        // A lot whose number cannot be drawn gets no area either and is not counted.
        if (text_make_justified(4, above, number_height, 1.0, 90.0, s.lot_num_layer, lot.number, 1) !=
            RTNORM) {
            run_note("\nLine %ld of %s: lot %s could not be drawn.", number, path.c_str(),
                     lot.number.c_str());
            return;
        }
        double area = 0;
        if (str_is_number(lot.area) == 4) {
            area = std::atof(lot.area.c_str());
            text_make_justified(4, below, area_height, 1.0, 90.0, s.area_layer,
                                jupem_area_text(area, s.area_decimals, lot.unit), 1);
        } else {
            run_note("\nLine %ld of %s: area \"%s\" is not a number; lot %s is drawn without its area.",
                     number, path.c_str(), lot.area.c_str(), lot.number.c_str());
        }
        // Every lot whose number was drawn is counted, with or without its area.
        ++drawn;
    });
    // -1 separates a file that could not be opened from one that held no lots.
    return opened ? drawn : -1;
}

// The lot file beside the boundary file: its name with the extension "lot"
// ("LOT" beside a file whose extension is written in capitals, for file
// systems that tell the two apart).
std::string lot_file_of(const std::string& boundary_file)
{
    // For example, "plan.BDY" gives "plan.LOT", while "plan.Bdy" and "plan.123" give "plan.lot".
    // If the extension cannot be replaced, ".lot" is appended to the whole path.
    std::string name, extension;
    path_file_name(boundary_file, name);
    if (name.empty()) name = boundary_file;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) extension = name.substr(dot + 1);
    auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const bool capitals = std::any_of(extension.begin(), extension.end(), is_upper) &&
                          std::none_of(extension.begin(), extension.end(), is_lower);
    const std::string wanted = capitals ? "LOT" : "lot";
    std::string lot_file;
    if (!path_replace_extension(boundary_file, wanted, lot_file)) lot_file = boundary_file + "." + wanted;
    return lot_file;
}

void set_text_tile(ads_hdlg dialog, const char* key, const std::string& value)
{
    ads_set_tile(dialog, key, value.c_str());
}

}  // namespace

jupem_settings_rec& jupem_settings()
{
    static jupem_settings_rec settings;
    return settings;
}

// The dialog edits a copy, and only OK copies it back, so Cancel leaves the settings as they were.
int import_jupem_setting_dlg()
{
    jupem_settings_rec& s = jupem_settings();
    jupem_settings_rec edit = s;
    const int decimals = sysvar_luprec();
    dialog_def def{
        "Import_Jupem_Setting_Dlg.dcl",
        "import_jupem_setting_dlg",
        {tile_real("bdg_spc_t", edit.bgd_spacing, decimals),
         tile_real_positive("bgd_th_t", edit.bgd_text_height, decimals),
         tile_real_positive("lot_th_t", edit.lot_number_height, decimals),
         tile_real_positive("area_th_t", edit.area_height, decimals),
         tile_real_positive("stone_desc_th_t", edit.stone_desc_height, decimals),
         tile_integer_within("lot_area_t", edit.area_decimals, 0, 10, "The area decimals must be 0 to 10."),
         tile_layer("lot_line_layer_t", edit.lot_line_layer), tile_layer("bgd_layer_t", edit.bgd_layer),
         tile_layer("lot_num_layer_t", edit.lot_num_layer), tile_layer("area_layer_t", edit.area_layer),
         tile_layer("stone_desc_layer_t", edit.stone_desc_layer), tile_button("ok", DLGOK),
         tile_button("cancel", DLGCANCEL)}};
    // These three tiles show their values but are disabled, so they cannot be changed in this
    // dialog.
    def.on_open = [&edit](ads_hdlg dialog) {
        set_text_tile(dialog, "stone_file_t", edit.stone_file);
        set_text_tile(dialog, "cn_line_layer_t", edit.cn_line_layer);
        for (const char* key : {"stone_btn", "stone_file_t", "cn_line_layer_t"})
            ads_mode_tile(dialog, key, MODE_DISABLE);
    };
    const int status = dialog_run(def);
    if (status == DLGOK) s = edit;
    return status;
}

// The scale and the mark flag are edited in locals and kept only on OK. A file picked with the
// button is written to the settings at once, even if the dialog is then cancelled.
int import_jupem_dlg()
{
    jupem_settings_rec& s = jupem_settings();
    double plot_scale = s.plot_scale;
    int no_mark = s.no_mark;
    auto choose_file = [&s](ads_callback_packet* packet) {
        std::string path;
        if (!file_dialog_dwgprefix("Jupem File", "", "bdy", 0, path)) return;
        s.boundary_file = path;
        set_text_tile(packet->dialog, "file_jupem_t", path);
    };
    dialog_def def{
        "Import_Jupem_Dlg.dcl",
        "import_jupem_dlg",
        {tile_text("file_jupem_t", s.boundary_file), tile_action("file_jupem_btn", choose_file),
         tile_real_positive("plot_scale_t", plot_scale, sysvar_luprec()), tile_toggle("nomark_tg", no_mark),
         tile_button("setting_btn", 2), tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)}};
    // A pick of 2 opens the settings dialog, whose OK changes jupem_settings() directly,
    // independent of this dialog's own OK.
    const int status = dialog_run(def, [](int pick) {
        if (pick == 2) import_jupem_setting_dlg();
        return true;
    });
    if (status == DLGOK) {
        s.plot_scale = plot_scale;
        s.no_mark = no_mark;
    }
    return status;
}

int import_jupem()
{
    // Each command run starts from default settings and refills the stone table, which
    // jupem_import_run empties when it ends.
    jupem_settings() = jupem_settings_rec{};
    jupem_stone_types_init();
    if (import_jupem_dlg() != DLGOK) return 0;
    return jupem_import_run();
}

int jupem_import_run()
{
    const jupem_settings_rec& s = jupem_settings();
    // The run can be entered without import_jupem, so the stone table is refilled if a previous
    // run cleared it.
    if (jupem_stone_types().empty()) jupem_stone_types_init();

    bgd_style_rec style;
    bgd_style_defaults(style);
    style.text_height = s.bgd_text_height;
    style.width_factor = 1.0;
    style.spacing = s.bgd_spacing;
    style.plot_scale = s.plot_scale;
    bgd_style_copy_text(style.label_layer, s.bgd_layer);
    bgd_style_set_scaled(style);

    bool opened = false;
    std::vector<jupem_line_rec> lines = read_boundary_file(s.boundary_file, opened);
    run_notes_print();
    // A file that could not be opened stops the import before anything is drawn; its notes were
    // already printed.
    if (!opened) {
        acutPrintf("\nThe boundary file \"%s\" cannot be opened: nothing is imported.",
                   s.boundary_file.c_str());
        return 0;
    }

    acutPrintf("\nChecking Duplicated Lines\n");
    progress_reset();
    // A line is dropped when a later line coincides with it, so each repeated group keeps its last
    // line.
    const std::vector<bool> retained = jupem_lines_retained(lines, kTolerance);
    progress_percent(1, 1);
    // The dropped lines are counted for the report and to size the line progress, which runs over
    // the retained lines only.
    const long duplicates = std::count(retained.begin(), retained.end(), false);

    acutPrintf("\nChecking Stone Type");
    // This also stores each retained line's stone types, which draw_boundary_line needs for
    // trimming.
    std::vector<jupem_point_rec> stones = jupem_stone_points(lines, retained, kTolerance);

    acutPrintf("\nCreating Line\n");
    layer_ensure(s.lot_line_layer.c_str());
    layer_current_set(s.lot_line_layer.c_str());
    progress_reset();
    long drawn = 0;
    long passed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!retained[i]) continue;
        if (draw_boundary_line(lines[i], s)) ++drawn;
        // Progress runs over the retained lines, so the bar reaches 100 percent on the last one
        // drawn.
        progress_percent(static_cast<int>(++passed), static_cast<int>(lines.size() - duplicates));
    }

    int stones_drawn = 0;
    if (!s.no_mark) {
        acutPrintf("\nCreating Stone\n");
        progress_reset();
        for (size_t i = 0; i < stones.size(); ++i) {
            if (draw_stone(stones[i], s)) ++stones_drawn;
            progress_percent(static_cast<int>(i + 1), static_cast<int>(stones.size()));
        }
    }
    // The zoom covers the boundary lines only, before the lot texts are added.
    zoom_to(lines, retained);

    const std::string lot_file = lot_file_of(s.boundary_file);
    const int lots = draw_lots(lot_file, s);
    run_notes_print();
    if (lots < 0)
        acutPrintf("\nThe lot file \"%s\" cannot be opened: no lot numbers or areas are drawn.",
                   lot_file.c_str());
    acutPrintf("\n%ld boundary line(s) drawn (%ld repeated line(s) left out), %d stone(s), %d lot(s).", drawn,
               duplicates, stones_drawn, lots < 0 ? 0 : lots);
    jupem_stone_types().clear();
    return 1;
}
