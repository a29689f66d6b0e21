/*
 * Wraps the host's command-line input calls (acedInitGet, acedGetKword, acedGetString,
 * acedGetReal, acedGetInt, acedGetPoint, acedGetDist, acedGetFileD) into prompts that show a
 * default in angle brackets and give results back as text and small status codes. Most prompts
 * split a comma-separated spec with the helpers in the anonymous namespace. They arm acedInitGet
 * with its flags and keywords right before each ask, and loop on RTCAN so that Esc asks the same
 * question again. The real and integer prompts share ask_number. The size, decimals, default and
 * exit variants loop over those until a wanted status or value comes back through the out
 * parameter.
 */
#include "prompts.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>

#include "ads.h"
#include "angles.h"
#include "geometry.h"
#include "numbers.h"
#include "resbuf_util.h"
#include "sysvar.h"
#include "text_fields.h"

namespace {

// Field n (from 1) of a comma-separated spec; with fewer fields the last one.
std::string spec_field(const std::string& spec, int n)
{
    return str_get_field(spec, n, ",");
}

bool is_nil(const std::string& text)
{
    // Case-insensitive, so "NIL" and "Nil" also mark an empty field.
    return strcasecmp(text.c_str(), "nil") == 0;
}

std::string field_or_empty(const std::string& spec, int n)
{
    std::string field = spec_field(spec, n);
    // Used where "nil" means absent; the default keyword field is read with spec_field instead,
    // because whether it is nil is tested on its own.
    return is_nil(field) ? std::string() : field;
}

const char* keywords_or_null(const std::string& keywords)
{
    // An empty keyword field is passed as null, so acedInitGet is armed with no keywords.
    return keywords.empty() ? nullptr : keywords.c_str();
}

std::string raw_input()
{
    // acedGetInput gives the text of the last answer; the zeroed 512-byte buffer yields an empty
    // string when nothing is written into it.
    char raw[512] = {0};
    acedGetInput(raw);
    return raw;
}

}  // namespace

// ---- keyword and string prompts ---------------------------------------------------

int prompt_kword_spec(const std::string& spec, std::string& out)
{
    // atoi turns a missing or non-numeric flags field into 0, so a "nil" flags field arms no input
    // restrictions.
    int flags = std::atoi(field_or_empty(spec, 1).c_str());
    std::string keywords = field_or_empty(spec, 2);
    std::string prompt = field_or_empty(spec, 3);
    // Read raw so that "nil" can be told apart from any other text; even an empty field counts as
    // a default here and is shown as "<>".
    std::string default_keyword = spec_field(spec, 4);
    bool has_default = !is_nil(default_keyword);
    std::string shown;
    if (has_default) {
        shown = prompt + " <" + str_upper_copy(default_keyword) + ">:";
        flags = 0;  // an empty answer takes the default
    } else {
        shown = prompt + ":";
    }
    acutPrintf("\n");
    for (;;) {
        // acedInitGet holds only for the next input call, so it is armed again on every pass of
        // the loop, including after a cancel.
        acedInitGet(flags, keywords_or_null(keywords));
        char answer[512] = {0};
        int rc = acedGetKword(shown.c_str(), answer);
        // Esc repeats the same question; the loop ends only on a status other than RTCAN.
        if (rc == RTCAN) continue;
        if (rc == RTNORM)
            out = answer;
        else if (rc == RTNONE)
            out = has_default ? str_upper_copy(default_keyword) : std::string();
        else
            out.clear();
        // Always 0 whatever happened; callers must look at out, which is cleared for any status
        // other than an answer or an empty answer with a default.
        return 0;
    }
}

std::string prompt_kword(const std::string& flags, const std::string& keywords, const std::string& prompt,
                         const std::string& default_keyword)
{
    std::string out;
    // The four parts are joined with commas and split again by spec_field, so none of them may
    // hold a comma; e.g. flags "1", keywords "A B", prompt "Pick", default "nil" makes "1,A
    // B,Pick,nil".
    prompt_kword_spec(flags + "," + keywords + "," + prompt + "," + default_keyword, out);
    return out;
}

void prompt_kword_into(const std::string& flags, const std::string& keywords, const std::string& prompt,
                       const std::string& default_keyword, std::string& out)
{
    out = prompt_kword(flags, keywords, prompt, default_keyword);
}

int prompt_string_spec(const std::string& spec, const std::string& default_text, std::string& out)
{
    std::string prompt = field_or_empty(spec, 2);
    // The third field only chooses blanks: "nil" gives 0, so a blank ends the answer, and any
    // other text, even "0", gives 1, so blanks go into the answer.
    int blanks_allowed = is_nil(spec_field(spec, 3)) ? 0 : 1;
    // Here default_text itself is tested for "nil", not a spec field, and no space stands before
    // the bracket, unlike the keyword prompt.
    std::string shown = is_nil(default_text) ? prompt + ":" : prompt + "<" + default_text + ">:";
    acutPrintf("\n");
    for (;;) {
        char answer[512] = {0};
        int rc = acedGetString(blanks_allowed, shown.c_str(), answer);
        if (rc == RTCAN) continue;
        // A non-empty answer is taken as typed, an empty one gives default_text. Any status other
        // than RTNORM or RTCAN leaves out untouched, and the result is 0 either way.
        if (rc == RTNORM) out = answer[0] ? std::string(answer) : default_text;
        return 0;
    }
}

int prompt_string(int flags, int spaces, const std::string& prompt, const std::string& default_text,
                  std::string& out)
{
    // Builds the spec prompt_string_spec reads: flags land in the unused first field, and spaces 0
    // becomes "nil"; e.g. flags 0, spaces 1, prompt "Name" gives "0,Name,1".
    std::string spec =
        std::to_string(flags) + "," + prompt + "," + (spaces == 0 ? "nil" : std::to_string(spaces));
    return prompt_string_spec(spec, default_text, out);
}

// ---- number prompts -----------------------------------------------------------------

namespace {

// The ask loop the real and integer prompts share: acedInitGet with the prompt_spec's
// flags and keywords before each ask, then ask(number) for the host's status
// and the typed number as text. A cancel asks again; a keyword gives 2 and the
// raw answer; an empty answer gives 1 and default_text; a number 1 and its
// text; any other status 0.
template <typename Ask>
int ask_number(const std::string& spec, const std::string& default_text, Ask ask, std::string& out)
{
    // Only fields 1 and 2 are read here; field 3, the prompt, is read by the caller when it builds
    // the ask.
    int flags = std::atoi(field_or_empty(spec, 1).c_str());
    std::string keywords = field_or_empty(spec, 2);
    for (;;) {
        acedInitGet(flags, keywords_or_null(keywords));
        std::string number;
        int rc = ask(number);
        // Read after every ask, whatever the status, so a keyword's text is at hand for the
        // RTKWORD case.
        std::string raw = raw_input();
        switch (rc) {
            case RTCAN:
                continue;
            case RTKWORD:
                out = raw;
                return 2;
            case RTNONE:
                out = default_text;
                return 1;
            case RTNORM:
                out = number;
                return 1;
            default:
                return 0;
        }
    }
}

}  // namespace

int prompt_real_spec(const std::string& spec, double default_value, int decimals, std::string& out)
{
    // The default as shown, rounded to the decimals, is what an empty answer gives.
    std::string shown_default = rtos_decimal(default_value, decimals);
    std::string shown = field_or_empty(spec, 3) + "<" + shown_default + ">:";
    // The lambda captures shown by reference and writes the answer at 10 decimals, so out always
    // holds that fixed form whatever decimals the default is shown with.
    auto ask = [&](std::string& number) {
        double value = 0;
        int rc = acedGetReal(shown.c_str(), &value);
        number = rtos_decimal(value, 10);
        return rc;
    };
    // Re-parsing the shown text makes the empty answer exact: default 1.23456 with decimals 2 is
    // shown as "1.23" and given back as "1.2300000000".
    return ask_number(spec, rtos_decimal(std::strtod(shown_default.c_str(), nullptr), 10), ask, out);
}

int prompt_int_spec(const std::string& spec, int default_value, std::string& out)
{
    std::string shown = field_or_empty(spec, 3) + "<" + std::to_string(default_value) + ">:";
    auto ask = [&](std::string& number) {
        // Printed inside the ask, so every retry of the integer prompt starts on a new line.
        acutPrintf("\n");
        int value = 0;
        int rc = acedGetInt(shown.c_str(), &value);
        number = std::to_string(value);
        return rc;
    };
    return ask_number(spec, std::to_string(default_value), ask, out);
}

double prompt_real_or_exit(const std::string& prompt, double default_value, int decimals)
{
    for (;;) {
        std::string out;
        // Keyword X is armed so that typing X exits; the prompt must hold no comma because the
        // spec is split on commas. Any status other than a number or X asks again.
        int rc = prompt_real_spec("0,X,\ne<X>it " + prompt, default_value, decimals, out);
        if (rc == 1) return std::strtod(out.c_str(), nullptr);
        // The answer is upper-cased before the compare, so "x" exits as well.
        if (rc == 2 && str_upper_copy(out) == "X") return 0.0;
    }
}

double prompt_real_default(const std::string& prompt, double default_value, int decimals)
{
    for (;;) {
        std::string out;
        // X is armed as a keyword, but only status 1 returns; a keyword or a failed ask simply
        // asks again.
        if (prompt_real_spec("0,X," + prompt, default_value, decimals, out) == 1)
            return std::strtod(out.c_str(), nullptr);
    }
}

void say_refused_value(const std::string& why, bool prompt_starts_line)
{
    // When the next prompt opens with its own newline the message is not ended here, so no blank
    // line appears between the two.
    acutPrintf(prompt_starts_line ? "\n%s" : "\n%s\n", why.c_str());
}

int prompt_size_spec(const std::string& spec, double default_value, int decimals, std::string& out,
                     const std::string& why)
{
    for (;;) {
        const int rc = prompt_real_spec(spec, default_value, decimals, out);
        // Only a number (status 1) is checked; keywords and other statuses go straight back to the
        // caller with out as prompt_real_spec left it.
        if (rc != 1 || size_valid(std::strtod(out.c_str(), nullptr))) return rc;
        // rfind('\n', 0) == 0 tests whether the prompt field starts with a newline, which decides
        // how the refusal line ends; an empty why falls back to size_refused.
        say_refused_value(why.empty() ? size_refused : why, field_or_empty(spec, 3).rfind('\n', 0) == 0);
    }
}

int prompt_decimals_spec(const std::string& spec, int default_value, std::string& out, int low, int high)
{
    for (;;) {
        const int rc = prompt_int_spec(spec, default_value, out);
        if (rc != 1) return rc;
        const int value = std::atoi(out.c_str());
        // Both bounds are inclusive: with the defaults 0 and 10, 10 passes and 11 is refused.
        if (value >= low && value <= high) return rc;
        // The integer prompt starts each ask on a new line.
        say_refused_value(decimals_refused(low, high), true);
    }
}

int prompt_int_default(const std::string& prompt, int default_value)
{
    for (;;) {
        std::string out;
        // Only a number ends the loop; keywords and other statuses ask again.
        if (prompt_int_spec("0,X," + prompt, default_value, out) == 1) return std::atoi(out.c_str());
    }
}

int prompt_int_or_exit(const std::string& prompt, int default_value)
{
    for (;;) {
        std::string out;
        // Unlike prompt_real_or_exit, the prompt text has no leading newline, since the integer
        // ask prints one itself.
        int rc = prompt_int_spec("0,X,e<X>it " + prompt, default_value, out);
        if (rc == 1) return std::atoi(out.c_str());
        if (rc == 2 && str_upper_copy(out) == "X") return 0;
    }
}

void prompt_exit_wait()
{
    std::string answer;
    do {
        // Flags 1 arm RSG_NONULL, so the host refuses an empty answer. X is the only keyword, and
        // "nil" leaves no default, so the flags are kept.
        prompt_kword_spec("1,X,\ne<X>it ,nil", answer);
    } while (answer != "X");
}

int prompt_yes_no(const std::string& prompt, int default_yes)
{
    std::string shown = prompt + " <" + (default_yes == 1 ? "Yes" : "No") + ">:";
    // With keywords "Yes No" the host gives the full keyword for an abbreviation, which the
    // comparison below relies on.
    acedInitGet(0, "Yes No");
    char answer[512] = {0};
    int rc = acedGetKword(shown.c_str(), answer);
    // Enter takes the default; only a default_yes of exactly 1 counts as yes.
    if (rc == RTNONE) return default_yes == 1 ? 1 : 0;
    if (rc == RTNORM) return std::string(answer) == "Yes" ? 1 : 0;
    return 0;  // a cancel answers "No"
}

// ---- point-or-text and angle prompts ----------------------------------------------------

int prompt_point_or_typed(const std::string& prompt, const point3d_rec* base, std::string& typed,
                          point3d_rec& point)
{
    ads_point from;
    // from is filled and passed only when base is given; with a null base, acedGetPoint asks with
    // no base point.
    if (base) point_to_ads(*base, from);
    for (;;) {
        // Arbitrary input is allowed at every ask, so that after an Esc the user
        // can still leave by typing the exit keyword.
        acedInitGet(RSG_OTHER, nullptr);
        ads_point picked = {0, 0, 0};
        int rc = acedGetPoint(base ? from : nullptr, prompt.c_str(), picked);
        char raw[512] = {0};
        // Read right after the ask so that the arbitrary text allowed by RSG_OTHER is at hand for
        // the RTKWORD case.
        acedGetInput(raw);
        if (rc == RTNORM) {
            point = point3d_rec{picked[X], picked[Y], picked[Z]};
            typed.clear();
            return 1;
        }
        if (rc == RTKWORD || rc == RTNONE) {
            typed = rc == RTKWORD ? std::string(raw) : std::string();
            // The point is reset to zeros so that a caller reading it after a text answer sees no
            // earlier pick.
            point = point3d_rec{};
            return 2;
        }
        // RTCAN loops back and arms RSG_OTHER again; any other status ends with 0, leaving typed
        // and point untouched.
        if (rc != RTCAN) return 0;
    }
}

int prompt_point_or_text(const std::string& prompt, const std::string& default_text, const point3d_rec* base,
                         std::string& text, point3d_rec& point)
{
    // With no default the prompt is shown exactly as given, with no ":" appended.
    std::string shown = default_text.empty() ? prompt : prompt + "<" + default_text + ">:";
    std::string typed;
    const int rc = prompt_point_or_typed(shown, base, typed, point);
    if (rc == 1) text = default_text;
    // Example: Enter with default "5" gives "5"; Enter with no default gives "X"; typed "abc"
    // gives "abc" in either case.
    if (rc == 2) text = !typed.empty() ? typed : default_text.empty() ? "X" : default_text;
    return rc;
}

int prompt_angle_dms(const std::string& keywords, int count, const std::string& prompt, double default_angle,
                     std::string& out, std::string* typed)
{
    std::string default_text = rtos_decimal(default_angle, 4);
    // The prompt and the format hint are printed on a new line, and the bracketed default is then
    // asked on that same line.
    acutPrintf("\n%s%s", prompt.c_str(), "dd.mmss");
    std::string shown = "<" + default_text + ">:";
    char buffer[512] = {0};
    if (typed) typed->clear();
    // Any status other than RTNORM, a cancel included, returns 0 before typed is set, so typed
    // stays empty as cleared above.
    if (acedGetString(0, shown.c_str(), buffer) != RTNORM) return 0;
    std::string answer = buffer[0] ? std::string(buffer) : default_text;
    if (typed) *typed = answer;
    // A number is read by the one bearing rule that traverse files follow too;
    // what it refuses, and a number read as other than written, is said here,
    // once, on a line of its own.
    const dms_reading bearing = angle_dms_read(answer);
    // A text that angle_dms_read does not mark as a number but that str_is_number gives 4 for
    // still takes this branch, so it gets the reading or refusal rather than the keyword match.
    if (bearing.number || str_is_number(answer) == 4) {
        if (!bearing.taken) {
            acutPrintf("\n%s.", bearing.why.c_str());
            out = default_text;
            return 0;
        }
        if (!bearing.note.empty()) acutPrintf("\n%s", bearing.note.c_str());
        out = bearing.text;
        return 1;
    }
    // answer is never empty here, because an empty answer was replaced by the default text.
    char first = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    for (int i = 1; i <= count; ++i) {
        std::string keyword = spec_field(keywords, i);
        // Only the first character of each of the first count comma fields is compared with the
        // upper-cased first character, so keywords must start upper-case; e.g. keywords "P,X",
        // count 2, answer "pick" gives "P".
        if (!keyword.empty() && keyword[0] == first) {
            out = keyword;
            return 2;
        }
    }
    // Neither an angle nor a matching keyword: 0 with out untouched.
    return 0;
}

// ---- distance prompts ---------------------------------------------------------------------

int prompt_dist_luprec_flags(int flags, const point3d_rec* base, const std::string& prompt,
                             double default_value, double& out)
{
    // Arms the flags for the distance ask made inside prompt_dist_luprec.
    acedInitGet(flags, nullptr);
    return prompt_dist_luprec(base, prompt, default_value, out);
}

int prompt_dist_luprec(const point3d_rec* base, const std::string& prompt, double default_value, double& out)
{
    int decimals = 4;
    // decimals stays 4 unless sysvar_get_int fills it from LUPREC.
    sysvar_get_int("LUPREC", decimals);
    std::string shown = prompt + "<" + rtos_decimal(default_value, decimals) + ">:";
    ads_point from;
    if (base) point_to_ads(*base, from);
    double value = 0;
    acedGetDist(base ? from : nullptr, shown.c_str(), &value);
    // The host's status is not read: value stays 0 on an empty answer or a cancel, and 0 then
    // takes the default, as does a typed 0.
    out = value == 0.0 ? default_value : value;
    return 1;
}

// ---- file dialog, picks and zoom -------------------------------------------------------------

int file_dialog_dwgprefix(const std::string& title, const std::string& start_folder, const std::string& ext,
                          int flags, std::string& path)
{
    std::string folder = start_folder;
    // An empty folder is filled from DWGPREFIX, the current drawing's folder.
    if (folder.empty()) sysvar_get_str("DWGPREFIX", folder);
    resbuf result{};
    int rc = acedGetFileD(title.c_str(), folder.c_str(), ext.c_str(), flags, &result);
    // Anything other than a chosen file given back as a string returns 0 with path untouched.
    if (rc != RTNORM || result.restype != RTSTR) return 0;
    path = result.resval.rstring ? result.resval.rstring : "";
    // path is copied before the host's string is released with free, so path keeps its own text.
    std::free(result.resval.rstring);
    return 1;
}

int pick_two_points_bearing(const point3d_rec* base, double& bearing)
{
    ads_point first, next;
    // With a base given only the second point is picked; otherwise a first pick that is not
    // completed returns 0 with bearing untouched.
    if (base)
        point_to_ads(*base, first);
    else if (acedGetPoint(nullptr, "\nPick base point :", first) != RTNORM)
        return 0;
    // first is passed as the base point, so the second pick is made from it.
    if (acedGetPoint(first, "\nPick next point :", next) != RTNORM) return 0;
    bearing = bearing_deg(point3d_rec{first[X], first[Y], first[Z]}, point3d_rec{next[X], next[Y], next[Z]});
    return 1;
}

int pick_bearing_text(const point3d_rec* base, std::string& out)
{
    double bearing = 0;
    if (!pick_two_points_bearing(base, bearing)) return 0;
    out = rtos_decimal(bearing, 6);
    return 1;
}

int pick_coord_text(const std::string& prompt, std::string& x, std::string& y)
{
    ads_point picked;
    if (acedGetPoint(nullptr, prompt.c_str(), picked) != RTNORM) return 0;
    x = rtos_decimal(picked[X], 3);
    y = rtos_decimal(picked[Y], 3);
    // Each text may hold at most 25 characters; if either is longer, both are reset to "0.000"
    // after the alert.
    if (x.size() >= 26 || y.size() >= 26) {
        acedAlert("\nCoordinate to long...abort!!");
        x = y = "0.000";
        return 0;
    }
    return 1;
}

int zoom_window(const point3d_rec& corner1, const point3d_rec& corner2)
{
    ads_point p1, p2;
    point_to_ads(corner1, p1);
    point_to_ads(corner2, p2);
    // The argument list ends with 0; "_zoom" with "w" and the two corners zooms to the window they
    // span.
    acedCommand(RTSTR, "_zoom", RTSTR, "w", RTPOINT, p1, RTPOINT, p2, 0);
    // 1 is returned whatever acedCommand gives.
    return 1;
}
