// b_ltrav: polyline to traverse file.
#include "pline_to_trav.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads.h"
#include "adsdlg.h"
#include "angles.h"
#include "dialog_conventions.h"
#include "folders_registry.h"
#include "geometry.h"
#include "prompts.h"
#include "text_fields.h"
#include "trav_file.h"
#include "trav_maths.h"
#include "trav_model.h"
#include "trav_text.h"

namespace {

constexpr int status_pick_file = 2;
constexpr int decimals_max = 10;

// A whole number that fills the tile's text and lies in [low, high].
bool whole_number(const char* text, long long low, long long high, long long& out)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// A whole-number tile: an entry is taken only when it is a whole number in
// range; the tile then shows the value kept.
dialog_tile whole_number_tile(const std::string& key, int& value, long long low, long long high)
{
    return tile_action(key, [&value, key, low, high](ads_callback_packet* packet) {
        long long typed = 0;
        if (whole_number(packet->value, low, high, typed)) value = static_cast<int>(typed);
        ads_set_tile(packet->dialog, key.c_str(), std::to_string(value).c_str());
    });
}

void pick_file(pline_trav_cfg_rec& cfg)
{
    std::string path;
    // A new file is saved, an existing one opened.
    if (file_dialog_dwgprefix("Convert to trav save", "", "trv", cfg.append ? 0 : 1, path) == 1)
        cfg.file_name = path;
}

// The LWPOLYLINE's vertices at its elevation, and the bulge of the side from
// each vertex to the next (0 for a straight side). Returns whether it is
// closed.
bool read_lwpolyline(const ads_name entity, std::vector<point3d_rec>& vertices, std::vector<double>& bulges)
{
    resbuf* list = acdbEntGet(entity);
    if (!list) return false;
    long count = -1;
    int flags = 0;
    double elevation = 0;
    for (resbuf* node = list; node; node = node->rbnext) {
        if (node->restype == 90) count = node->resval.rlong;
        if (node->restype == 70) flags = node->resval.rint;
        if (node->restype == 38) elevation = node->resval.rreal;
        if (node->restype == 10) {
            vertices.push_back(point3d_rec{node->resval.rpoint[0], node->resval.rpoint[1], elevation});
            bulges.push_back(0.0);
        }
        if (node->restype == 42 && !bulges.empty()) bulges.back() = node->resval.rreal;
    }
    acutRelRb(list);
    for (point3d_rec& v : vertices) v.z = elevation;
    if (count >= 0 && static_cast<size_t>(count) < vertices.size()) {
        vertices.resize(static_cast<size_t>(count));
        bulges.resize(static_cast<size_t>(count));
    }
    return (flags & 1) != 0;
}

bool same_place(const point3d_rec& a, const point3d_rec& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

// The level written for a vertex: its z, or 0 when out of the levels' range.
double leg_level(double z)
{
    return z < -0.001 || z > 9999.0 ? 0.0 : z;
}

// The station numbers of the legs: leg k (from vertex k to vertex k + 1) runs
// from numbers[k] to numbers[k + 1]. A polyline that ends where it began
// (closed, or its last vertex back on its first) closes on its first station.
struct leg_numbers {
    std::vector<int> numbers;
    bool fit = true;
};

leg_numbers number_vertices(size_t vertex_count, bool returns_to_start, int first, int next)
{
    leg_numbers out;
    out.numbers.push_back(first);
    const size_t new_stations = vertex_count - 1 - (returns_to_start ? 1 : 0);
    if (static_cast<long long>(next) + static_cast<long long>(new_stations) - 1 > trav_station_max) {
        out.fit = false;
        return out;
    }
    for (size_t i = 0; i < new_stations; ++i) out.numbers.push_back(next + static_cast<int>(i));
    if (returns_to_start) out.numbers.push_back(first);
    return out;
}

std::string point_line(const point3d_rec& p, int number)
{
    return trav_format("P,%i,%i,%.6f,%.6f,%.3f,%s\n", number, number, p.x, p.y, 0.0, "METER");
}

}  // namespace

pline_trav_cfg_rec& pline_trav_cfg()
{
    static pline_trav_cfg_rec cfg;
    return cfg;
}

int pline_to_trav_dlg()
{
    pline_trav_cfg_rec& cfg = pline_trav_cfg();
    for (;;) {
        dialog_def def{"Travers-Pl-to-trav.dcl",
                       "pline_to_trav",
                       {tile_text("t_file", cfg.file_name), tile_button("p_file", status_pick_file),
                        whole_number_tile("t_stnstart", cfg.first_station, 1, trav_station_max),
                        tile_decimals("t_decimal", cfg.decimals, 0, decimals_max),
                        tile_toggle("tg_round", cfg.round_tens), tile_toggle("tg_add", cfg.append),
                        tile_button("ok", DLGOK), tile_button("cancel", DLGCANCEL)}};
        def.on_open = [&](ads_hdlg dialog) {
            ads_set_tile(dialog, "t_stnstart", std::to_string(cfg.first_station).c_str());
            ads_set_tile(dialog, "t_decimal", std::to_string(cfg.decimals).c_str());
            ads_set_tile(dialog, "l_errr", cfg.message.c_str());
        };
        const int status = dialog_run(def, [&](int picked) {
            if (picked == status_pick_file) pick_file(cfg);
            return true;
        });
        if (status != DLGOK) return status;
        if (!str_trim(cfg.file_name).empty()) {
            cfg.message.clear();
            return status;
        }
        cfg.message = "File Name miss";
    }
}

namespace {

// The legs go on from where the file's traverse ends, and new numbers come
// after every number the file holds, so that none is given twice.
void numbers_after(const trav_file_numbers_rec& numbers, int& from_station, int& next_station)
{
    from_station = std::max(1, numbers.last_station);
    const long long next = static_cast<long long>(std::max(from_station, numbers.largest_station)) + 1;
    next_station = static_cast<int>(std::min<long long>(next, INT_MAX));
}

}  // namespace

int pline_trav_last_stn(int& from_station, int& next_station)
{
    const pline_trav_cfg_rec& cfg = pline_trav_cfg();
    trav_file_numbers_rec numbers;
    const int read = trav_file_numbers(cfg.file_name, numbers);
    if (read != trav_read_ok) {
        const char* why = read == trav_read_bad_version ? "its first line is neither KOLVA4 nor KOLVA3"
                          : !file_exists(cfg.file_name.c_str()) ? "there is no such file"
                                                                : "it cannot be read";
        acutPrintf("\nThe legs cannot be added to %s: %s.", cfg.file_name.c_str(), why);
        acedAlert("File error.");
        return 0;
    }
    numbers_after(numbers, from_station, next_station);
    return 1;
}

namespace {

// A leg's bearing and distance as written, from where the traverse stands.
struct leg_texts {
    std::string bearing, distance;
};

leg_texts leg_of(const point3d_rec& from, const point3d_rec& to)
{
    const pline_trav_cfg_rec& cfg = pline_trav_cfg();
    return {angle_deg_to_dms_text(bearing_deg(from, to), cfg.round_tens),
            trav_format("%.*f", cfg.decimals, dist_2d(from, to))};
}

// Where the traverse computation puts the leg's station from the texts written.
point3d_rec leg_end(const point3d_rec& from, const leg_texts& leg)
{
    return trav_polar_point(dms_to_deg(std::strtod(leg.bearing.c_str(), nullptr)),
                            std::strtod(leg.distance.c_str(), nullptr), from, 0);
}

// A traverse file takes no leg of no length: a vertex that the leg from where
// the traverse stands would reach with a distance of 0 at the chosen decimals
// (a vertex repeated, or nearer than the last decimal) gives no leg and is
// left out, the next leg running from where the traverse stands. A last
// vertex back on the first closes the traverse there: it stays, and the
// vertex before it goes instead. The number left out.
int drop_legs_of_no_length(std::vector<point3d_rec>& vertices, const point3d_rec& start)
{
    std::vector<point3d_rec> kept{vertices.front()};
    std::vector<point3d_rec> at{start};  // where the traverse stands at each vertex kept
    for (size_t k = 1; k < vertices.size(); ++k) {
        const bool closing = k + 1 == vertices.size() && same_place(vertices[k], vertices.front());
        for (;;) {
            const leg_texts leg = leg_of(at.back(), vertices[k]);
            if (std::strtod(leg.distance.c_str(), nullptr) > 0) {
                at.push_back(leg_end(at.back(), leg));
                kept.push_back(vertices[k]);
                break;
            }
            if (!closing || kept.size() < 2) break;
            kept.pop_back();
            at.pop_back();
        }
    }
    const int dropped = static_cast<int>(vertices.size() - kept.size());
    vertices = std::move(kept);
    return dropped;
}

}  // namespace

std::string pline_trav_write_leg(point3d_rec& from, const point3d_rec& to, int from_number, int to_number,
                                 bool version3)
{
    const leg_texts leg = leg_of(from, to);
    from = leg_end(from, leg);
    return trav_format("T,%i,%i,%s,%s,%.3f,METER%s\n", from_number, to_number, leg.bearing.c_str(),
                       leg.distance.c_str(), leg_level(to.z), version3 ? "" : ",");
}

int b_ltrav()
{
    pline_trav_cfg_rec& cfg = pline_trav_cfg();
    if (pline_to_trav_dlg() != DLGOK) return 0;

    int first = cfg.first_station;
    int next = first + 1 <= trav_station_max ? first + 1 : INT_MAX;
    if (cfg.append && !pline_trav_last_stn(first, next)) return 0;

    ads_name entity;
    ads_point picked;
    if (acedEntSel("\nSelect Polyline to convert to travers file :", entity, picked) != RTNORM) {
        acutPrintf("\nSelecting a polyline failed...");
        return 0;
    }
    acedRedraw(entity, 3);
    std::string type;
    if (resbuf* list = acdbEntGet(entity)) {
        for (resbuf* node = list; node; node = node->rbnext)
            if (node->restype == 0 && node->resval.rstring) type = node->resval.rstring;
        acutRelRb(list);
    }
    acutPrintf("\n%s found", type.c_str());
    if (!trav_same_text(type, "LWPOLYLINE")) {
        acutPrintf("\nOnly an LWPOLYLINE is turned into a traverse file; nothing was written.");
        return 0;
    }

    std::vector<point3d_rec> vertices;
    std::vector<double> bulges;
    const bool closed = read_lwpolyline(entity, vertices, bulges);
    if (vertices.empty()) return 0;
    // The closing leg, once: a closed polyline whose last vertex is not
    // already back on its first gets it.
    if (closed && vertices.size() > 2 && !same_place(vertices.back(), vertices.front()))
        vertices.push_back(vertices.front());
    // A traverse leg is straight: an arc side becomes the chord between its
    // ends, which is said once the file is written.
    int chords = 0;
    for (size_t k = 0; k + 1 < vertices.size() && k < bulges.size(); ++k)
        if (bulges[k] != 0.0) ++chords;
    // Where the traverse starts: a new file's fixed point as its line gives it back.
    point3d_rec start = vertices.front();
    if (!cfg.append) {
        start.x = std::strtod(trav_format("%.6f", start.x).c_str(), nullptr);
        start.y = std::strtod(trav_format("%.6f", start.y).c_str(), nullptr);
    }
    const int dropped = drop_legs_of_no_length(vertices, start);
    if (vertices.size() < 2) {
        acutPrintf("\nThe polyline has no leg of any length at %d decimals; nothing was written.",
                   cfg.decimals);
        return 0;
    }
    const bool returns_to_start = vertices.size() > 2 && same_place(vertices.back(), vertices.front());
    const leg_numbers numbers = number_vertices(vertices.size(), returns_to_start, first, next);
    if (!numbers.fit) {
        acutPrintf("\nThe %d new stations would take numbers past %d; nothing was written.",
                   static_cast<int>(vertices.size() - 1), trav_station_max);
        return 0;
    }

    // The text of the legs, numbered from the station first on; a new file
    // starts with the fixed point.
    auto legs = [&](const leg_numbers& numbered, bool version3) {
        std::string text;
        point3d_rec at = start;
        if (!cfg.append) text = point_line(vertices.front(), first);
        for (size_t k = 1; k < vertices.size(); ++k)
            text +=
                pline_trav_write_leg(at, vertices[k], numbered.numbers[k - 1], numbered.numbers[k], version3);
        return text;
    };
    // Said once the legs are written.
    auto say_chords = [&] {
        if (chords > 0)
            acutPrintf(
                "\n%d arc(s) of the polyline written as chord(s): a straight leg between the arc's ends.",
                chords);
        if (dropped > 0)
            acutPrintf(
                "\n%d vertex(es) of the polyline left out: the leg to each would have a distance of 0 at %d "
                "decimals, and a traverse leg has a length.",
                dropped, cfg.decimals);
    };
    if (!cfg.append) {
        if (!trav_write_new_file(cfg.file_name, "KOLVA3\n" + legs(numbers, true))) return 0;
        say_chords();
        return 1;
    }

    // Numbered after what the file holds when the legs are added, under its
    // lock: another session that added to it since it was read gets no
    // number twice.
    bool fit = true;
    const bool written = trav_append_to_file(cfg.file_name, [&](const trav_file_numbers_rec& on_disk) {
        int from = first, after = next;
        numbers_after(on_disk, from, after);
        const leg_numbers numbered = number_vertices(vertices.size(), returns_to_start, from, after);
        fit = numbered.fit;
        return fit ? legs(numbered, on_disk.version3) : std::string();
    });
    if (!fit) {
        acutPrintf("\nThe %d new stations would take numbers past %d; nothing was written.",
                   static_cast<int>(vertices.size() - 1), trav_station_max);
        return 0;
    }
    if (written) say_chords();
    return written ? 1 : 0;
}
