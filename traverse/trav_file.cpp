#include "trav_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ads.h"
#include "angles.h"
#include "folders_registry.h"
#include "numbers.h"
#include "text_fields.h"
#include "text_lines.h"
#include "trav_settings.h"
#include "trav_text.h"
#include "winplat.h"

namespace {

// Why a record is not used: the field, counted from 1 with the record's
// letter as field 1, named by its meaning and shown as it stands (cut when
// long), so that the user finds it in the file.
std::string field_fault(const std::vector<std::string>& f, size_t i, const char* name, const char* fault)
{
    std::string shown = str_trim(f[i]);
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    return trav_format("field %d (%s) \"%s\" %s", static_cast<int>(i + 1), name, shown.c_str(), fault);
}

// A numeric field is taken whole as a finite number: "9O.3000" (a letter O),
// "1OO.000", "abc", "nan" and "inf" are no numbers, and reading their leading
// digits or 0 would put a wrong leg or station into the traverse unseen.
bool take_real(const std::vector<std::string>& f, size_t i, const char* name, double& out, std::string& why)
{
    if (field_to_real(f[i], out)) return true;
    why = field_fault(f, i, name, "is not a number");
    return false;
}

bool take_station(const std::vector<std::string>& f, size_t i, const char* name, bool ranged, int& out,
                  std::string& why)
{
    if (!field_to_int(f[i], out)) {
        // Digits beyond the 32-bit range are a station number out of range.
        const std::string digits = str_trim(f[i]);
        const size_t sign = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
        const bool whole =
            digits.size() > sign && digits.find_first_not_of("0123456789", sign) == std::string::npos;
        why = whole ? trav_station_range_text : field_fault(f, i, name, "is not a station number");
        return false;
    }
    if (ranged && !trav_station_number_ok(out)) {
        why = trav_station_range_text;
        return false;
    }
    return true;
}

// The unit names of the traverse's unit table. Any other name would be read
// as metres, which a distance in a unit the table does not know is not.
bool known_unit(const std::string& name)
{
    const std::string unit = str_trim(name);
    for (const char* known : {"METER", "M", "LINK", "L", "FEET", "F"})
        if (trav_same_text(unit, known)) return true;
    return false;
}

// Where each line of the traverse's file stood and what it gave: a record of
// the traverse (a fixed station by its number, a leg or closing record or a
// radiation by its place in its list) with the text the writer puts down for
// what was read, or a line that gave nothing (skipped, of no record kind, a
// second fixed point for a station). A rewrite puts every line back where it
// stood: a record the traverse holds unchanged exactly as it stood (fields
// after the code, a code with commas or a NUL byte in it), a changed one as
// the writer puts it down, a line that gave nothing as it was; records added
// since follow. It belongs to the traverse, not to a file name, so that a
// traverse saved under another name keeps every line too.
enum class line_kind { kept, station, observation, radiation };
struct layout_line {
    line_kind kind = line_kind::kept;
    long ref = 0;            // station number, or place in its list
    std::string text;        // the line as it stands in the file, without its end
    std::string as_written;  // the writer's text for the record as read, with its end
};
struct file_layout_rec {
    std::string path;  // the file it is of
    bool version3 = false;
    std::vector<layout_line> lines;
};
file_layout_rec layout;
// The file the traverse is being saved under: its layout goes with it.
std::string saving_as;

// The file the traverse command holds, as it was when last read or written
// here: what a later write checks the file against.
struct known_file_rec {
    std::string path;
    std::string text;
};
known_file_rec known;

// Counted as a failure of the session: the record typed is not in the file.
void say_changed(const std::string& path)
{
    const std::string message = "\n" + path +
                                " is no longer the traverse that was read: it was changed or replaced since "
                                "(by another session or program); nothing was written to it.";
    win_file_refused(message.c_str());
}

// The lines of a traverse file's text: a UTF-8 byte-order mark before the
// first line is no part of it, and a line ends in LF, CR LF or CR alone.
std::vector<std::string> trav_lines(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    }
    return lines;
}

// The first line of a file's text, read as trav_lines reads it.
std::string first_line(std::string_view text)
{
    const std::vector<std::string> lines = trav_lines(text.substr(0, text.find_first_of("\r\n")));
    return lines.empty() ? "" : lines.front();
}

// What the reader builds, with the stations found by number and the last
// route's entries after its first one by value, so that reading grows in
// step with the file (the lists' own finders search them from the start).
struct read_state {
    trav_obs_list observations;
    trav_obs_list radiations;
    trav_route_list routes;
    trav_station_list stations;
    int largest_station = 0;
    int last_station = 0;
    int largest_rad_from = 0;
    int largest_rad_to = 0;
    std::unordered_map<int, size_t> station_at;
    std::unordered_map<int, size_t> fixed_at_line;  // the line of each station's fixed point
    std::unordered_set<int> later_entries;          // of the last route, from its second entry on
    bool quiet = false;                             // lines not taken are not reported

    trav_point_rec* station(int number)
    {
        const auto it = station_at.find(number);
        return it == station_at.end() ? nullptr : &stations[it->second];
    }
    // As trav_add_station with the ask flag off: an existing number is left.
    void add_station(int number, const point3d_rec& point, int status, const std::string& code = "")
    {
        if (station_at.emplace(number, stations.size()).second)
            stations.push_back(trav_point_rec{point, number, code, status});
    }
    void new_route()
    {
        routes.emplace_back();
        later_entries.clear();
    }
    void add_entry(int entry)
    {
        std::vector<int>& list = routes.back().stations;
        list.push_back(entry);
        if (list.size() > 1) later_entries.insert(entry);
    }
    // Whether the last route holds the station after its first entry: a leg
    // back to it is never computed, as the route lists each station once.
    bool on_route_after_first(int station) const { return later_entries.count(station) > 0; }
    // As trav_link_nodes on the last route.
    void link(int a, int b)
    {
        const bool compared = routes.back().stations.size() > 1;
        const bool have_a = compared && later_entries.count(a) > 0;
        const bool have_b = compared && later_entries.count(b) > 0;
        if (!have_a) add_entry(a);
        if (!have_b) add_entry(b);
    }
};

// The fields of a record as read: the letter's type, the station numbers and
// the numbers that follow them.
struct record_fields {
    int type = trav_obs_leg;
    int f1 = 0, f2 = 0;
    double f3 = 0, f4 = 0, f5 = 0;
    std::string unit, code;
};

// What a record gave the traverse: its line's kind and reference in the
// layout; kept for a second fixed point of a station, which is not used.
struct record_use {
    line_kind kind = line_kind::kept;
    long ref = 0;
};

record_use read_record(read_state& state, const record_fields& r, size_t line_number)
{
    if (r.type == trav_obs_radiation) {
        trav_add_obs(state.radiations, trav_obs_radiation, r.f1, r.f2, r.f3, r.f4, r.f5, r.unit, "");
        state.add_station(r.f2, point3d_rec{}, trav_nil);
        state.largest_rad_from = std::max(state.largest_rad_from, r.f1);
        state.largest_rad_to = std::max(state.largest_rad_to, r.f2);
        return {line_kind::radiation, static_cast<long>(state.radiations.size() - 1)};
    }
    state.largest_station = std::max({state.largest_station, r.f1, r.f2});
    state.last_station = r.f2;

    if (r.type == trav_obs_point) {
        // A P record after the legs that reach its station (an editor may put
        // a closing station's point last) gives that station its place: left
        // as the legs' placeholder, the point would be lost on the next save,
        // which writes fixed stations only. A second P record for a station
        // that is already fixed is not used, and said.
        const point3d_rec point{r.f3, r.f4, r.f5};
        const auto first = state.fixed_at_line.emplace(r.f2, line_number);
        if (!first.second) {
            if (!state.quiet)
                acutPrintf(
                    "\nTrav file line %d: station %d has its fixed point on line %d already; this second one "
                    "is "
                    "not used (it stays in the file).",
                    static_cast<int>(line_number), r.f2, static_cast<int>(first.first->second));
            return {};
        }
        if (trav_point_rec* station = state.station(r.f2); station && station->status == trav_nil) {
            *station = trav_point_rec{point, r.f2, r.code, trav_fixed};
            return {line_kind::station, r.f2};
        }
        state.add_station(r.f2, point, trav_fixed, r.code);
        return {line_kind::station, r.f2};
    }
    if (state.observations.empty()) state.new_route();
    trav_add_obs(state.observations, r.type, r.f1, r.f2, r.f3, r.f4, r.f5, r.unit, r.code);
    const record_use use{line_kind::observation, static_cast<long>(state.observations.size() - 1)};
    if (r.type == trav_obs_leg) {
        state.link(r.f1, r.f2);
        state.add_station(r.f2, point3d_rec{}, trav_nil);
        return use;
    }
    // A closing record ends its route: the route closes on f1, whose known
    // coordinates (or 0, 0) the record holds; later legs start a new route.
    state.add_entry(-r.f1);
    state.routes.back().known_point = point3d_rec{r.f3, r.f4, 0.0};
    state.new_route();
    return use;
}

// The record type of a letter, or -1 for a letter that is no record.
int record_type(const std::string& letter)
{
    if (trav_same_text(letter, "P")) return trav_obs_point;
    if (trav_same_text(letter, "T")) return trav_obs_leg;
    if (trav_same_text(letter, "C")) return trav_obs_closing;
    if (trav_same_text(letter, "R")) return trav_obs_radiation;
    return -1;
}

// The names of a record's fields 2 to 7, for messages.
struct field_names {
    const char* f1;
    const char* f2;
    const char* f3;
    const char* f4;
    const char* f5;
};
field_names names_of(int type)
{
    if (type == trav_obs_point) return {"station number", "station number", "x", "y", "z"};
    if (type == trav_obs_closing)
        return {"closing station", "closing station", "known x", "known y", "level"};
    return {"from station", "to station", "bearing", "distance", "level"};
}

// Takes the fields of one record line; empty when they can be read, else why
// the line is not used. Seven fields up to the unit are needed; the code after
// them may be left out in either version (it is then empty), and a radiation
// never keeps one. Every number is taken whole or the record is not used. The
// bearing of a leg or radiation must be a D.MMSS bearing; a negative one is the
// reverse bearing, as at the prompt. note gets what a bearing taken as other
// than written was read as.
std::string take_fields(const std::vector<std::string>& f, int type, bool version4, record_fields& r,
                        std::string& note)
{
    if (f.size() < 7) return "too few fields";
    const field_names name = names_of(type);
    std::string why;
    int f1 = 0, f2 = 0;
    // A P record's station is its second field; the first is not used.
    if (!take_station(f, 1, name.f1, type != trav_obs_point, f1, why) ||
        !take_station(f, 2, name.f2, true, f2, why))
        return why;
    r.type = type;
    r.f1 = type == trav_obs_point ? f2 : f1;
    r.f2 = f2;
    if (!take_real(f, 3, name.f3, r.f3, why) || !take_real(f, 4, name.f4, r.f4, why) ||
        !take_real(f, 5, name.f5, r.f5, why))
        return why;
    if (type == trav_obs_leg || type == trav_obs_radiation) {
        // The bearing is read by the rule of the bearing prompt, from the
        // field's text, so that a file and a prompt take the same bearings.
        const dms_reading bearing = angle_dms_read(f[3]);
        if (!bearing.taken) return "bearing " + bearing.why;
        if (!bearing.note.empty()) note = "bearing " + bearing.note;
        r.f3 = angle_dms_from_signed(bearing.dms);
        // A leg has two ends: one from a station to itself has no place.
        if (r.f1 == r.f2)
            return trav_format("a %s from station %d to itself", type == trav_obs_leg ? "leg" : "radiation",
                               r.f1);
        // And a length: the distance prompt refuses 0 and less, and so does a
        // file, so that a reopened file holds what a session could enter.
        if (!(r.f4 > 0)) return field_fault(f, 4, name.f4, "must be more than 0");
    }
    if (!known_unit(f[6])) return field_fault(f, 6, "unit", "is no unit (METER, LINK or FEET)");
    r.unit = f[6];
    r.code = version4 && type != trav_obs_radiation && f.size() > 7 ? f[7] : "";
    return "";
}

void report_skipped(size_t line_number, const std::string& why)
{
    acutPrintf("\nTrav file line %d skipped: %s.", static_cast<int>(line_number), why.c_str());
}

void keep_numbers(const read_state& state)
{
    trav_settings_rec& settings = trav_settings();
    settings.largest_station_number = state.largest_station;
    settings.current_trav_station = state.last_station;
    settings.largest_rad_from = state.largest_rad_from;
    settings.largest_rad_to = state.largest_rad_to;
}

const char* version_line(bool version3)
{
    return version3 ? "KOLVA3\n" : "KOLVA4\n";
}

std::string obs_record(const trav_obs_rec& obs, bool version3)
{
    const char* letter = trav_obs_letter(obs.type);
    if (version3)
        return trav_format("%s,%i,%i,%.4f,%.3f,%.3f,%s\n", letter, obs.from, obs.to, obs.bearing,
                           obs.distance, obs.level, obs.unit.c_str());
    return trav_format("%s,%i,%i,%.4f,%.3f,%.3f,%s,%s\n", letter, obs.from, obs.to, obs.bearing, obs.distance,
                       obs.level, obs.unit.c_str(), obs.code.c_str());
}

// A P record as the command appends it for a new point: with an empty code.
std::string new_point_record(const trav_point_rec& station, bool version3)
{
    const point3d_rec& p = station.point;
    if (version3)
        return trav_format("P,%i,%i,%.10f,%.10f,%.3f,METER\n", station.number, station.number, p.x, p.y, p.z);
    return trav_format("P,%i,%i,%.10f,%.10f,%.3f,METER,\n", station.number, station.number, p.x, p.y, p.z);
}

// A fixed station's P record, with its code.
std::string point_record(const trav_point_rec& station, bool version3)
{
    const point3d_rec& p = station.point;
    if (version3)
        return trav_format("P,%i,%i,%.10f,%.10f,%.3f,METER\n", station.number, station.number, p.x, p.y, p.z);
    return trav_format("P,%i,%i,%.10f,%.10f,%.3f,METER,%s\n", station.number, station.number, p.x, p.y, p.z,
                       station.code.c_str());
}

// The text of a whole file: the lines of the layout where they stood, then the
// records the layout does not hold (fixed stations, legs and closing records,
// radiations, each in list order). written gets the layout of that text.
std::string records_text(const file_layout_rec& from, const trav_obs_list& observations,
                         const trav_obs_list& radiations, const trav_station_list& stations, bool version3,
                         file_layout_rec& written)
{
    written = file_layout_rec{from.path, version3, {}};
    std::string text = version_line(version3);
    const bool same_version = from.version3 == version3;
    // A record still as it was read goes back as it stood.
    auto put = [&](line_kind kind, long ref, const std::string& now, const layout_line* was) {
        const bool unchanged = was && same_version && now == was->as_written;
        std::string line = unchanged ? was->text : now.substr(0, now.size() - 1);
        text += line + "\n";
        written.lines.push_back(layout_line{kind, ref, std::move(line), now});
    };
    std::unordered_map<int, size_t> station_at;
    for (size_t i = 0; i < stations.size(); ++i) station_at.emplace(stations[i].number, i);
    std::vector<char> station_done(stations.size()), obs_done(observations.size()),
        rad_done(radiations.size());
    for (const layout_line& line : from.lines) {
        const size_t ref = static_cast<size_t>(line.ref);
        switch (line.kind) {
            case line_kind::kept:
                text += line.text + "\n";
                written.lines.push_back(line);
                break;
            case line_kind::station: {
                const auto it = station_at.find(static_cast<int>(line.ref));
                if (it == station_at.end() || station_done[it->second] ||
                    stations[it->second].status != trav_fixed)
                    break;
                station_done[it->second] = 1;
                put(line.kind, line.ref, point_record(stations[it->second], version3), &line);
                break;
            }
            case line_kind::observation:
                if (ref >= observations.size() || obs_done[ref] || observations[ref].type == trav_obs_point)
                    break;
                obs_done[ref] = 1;
                put(line.kind, line.ref, obs_record(observations[ref], version3), &line);
                break;
            case line_kind::radiation:
                if (ref >= radiations.size() || rad_done[ref]) break;
                rad_done[ref] = 1;
                put(line.kind, line.ref, obs_record(radiations[ref], version3), &line);
                break;
        }
    }
    for (size_t i = 0; i < stations.size(); ++i)
        if (!station_done[i] && stations[i].status == trav_fixed)
            put(line_kind::station, stations[i].number, point_record(stations[i], version3), nullptr);
    for (size_t i = 0; i < observations.size(); ++i)
        if (!obs_done[i] && observations[i].type != trav_obs_point)
            put(line_kind::observation, static_cast<long>(i), obs_record(observations[i], version3), nullptr);
    for (size_t i = 0; i < radiations.size(); ++i)
        if (!rad_done[i])
            put(line_kind::radiation, static_cast<long>(i), obs_record(radiations[i], version3), nullptr);
    return text;
}

size_t kept_lines(const file_layout_rec& of)
{
    return static_cast<size_t>(std::count_if(of.lines.begin(), of.lines.end(), [](const layout_line& line) {
        return line.kind == line_kind::kept && !str_trim(line.text).empty();
    }));
}

// Rewrites the settings' file whole, every line where it stood. A rewrite of
// the file this command read is made only while the file is still what was
// read or last written here; the file's lock is held from that check to the
// replacing.
bool write_whole(const trav_obs_list& observations, const trav_obs_list& radiations,
                 const trav_station_list& stations, bool version3)
{
    const std::string& path = trav_settings().file_name;
    const bool ours = layout.path == path || saving_as == path;
    saving_as.clear();
    file_layout_rec written;
    const std::string text = records_text(ours ? layout : file_layout_rec{}, observations, radiations,
                                          stations, version3, written);
    written.path = path;
    const text_file_lock lock(path);
    if (!lock.held()) {
        acedAlert("File error.");
        return false;
    }
    if (known.path == path && file_exists(path.c_str())) {
        const std::optional<std::string> now = read_file_text(path);
        if (now && *now != known.text) {
            say_changed(path);
            return false;
        }
    }
    if (std::string why; !text_file_replace(path, text, &why)) {
        acedAlert("File error.");
        return false;
    }
    known = known_file_rec{path, text};
    layout = std::move(written);
    if (const size_t kept = kept_lines(layout); kept > 0)
        acutPrintf("\n%d line(s) not used are kept in %s where they stood.", static_cast<int>(kept),
                   path.c_str());
    return true;
}

// Whether a file's text begins with a version line, and which.
bool text_has_tag(const std::string& text, bool& version3)
{
    const std::string tag = first_line(text);
    version3 = trav_same_text(tag, "KOLVA3");
    return version3 || trav_same_text(tag, "KOLVA4");
}

void read_records(const std::vector<std::string>& lines, bool version4, read_state& state,
                  file_layout_rec* into, bool quiet = false);

// What a traverse file's text holds for one that adds to it.
trav_file_numbers_rec numbers_of_text(const std::string& text)
{
    trav_file_numbers_rec numbers;
    const std::vector<std::string> lines = trav_lines(text);
    const std::string tag = lines.empty() ? "" : lines.front();
    const bool version4 = trav_same_text(tag, "KOLVA4");
    read_state state;
    read_records(lines, version4, state, nullptr, true);
    numbers.version3 = !version4;
    numbers.largest_station = std::max({state.largest_station, state.largest_rad_from, state.largest_rad_to});
    numbers.last_station = state.last_station;
    return numbers;
}

// Adds whole records at the end of a file under the file's lock: what is on
// disk is read again, the records (made from what it holds: its version and,
// with numbered, its station numbers) go after it on lines of their own, and
// the new text replaces the file only once it is complete on disk, so a
// failure (a full disk) leaves the file as it was. With guarded, the file
// must still be the traverse that was read or last written here: another
// session that added to it, or another file put in its place, is not written
// over (two sessions adding legs would otherwise each write the file as they
// knew it, and one leg would be lost). A file that has gone since it was
// opened is written again whole from the lists, when they are given, or else
// begins again with its version line. appended is told the version of the
// records once they are in the file.
bool append_records_at(const std::string& path,
                       const std::function<std::string(const trav_file_numbers_rec& numbers)>& records,
                       const trav_lists* whole, bool guarded, bool numbered,
                       const std::function<void(bool version3)>& appended = {})
{
    const text_file_lock lock(path);
    if (!lock.held()) {
        acedAlert("File error.");
        return false;
    }
    if (whole && !file_exists(path.c_str())) {
        if (!write_whole(whole->observations, whole->radiations, whole->stations, trav_version_is_3()))
            return false;
        acutPrintf("\n%s had gone: the whole traverse was written to it again.", path.c_str());
        return true;
    }
    bool refused = false;
    trav_file_numbers_rec numbers;
    std::string written, why;
    const bool done = text_file_update(
        path,
        [&](const std::optional<std::string>& former, std::string& text, std::string&) {
            if (former && guarded && known.path == path && *former != known.text) {
                refused = true;
                return false;
            }
            text = former.value_or("");
            if (numbered) numbers = numbers_of_text(text);
            numbers.version3 = trav_version_is_3();
            if (bool tagged3 = false; text_has_tag(text, tagged3))
                numbers.version3 = tagged3;
            else if (text.empty())
                text = version_line(numbers.version3);
            if (text.back() != '\n' && text.back() != '\r') text += '\n';
            text += records(numbers);
            written = text;
            return true;
        },
        &why);
    if (refused) {
        say_changed(path);
        return false;
    }
    if (!done) {
        acutPrintf("\nNothing was added to %s: %s.", path.c_str(), why.c_str());
        acedAlert("File error.");
        return false;
    }
    if (known.path == path) known.text = written;
    if (appended) appended(numbers.version3);
    return true;
}

// A record the command appends to the traverse's own file; the layout gets
// it at its place in its list (ref; none when below 0).
bool append_one(const std::function<std::string(bool version3)>& record, line_kind kind, long ref,
                const trav_lists* whole)
{
    const std::string& path = trav_settings().file_name;
    return append_records_at(
        path, [&](const trav_file_numbers_rec& numbers) { return record(numbers.version3); }, whole, true,
        false,
        [&](bool version3) {
            if (ref < 0 || known.path != path || layout.path != path) return;
            // The layout follows the file while it is of the file's version.
            if (!layout.lines.empty() && layout.version3 != version3) return;
            layout.version3 = version3;
            const std::string text = record(version3);
            layout.lines.push_back(layout_line{kind, ref, text.substr(0, text.size() - 1), text});
        });
}

// Reads the record lines of a file's text into the state; the layout (when
// given) gets every line, and each line that gives no record is reported.
void read_records(const std::vector<std::string>& lines, bool version4, read_state& state,
                  file_layout_rec* into, bool quiet)
{
    auto keep = [&](line_kind kind, long ref, const std::string& line, std::string as_written) {
        if (into) into->lines.push_back(layout_line{kind, ref, line, std::move(as_written)});
    };
    const bool version3 = !version4;
    state.quiet = quiet;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::vector<std::string> fields = str_split(line, ',');
        if (fields.empty() || str_trim(line).empty()) {
            keep(line_kind::kept, 0, line, "");  // a blank line, kept where it stood
            continue;
        }
        const std::string letter = str_trim(fields[0]);
        const int type = record_type(letter);
        if (type < 0) {
            if (!quiet)
                report_skipped(i + 1, field_fault(fields, 0, "record", "is no record (P, T, C or R)"));
            keep(line_kind::kept, 0, line, "");
            continue;
        }
        record_fields record;
        std::string note;
        if (const std::string why = take_fields(fields, type, version4, record, note); !why.empty()) {
            if (!quiet) report_skipped(i + 1, why);
            keep(line_kind::kept, 0, line, "");
            continue;
        }
        // A leg back onto a station its route holds after the first is not
        // computed (the traverse prompt refuses it): a C record closes a route.
        if (record.type == trav_obs_leg && state.on_route_after_first(record.f2)) {
            if (!quiet)
                report_skipped(i + 1, field_fault(fields, 2, "to station",
                                                  "is on the leg's route already: a leg back to it is not "
                                                  "computed; a C record closes a route on a station"));
            keep(line_kind::kept, 0, line, "");
            continue;
        }
        if (!note.empty() && !quiet)
            acutPrintf("\nTrav file line %d: %s", static_cast<int>(i + 1), note.c_str());
        const record_use use = read_record(state, record, i + 1);
        switch (use.kind) {
            case line_kind::kept:
                keep(use.kind, 0, line, "");
                break;
            case line_kind::station:
                keep(use.kind, use.ref, line,
                     point_record(*state.station(static_cast<int>(use.ref)), version3));
                break;
            case line_kind::observation:
                keep(use.kind, use.ref, line,
                     obs_record(state.observations[static_cast<size_t>(use.ref)], version3));
                break;
            case line_kind::radiation:
                keep(use.kind, use.ref, line,
                     obs_record(state.radiations[static_cast<size_t>(use.ref)], version3));
                break;
        }
    }
}

}  // namespace

bool trav_version_is_3()
{
    return trav_same_text(trav_settings().version_text, "KOLVA3");
}

int read_trav_file(trav_obs_list& observations, trav_obs_list& radiations, trav_route_list& routes,
                   trav_station_list& stations, bool ask)
{
    const std::string path = trav_settings().file_name;
    const std::optional<std::string> text = read_file_text(path);
    if (!text) return trav_read_failed;
    const std::vector<std::string> lines = trav_lines(*text);

    const std::string tag = lines.empty() ? "" : lines.front();
    const bool version4 = trav_same_text(tag, "KOLVA4");
    read_state state;
    if (!version4 && !trav_same_text(tag, "KOLVA3")) {
        observations.clear();
        radiations.clear();
        stations.clear();
        routes.clear();
        keep_numbers(state);
        layout = file_layout_rec{};
        known = known_file_rec{};
        acedAlert("Trav file wrong version \nTry convert.");
        return trav_read_bad_version;
    }
    if (version4) trav_settings().version_text = "KOLVA4";

    file_layout_rec read{path, !version4, {}};
    read_records(lines, version4, state, &read);
    observations = std::move(state.observations);
    radiations = std::move(state.radiations);
    stations = std::move(state.stations);
    routes = std::move(state.routes);
    keep_numbers(state);
    layout = std::move(read);
    known = known_file_rec{path, *text};
    return trav_read_ok;
}

int trav_file_numbers(const std::string& path, trav_file_numbers_rec& numbers)
{
    numbers = trav_file_numbers_rec{};
    const std::optional<std::string> text = read_file_text(path);
    if (!text) return trav_read_failed;
    bool version3 = false;
    if (!text_has_tag(*text, version3)) return trav_read_bad_version;
    numbers = numbers_of_text(*text);
    return trav_read_ok;
}

bool trav_write_new_file(const std::string& path, const std::string& text)
{
    // Under the file's lock, in turn with any session adding to a traverse
    // of that name.
    if (std::string why; !text_file_replace(path, text, &why)) {
        acutPrintf("\n%s was not written: %s.", path.c_str(), why.c_str());
        acedAlert("File error.");
        return false;
    }
    return true;
}

bool trav_append_to_file(const std::string& path,
                         const std::function<std::string(const trav_file_numbers_rec& numbers)>& records)
{
    return append_records_at(path, records, nullptr, false, true);
}

void trav_file_forget_unread()
{
    layout = file_layout_rec{};
    known = known_file_rec{};
}

void trav_file_save_as(const std::string& path)
{
    known = known_file_rec{};
    saving_as = path;
}

std::string trav_file_text(const trav_obs_list& observations, const trav_obs_list& radiations,
                           const trav_station_list& stations, bool version3)
{
    file_layout_rec ignored;
    return records_text(file_layout_rec{}, observations, radiations, stations, version3, ignored);
}

bool write_trav_file(const trav_obs_list& observations, const trav_obs_list& radiations,
                     const trav_station_list& stations)
{
    return trav_version_is_3() ? write_trav_file_v3(observations, radiations, stations)
                               : write_trav_file_v4(observations, radiations, stations);
}

bool write_trav_file_v3(const trav_obs_list& observations, const trav_obs_list& radiations,
                        const trav_station_list& stations)
{
    return write_whole(observations, radiations, stations, true);
}

bool write_trav_file_v4(const trav_obs_list& observations, const trav_obs_list& radiations,
                        const trav_station_list& stations)
{
    return write_whole(observations, radiations, stations, false);
}

bool trav_append_obs(const trav_obs_rec& obs, const trav_lists* whole)
{
    // Its place in its list, for the layout of the traverse's file.
    long ref = -1;
    if (whole) {
        const trav_obs_list& list = obs.type == trav_obs_radiation ? whole->radiations : whole->observations;
        if (!list.empty() && &obs >= &list.front() && &obs <= &list.back()) ref = &obs - &list.front();
    }
    const line_kind kind = obs.type == trav_obs_radiation ? line_kind::radiation : line_kind::observation;
    return append_one([&](bool version3) { return obs_record(obs, version3); }, kind, ref, whole);
}

bool trav_append_point(const trav_point_rec& station, const trav_lists* whole)
{
    return append_one([&](bool version3) { return new_point_record(station, version3); }, line_kind::station,
                      station.number, whole);
}
