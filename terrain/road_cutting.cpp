// Road cutting strips: the shared settings and their dialog, one tongue, and
// b_pick_cutting, which draws tongues from picked points.
#include "road_cutting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ads.h"
#include "constants.h"
#include "dialog_conventions.h"
#include "entity_makers.h"
#include "geometry.h"
#include "layers.h"
#include "numbers.h"
#include "prompts.h"
#include "resbuf_util.h"
#include "settings_store.h"
#include "settings_table.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

constexpr const char* kApp = "CUTTING";
constexpr size_t kNameLimit = 254;
constexpr size_t kWidthTextLimit = 24;
constexpr size_t kPathTextLimit = 9;
constexpr double kPathLowest = 1.0;
constexpr double kPathAbove = 9.0;  // the divisor stays below it
constexpr int kStatusPickWidth = 2;
constexpr int kStatusAutoFlag = 3;

// The value as the dialog shows it (LUPREC decimals), with more decimals when
// that would change it, so that a stored value reads back the same.
std::string exact_text(double value)
{
    for (int decimals = std::max(0, sysvar_luprec()); decimals < 10; ++decimals) {
        const std::string text = rtos_decimal(value, decimals);
        if (std::strtod(text.c_str(), nullptr) == value) return text;
    }
    return rtos_decimal(value, 10);
}

// Refuses 0, negatives, NaN and infinities; the dialog field, the width pick and
// cutting_width_prompt all pass through this test.
bool width_good(double width)
{
    return std::isfinite(width) && width > 0;
}

bool path_good(double path)
{
    // Half-open range: 1 and 8.99 pass, 9 is refused, and NaN fails both comparisons so it is
    // refused too.
    return path >= kPathLowest && path < kPathAbove;
}

// A number text of the dialog: at most `limit` characters, a number that
// passes the test; the value in out.
bool number_text(const char* text, size_t limit, double& out)
{
    // The length is checked before parsing, so an over-long text is refused even when it is a
    // valid number.
    if (std::strlen(text) > limit || str_is_number(text) != 4) return false;
    out = std::strtod(text, nullptr);
    return true;
}

point3d_rec midpoint(const point3d_rec& a, const point3d_rec& b)
{
    // Drops z, so tongues are built and drawn flat whatever elevation the picked points carry.
    return point3d_rec{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0};
}

// The current layer switched for the life of the object.
class current_layer_swap {
public:
    explicit current_layer_swap(const std::string& layer)
    {
        saved_ok_ = layer_current_get(saved_) != 0;
        // The layer is made to exist before it is set current, so switching to a layer not yet in
        // the drawing does not fail.
        layer_ensure(layer.c_str());
        layer_current_set(layer.c_str());
    }
    ~current_layer_swap()
    {
        if (saved_ok_) layer_current_set(saved_.c_str());
    }
    // Copying is removed so that only one object restores the saved layer.
    current_layer_swap(const current_layer_swap&) = delete;
    current_layer_swap& operator=(const current_layer_swap&) = delete;

private:
    std::string saved_;
    bool saved_ok_ = false;
};

// The fill through the host's Hatch command: the chord P1-P2, the arc
// P2-Q2-T and the arc T-Q1-P1.
int hatch_by_command(const cutting_tongue_rec& t)
{
    ads_point p1, p2, q1, q2, tip;
    point_to_ads(t.p1, p1);
    point_to_ads(t.p2, p2);
    point_to_ads(t.q1, q1);
    point_to_ads(t.q2, q2);
    point_to_ads(t.t, tip);
    // The region is traced as point tokens: the straight edge P1-P2, then two arcs through Q2 and
    // Q1, and closed at P1. Each arc point follows "none" so that running object snaps cannot move
    // it. The result is acedCommand's status.
    return acedCommand(RTSTR, "Hatch", RTSTR, "solid", RTSTR, "", RTSTR, "n", RT3DPOINT, p1, RT3DPOINT, p2,
                       RTSTR, "a", RTSTR, "s", RTSTR, "none", RT3DPOINT, q2, RTSTR, "none", RT3DPOINT, tip,
                       RTSTR, "l", RTSTR, "a", RTSTR, "s", RTSTR, "none", RT3DPOINT, q1, RTSTR, "none",
                       RT3DPOINT, p1, RTSTR, "close", RTSTR, "", RTNONE);
}

// The same region as a HATCH made from an entity list.
int hatch_by_list(const cutting_tongue_rec& t, const std::string& layer)
{
    ent_list_builder list;
    list.type("HATCH").int16(67, 0).text(8, layer).int16(62, 256).text(6, "bylayer");
    // Builds one outer boundary path of three vertices, each followed by its bulge: 0 for the
    // chord P1-P2, then the two arcs' bulges taken from cutting_arc_bulge.
    list.real(41, 1.0).real(47, 0.001);
    list.point(10, point3d_rec{}).point(210, point3d_rec{0, 0, 1}).text(2, "SOLID");
    list.int16(70, 1).int16(71, 0).int32(91, 1);
    list.int32(92, 2).int16(72, 1).int16(73, 1).int32(93, 3);
    list.point(10, t.p1).real(42, 0.0);
    list.point(10, t.p2).real(42, cutting_arc_bulge(t.p2, t.q2, t.t));
    list.point(10, t.t).real(42, cutting_arc_bulge(t.t, t.q1, t.p1));
    list.int32(97, 0).int16(75, 0).int16(76, 1).int32(98, 0);
    // A builder failure is returned as RTERROR without calling acdbEntMake.
    if (!list.ok()) return RTERROR;
    return acdbEntMake(list.list());
}

}  // namespace

cutting_cfg_rec& cutting_cfg()
{
    // One record shared by b_pick_cutting, b_sel_cutting and the dialog, built with the struct's
    // defaults on first call.
    static cutting_cfg_rec cfg;
    return cfg;
}

namespace {

// The width text, ",", the path text, ",", the auto flag: the texts as the
// dialog shows them, commas only between them.
const settings_table<cutting_cfg_rec>& cutting_table()
{
    using field = settings_field<cutting_cfg_rec>;
    using rec = cutting_cfg_rec;
    // Built once. Both numbers are written with exact_text so stored text reads back unchanged,
    // and the path range matches path_good.
    static const settings_table<rec> table{
        kApp,
        {field("width", &rec::width).written_by(exact_text).size().longest(kWidthTextLimit),
         field("path divisor", &rec::path)
             .written_by(exact_text)
             .range(kPathLowest, kPathAbove)
             .longest(kPathTextLimit),
         field("auto flag", &rec::auto_flag).flag()},
        false};
    return table;
}

}  // namespace

std::string cutting_cfg_text(const cutting_cfg_rec& cfg)
{
    return settings_text(cutting_table(), cfg);
}

void cutting_cfg_parse(const std::string& text, cutting_cfg_rec& cfg)
{
    settings_read(cutting_table(), text, cfg);
}

int cutting_dlg_run(bool for_pick)
{
    cutting_cfg_rec& cfg = cutting_cfg();
    // The dialog edits this copy; the shared record changes only when the dialog ends with DLGOK.
    cutting_cfg_rec work = cfg;
    const int decimals = sysvar_luprec();
    // The last accepted texts: a refused entry puts these back into its tile, and on_open shows
    // them each time the dialog opens.
    std::string width_shown = rtos_decimal(work.width, decimals);
    std::string path_shown = rtos_decimal(work.path, decimals);
    auto refuse = [](ads_callback_packet* packet, const char* key, const std::string& shown,
                     const char* why) {
        ads_set_tile(packet->dialog, key, shown.c_str());
        ads_set_tile(packet->dialog, "error", why);
    };
    dialog_def def{
        "Cutting_Dlg.dcl",
        "cutting_dlg",
        {tile_layer("t_cutlayer", work.layer, kNameLimit),
         tile_action("t_lebar",
                     [&](ads_callback_packet* packet) {
                         double value = 0;
                         if (number_text(packet->value, kWidthTextLimit, value) && width_good(value)) {
                             work.width = value;
                             width_shown = packet->value;
                             ads_set_tile(packet->dialog, "error", "");
                         } else {
                             refuse(packet, "t_lebar", width_shown, "The width must be a number above 0.");
                         }
                     }),
         tile_action("t_path",
                     [&](ads_callback_packet* packet) {
                         double value = 0;
                         if (number_text(packet->value, kPathTextLimit, value) && path_good(value)) {
                             work.path = value;
                             path_shown = packet->value;
                             ads_set_tile(packet->dialog, "error", "");
                         } else {
                             refuse(packet, "t_path", path_shown, "The path must be from 1 up to (not) 9.");
                         }
                     }),
         tile_toggle("auto_tg", work.auto_flag) +
             [](ads_callback_packet* packet) { ads_done_dialog(packet->dialog, kStatusAutoFlag); },
         tile_button("p_picklebar", kStatusPickWidth), tile_button("ok", DLGOK),
         tile_button("cancel", DLGCANCEL), tile_help("text_author", "/survey_menu.htm")}};
    def.on_open = [&](ads_hdlg dialog) {
        ads_set_tile(dialog, "t_lebar", width_shown.c_str());
        ads_set_tile(dialog, "t_path", path_shown.c_str());
        if (for_pick) {
            ads_mode_tile(dialog, "t_lebar", MODE_DISABLE);
            ads_mode_tile(dialog, "p_picklebar", MODE_DISABLE);
        }
        ads_mode_tile(dialog, "t_path", work.auto_flag == 1 ? MODE_DISABLE : MODE_ENABLE);
    };
    // The pick-width and auto-flag statuses are handled here and reported with true. The pick asks
    // for a distance defaulting to the current width and keeps the old width when the answer is 0
    // or less.
    const int status = dialog_run(def, [&](int picked) {
        if (picked == kStatusPickWidth) {
            double width = work.width;
            prompt_dist_luprec(nullptr, "Lebar Cutting :", work.width, width);
            if (width_good(width)) {
                work.width = width;
                width_shown = rtos_decimal(width, decimals);
            } else {
                acutPrintf("\nA width must be above 0; it stays %s.", exact_text(work.width).c_str());
            }
        }
        return picked == kStatusPickWidth || picked == kStatusAutoFlag;
    });
    // With DLGCANCEL or another status, nothing is saved and the shared settings stay as they
    // were.
    if (status == dialog_not_shown) return 0;
    if (status != DLGOK) return status;
    layer_ensure(work.layer.c_str());
    // The settings text goes on the cutting layer and the layer's name on the settings layer. A
    // failed write is only reported: the values are still taken for this session.
    if (layer_xdata_put(work.layer.c_str(), kApp, cutting_cfg_text(work).c_str(), 1) != RTNORM)
        acutPrintf("\nfailed save cfg to layer %s", work.layer.c_str());
    if (layer_xdata_put(ORVIK_SETTINGS_LAYER, kApp, work.layer.c_str(), 1) != RTNORM)
        acutPrintf("\nfailed save cfg to layer %s", ORVIK_SETTINGS_LAYER);
    // Keeps the shared record's loaded flag so that accepting the dialog does not change it;
    // cutting_first_use sets it.
    work.loaded = cfg.loaded;
    cfg = work;
    return status;
}

bool cutting_first_use(cutting_cfg_rec& cfg, bool for_pick)
{
    settings_key_rec key;
    settings_key_make(key, kApp, "Cutting");
    std::string layer;
    if (drawing_setting_get(key, layer) != RTNORM) {
        acedAlert("Fail Creating layer :Orvik_Survey_temp");
        return false;
    }
    // Starts from the defaults and overlays whatever the stored text on the cutting layer holds;
    // if that text cannot be read, the defaults stay.
    cfg = cutting_cfg_rec{};
    cfg.layer = layer;
    std::string text;
    if (drawing_setting_read(kApp, layer.c_str(), text) == 1)
        cutting_cfg_parse(text, cfg);
    else
        acutPrintf("\nFailed read cfg on layer : %s", layer.c_str());
    // For b_pick_cutting, a cancelled dialog still goes on with the read or default values and
    // marks them loaded.
    if (cutting_dlg_run(for_pick) == DLGCANCEL && !for_pick) return false;
    cfg.loaded = 1;
    return true;
}

double cutting_arc_bulge(const point3d_rec& p1, const point3d_rec& mid, const point3d_rec& p2)
{
    point3d_rec centre;
    if (!geo_circle_centre_3p(p1, mid, p2, centre)) return 0.0;
    // Which side of the chord p1-p2 a point lies on: above 0 on its left.
    auto side = [&](const point3d_rec& p) {
        return (p2.x - p1.x) * (p.y - p1.y) - (p2.y - p1.y) * (p.x - p1.x);
    };
    const double minor = std::fabs(geo_arc_bulge(p1, p2, centre));
    // Example: p1 (0,0), p2 (2,0), mid (1,-1). The centre (1,0) lies on the chord, so the size is
    // 1. side(mid) is -2, so the bulge is +1, a counter-clockwise half circle.
    const double at_mid = side(mid), at_centre = side(centre);
    if (at_mid == 0) return 0.0;
    // The arc through mid is the minor one when mid and the centre lie on
    // opposite sides of the chord, the major one (bulge 1 / minor) when on the
    // same side, a half circle when the centre is on the chord. It turns
    // counter-clockwise (a positive bulge) when mid lies right of p1 to p2.
    const double size = at_centre == 0 || minor == 0 ? 1.0 : at_mid * at_centre < 0 ? minor : 1.0 / minor;
    return at_mid < 0 ? size : -size;
}

std::optional<cutting_tongue_rec> cutting_tongue(const cutting_cfg_rec& cfg, const point3d_rec& p1,
                                                 const point3d_rec& p2, const point3d_rec& k)
{
    cutting_tongue_rec t;
    t.p1 = point3d_rec{p1.x, p1.y, 0};
    t.p2 = point3d_rec{p2.x, p2.y, 0};
    t.k = point3d_rec{k.x, k.y, 0};
    t.m = midpoint(t.p1, t.p2);
    // Example: p1 (0,0), p2 (10,0), k (5,-6). That gives m (5,0), to_foot 6 and chord 10.
    const double to_foot = dist_2d(t.m, t.k);
    const double chord = dist_2d(t.p1, t.p2);
    // A foot on the line of the stretch leaves the tongue without area.
    const double across = (t.p2.x - t.p1.x) * (t.k.y - t.p1.y) - (t.p2.y - t.p1.y) * (t.k.x - t.p1.x);
    // The tolerance scales with the squared size of the figure, so a near-collinear foot is
    // refused alike at any drawing scale.
    if (chord == 0 || to_foot == 0 || std::fabs(across) <= 1e-12 * chord * std::max(chord, to_foot))
        return std::nullopt;
    // In the example, auto 1 gives 5 and auto 0 with path 1.5 gives 6 / 1.5 = 4. A 20-long chord
    // under auto would ask for 10, and the clamp limits it to 6 so the tip stops at the foot.
    double length = cfg.auto_flag == 1 ? chord / 2.0 : to_foot / cfg.path;
    if (length > to_foot) length = to_foot;
    const double bearing = bearing_deg(t.m, t.k);
    // With length 5, the tip is T (5,-5) and H (5,-2.5). The arc points then come out as Q2
    // (7.5,-1.25) and Q1 (2.5,-1.25).
    polar_point(bearing, length, t.m, t.t);
    polar_point(bearing, length / 2.0, t.m, t.h);
    t.q2 = midpoint(t.h, t.p2);
    t.q1 = midpoint(t.h, t.p1);
    return t;
}

bool cutting_tongue_draw(const cutting_cfg_rec& cfg, const point3d_rec& p1, const point3d_rec& p2,
                         const point3d_rec& k, int mode)
{
    const std::optional<cutting_tongue_rec> tongue = cutting_tongue(cfg, p1, p2, k);
    if (!tongue) {
        acutPrintf("\nThe foot %s,%s lies on the line of the top edge; no tongue is drawn there.",
                   rtos_decimal(k.x, 3).c_str(), rtos_decimal(k.y, 3).c_str());
        return false;
    }
    // The tip-to-foot line is made before the fill and stays even when the fill fails; the result
    // reports only the fill.
    line_make(tongue->t, tongue->k, cfg.layer);
    if (mode != 2) return hatch_by_list(*tongue, cfg.layer) == RTNORM;
    // The Hatch command draws on the current layer, so the cutting layer is current only until
    // this function returns.
    current_layer_swap on_cutting_layer(cfg.layer);
    return hatch_by_command(*tongue) == RTNORM;
}

int b_pick_cutting(int mode)
{
    cutting_cfg_rec& cfg = cutting_cfg();
    // With for_pick true, a cancelled first dialog does not stop the command.
    if (!cfg.loaded && !cutting_first_use(cfg, true)) return 0;
    acutPrintf("\nPick Cutting");
    point3d_rec start;
    for (;;) {
        std::string text;
        const int rc = prompt_point_or_text("\ne<X>it <S>etting Pick point Mula: ", "", nullptr, text, start);
        // 1 is a picked point and 2 a typed word. Any other result ends the command, and words
        // other than X and S just repeat the prompt.
        if (rc == 1) break;
        if (rc != 2) return 0;
        const std::string word = str_upper_copy(text);
        if (word == "X") return 0;
        if (word == "S") cutting_dlg_run(true);
    }
    for (;;) {
        acutPrintf("\nPick Cutting");
        ads_point from, picked;
        point_to_ads(start, from);
        // Cancelling either pick ends the command with 1, keeping the tongues already drawn.
        if (acedGetPoint(from, "\nPick point Akhir:", picked) != RTNORM) return 1;
        const point3d_rec end = point_from_ads(picked);
        // A repeated point is refused before the foot is asked for, and the same start is kept.
        if (dist_2d(start, end) == 0) {
            acutPrintf("\nPoint Akhir is point Mula; a tongue needs a stretch of some length.");
            continue;
        }
        // The foot prompt's rubber band starts at the stretch's midpoint, where the tongue stands.
        point_to_ads(midpoint(start, end), from);
        if (acedGetPoint(from, "\nPick point kaki:", picked) != RTNORM) return 1;
        cutting_tongue_draw(cfg, start, end, point_from_ads(picked), mode);
        // Each end becomes the next start, so the tongues follow one another along the picked
        // points.
        start = end;
    }
}

int cutting_setting_cmd()
{
    if (!cutting_cfg().loaded) {
        acedAlert("Run auto Cutting first!");
        return 0;
    }
    // Unlike the pick command's S option, this opens the dialog with the width tile and its pick
    // button enabled.
    return cutting_dlg_run(false);
}

int cutting_width_prompt()
{
    cutting_cfg_rec& cfg = cutting_cfg();
    double width = cfg.width;
    prompt_dist_luprec(nullptr, "Lebar Cutting :", cfg.width, width);
    if (!width_good(width)) {
        acutPrintf("\nA width must be above 0; it stays %s.", exact_text(cfg.width).c_str());
        return 0;
    }
    // The new width is kept in memory only; nothing is written to the layers here.
    cfg.width = width;
    return 1;
}

int cutting_arc_test()
{
    acutPrintf("\nPick Arc");
    ads_point a, b, c;
    if (acedGetPoint(nullptr, "\nPick point Mula:", a) != RTNORM) return 0;
    // Each pick rubber-bands from the one before it.
    if (acedGetPoint(a, "\nPick point 2:", b) != RTNORM) return 0;
    if (acedGetPoint(b, "\nPick point 3:", c) != RTNORM) return 0;
    point3d_rec corner;
    const point3d_rec third = point_from_ads(c);
    geo_offset_corner(point_from_ads(a), point_from_ads(b), third, 1, corner);
    // The line starts at the third pick flattened to z 0 and goes to the corner; only the line's
    // creation sets the result.
    return line_make(point3d_rec{third.x, third.y, 0}, corner, "xx") == RTNORM ? 1 : 0;
}
