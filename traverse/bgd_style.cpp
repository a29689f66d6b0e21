// The bearing-and-distance label engine.
#include "bgd_style.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "angles.h"
#include "bgd_table.h"
#include "entity_makers.h"
#include "geometry.h"
#include "numbers.h"
#include "sysvar.h"
#include "text_fields.h"

// The style every labelling function here reads; bgd_style_set_scaled replaces it whole, so a
// label uses whatever style was set last.
bgd_style_rec bgd_style_current;

namespace {

constexpr int justify_middle = 4;
// Caps the blanks that bgd_bearing_spread puts after each mark, however long the leg is.
constexpr size_t spread_blanks_max = 149;  // blanks behind one mark of a spread bearing

// "%%d" is the drawing text code for the degree sign, so parts "45", "30", "00" become 45°30'00".
std::string bearing_label(const std::string& degrees, const std::string& minutes, const std::string& seconds)
{
    return degrees + "%%d" + minutes + "'" + seconds + "\"";
}

// true when the text was made (the makers say why one is not).
bool label_text(const point3d_rec& at, double rotation, const std::string& text)
{
    // Height, width factor, layer and entmake mode all come from the current style; only the
    // rotation and the point vary per call.
    const bgd_style_rec& s = bgd_style_current;
    return text_make_justified(justify_middle, at, s.text_height, s.width_factor, rotation, s.label_layer,
                               text, s.entmake_mode) == RTNORM;
}

// The "above" side of a leg of bearing b (the side the upright text's top
// points to).
double side_direction(double b)
{
    // Worked values: b = 45 gives 315, b = 135 gives 45, b = 225 gives 315, b = 315 gives 45; 0
    // gives 270, and 90 or 270 give 0. The loops keep the result in [0, 360).
    double s;
    if (b == 0)
        s = 270;
    else if (b == 90 || b == 270)
        s = 0;
    else if (b < 90)
        s = b + 270;
    else if (b < 180)
        s = b - 90;
    else if (b < 270)
        s = b + 90;
    else
        s = b - 270;
    while (s >= 360) s -= 360;
    while (s < 0) s += 360;
    return s;
}

// The comparison ignores case, so a placement code of "b/d" matches "B/D".
bool code_is(const char* code, const char* wanted)
{
    return strcasecmp(code, wanted) == 0;
}

// Placement by code: what goes above (at A) and below (at B); true when every
// text of the code was made, false for a code that places nothing.
bool place_by_code(const point3d_rec& a, const point3d_rec& b, double rotation, double distance,
                   const std::string& bearing_text, const std::string& distance_text,
                   const std::string& degrees, const std::string& minutes, const std::string& seconds)
{
    const bgd_style_rec& s = bgd_style_current;
    const char* code = s.placement_code;
    // The bearing is spread only when spread_bearing is exactly 1. The code passed in ("B" or
    // "BD") tells bgd_bearing_spread whether a distance shares the line.
    auto bearing = [&](const char* spread_code) {
        if (s.spread_bearing != 1) return bearing_text;
        return bgd_bearing_spread(distance, distance_text, spread_code, degrees, minutes, seconds);
    };
    if (code_is(code, "B/")) return label_text(a, rotation, bearing("B"));
    if (code_is(code, "D/")) return label_text(a, rotation, distance_text);
    if (code_is(code, "/B")) return label_text(b, rotation, bearing("B"));
    if (code_is(code, "/D")) return label_text(b, rotation, distance_text);
    if (code_is(code, "BD/")) return label_text(a, rotation, bearing("BD") + " " + distance_text);
    if (code_is(code, "DB/")) return label_text(a, rotation, distance_text + " " + bearing_text);
    if (code_is(code, "/BD")) return label_text(b, rotation, bearing("BD") + " " + distance_text);
    if (code_is(code, "/DB")) return label_text(b, rotation, distance_text + " " + bearing_text);
    // Both texts are tried, so that a failure of one does not hide the other.
    if (code_is(code, "B/D")) {
        const bool above = label_text(a, rotation, bearing("B"));
        // The second call stands to the left of &&, so it runs even when the text above failed.
        return label_text(b, rotation, distance_text) && above;
    }
    if (code_is(code, "D/B")) {
        const bool above = label_text(a, rotation, distance_text);
        return label_text(b, rotation, bearing("B")) && above;
    }
    // An unknown code makes no text.
    return false;
}

}  // namespace

// Resets out to a value-initialised record and also returns a copy of it.
bgd_style_rec bgd_style_defaults(bgd_style_rec& out)
{
    out = bgd_style_rec{};
    return out;
}

// The style is taken by value, so the caller's record stays unscaled. With plot_scale 500, k =
// 0.5, and a text height of 2.5 becomes 1.25. Only the height, spacing and spread factor are
// scaled.
void bgd_style_set_scaled(bgd_style_rec style)
{
    const double k = style.plot_scale * 0.001;
    style.text_height *= k;
    style.spacing *= k;
    style.spread_factor *= k;
    bgd_style_current = style;
}

// Whole feet come from the "%.6f" text cut at the point; inches are rounded to none. A rounded 12
// inches carries into the feet: v = 9.99 gives 0.99 * 12 = 11.88, which rounds to 12, so the
// result is 10'00".
std::string bgd_feet_inches_text(double distance)
{
    const double v = distance / 0.3048;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string feet(buffer);
    feet = feet.substr(0, feet.find('.'));
    const double whole = std::atof(feet.c_str());
    const double inches = real_round_by_text((v - whole) * 12, 0);
    std::string inches_text = rtos_decimal(inches, 0);
    if (inches >= 12) {
        inches_text = "00";
        feet = rtos_decimal(whole + 1, 0);
    }
    return feet + "'" + inches_text + "\"";
}

// Converts to feet at the style's decimals and turns each "." into "'.", so 32.81 is written
// 32'.81.
std::string bgd_feet_text(double distance)
{
    std::string out;
    str_replace_all(rtos_decimal(distance / 0.3048, bgd_style_current.decimals), out, ".", "'.");
    return out;
}

std::string bgd_bearing_spread(double distance, const std::string& distance_text, const std::string& code,
                               const std::string& degrees, const std::string& minutes,
                               const std::string& seconds)
{
    const bgd_style_rec& s = bgd_style_current;
    // u is one character's width. w is the width taken by the digits of degrees, minutes and
    // seconds together.
    const double u = style_current_width_factor() * s.spread_factor * s.text_height;
    const double w = static_cast<double>(seconds.size() + minutes.size() + degrees.size()) * u;
    const bool both = code == "BD";
    // A quarter of the leg length left over becomes the gap. With u = 1 and "45","30","00" (w =
    // 6), a 38 m leg coded "B" gives (38 - 6) / 4 = 8 blanks. Coded "BD" with a six-character
    // distance on a 40 m leg, it gives (40 - 6 - 6) / 4 = 7.
    const double raw =
        both ? (distance - w - static_cast<double>(distance_text.size()) * u) * 0.25 : (distance - w) * 0.25;
    const double n = real_round_by_text(raw, 0);
    size_t blanks = 0;
    // A rounded value under 1, or a negative one, leaves no blanks; anything above the cap is
    // clamped to 149.
    if (n >= 1)
        blanks = n > static_cast<double>(spread_blanks_max) ? spread_blanks_max : static_cast<size_t>(n);
    const std::string gap(blanks, ' ');
    return degrees + "%%d" + gap + minutes + "'" + gap + seconds + "\"" + (both ? gap : std::string());
}

bool bgd_label_leg(const point3d_rec& p1_in, const point3d_rec& p2_in)
{
    const bgd_style_rec& s = bgd_style_current;
    point3d_rec p1, p2;
    pt_copy(p1_in, p1, 1);
    pt_copy(p2_in, p2, 1);
    const double d = dist_2d(p1, p2);

    std::string distance_text;
    // The unit factor is compared exactly: 10.0 selects feet and inches, and 0.3048 selects feet.
    // Neither of these gets the distance suffix; any other factor divides the distance and appends
    // the suffix.
    if (s.unit_factor_value == 10.0)
        distance_text = bgd_feet_inches_text(d);
    else if (s.unit_factor_value == 0.3048)
        distance_text = bgd_feet_text(d);
    else
        distance_text = rtos_decimal(d / s.unit_factor_value, s.decimals) + s.distance_suffix;

    std::string degrees, minutes, seconds;
    angle_to_dms_parts(bearing_deg(p1, p2), s.tens_seconds, degrees, minutes, seconds);
    const std::string bearing_text = bearing_label(degrees, minutes, seconds);

    // The label follows the bearing as written, not the leg's exact direction.
    const double written = angle_dms_parts_to_deg(degrees, minutes, seconds);
    // p2 is rebuilt from p1 along the written bearing at the same distance, so bgd_label_place
    // takes its direction and midpoint from the rounded bearing.
    polar_point(written, d, p1, p2);
    return bgd_label_place(p1, p2, d, bearing_text, distance_text, degrees, minutes, seconds);
}

// Unlike bgd_label_leg, the points are used as given, and the caller's distance text only gains
// the suffix.
bool bgd_label_leg_text(const point3d_rec& p1, const point3d_rec& p2, const std::string& bearing_dms,
                        double distance, const std::string& distance_text)
{
    std::string degrees, minutes, seconds;
    bearing_text_split(bearing_dms, degrees, minutes, seconds);
    return bgd_label_place(p1, p2, distance, bearing_label(degrees, minutes, seconds),
                           distance_text + bgd_style_current.distance_suffix, degrees, minutes, seconds);
}

bool bgd_label_place(const point3d_rec& p1, const point3d_rec& p2, double distance,
                     const std::string& bearing_text, const std::string& distance_text,
                     const std::string& degrees, const std::string& minutes, const std::string& seconds)
{
    const bgd_style_rec& s = bgd_style_current;
    // The length from which both texts go on one line. With height 2.5 and width factor 1 it is
    // 2.5 * 30 * 0.625 = 46.875.
    const double limit = s.text_height * 30 * 0.625 * s.width_factor;

    double b = real_round_by_text(bearing_deg(p1, p2), 4);
    // A bearing of 180 is folded to 0, as is a rounded 360. After this, b > 180 selects rotation b
    // - 180, which keeps the rotation within [0, 180].
    if (b == 360 || b == 180) b = 0;
    const double side = side_direction(b);
    double opposite = side + 180;
    if (opposite >= 360) opposite -= 360;

    // The labels sit this far from the leg's midpoint, on either side of it.
    const double offset = s.spacing + 0.5 * s.text_height;
    const point3d_rec mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0};
    point3d_rec a, below;
    polar_point(side, offset, mid, a);
    polar_point(opposite, offset, mid, below);
    const double rotation = b > 180.00001 ? b - 180 : b;

    // Mode 1 places texts by code and mode 0 places them automatically; any other mode makes
    // nothing and returns false.
    if (s.placement_mode == 1)
        return place_by_code(a, below, rotation, distance, bearing_text, distance_text, degrees, minutes,
                             seconds);
    if (s.placement_mode != 0) return false;

    // Automatic: the bearing stays on the left of the direction of travel.
    if (b > 180) pt_swap(a, below);
    // When the table is on, a leg shorter than table_limit gets a table row at the below point
    // instead of texts.
    if (s.table_on == 1 && distance < static_cast<double>(s.table_limit))
        return bgd_table_row(p1, p2, below, 0, "table", bearing_text, distance, distance_text) == RTNORM;
    if (distance >= limit) {
        const std::string bearing = s.spread_bearing == 1 ? bgd_bearing_spread(distance, distance_text, "BD",
                                                                               degrees, minutes, seconds)
                                                          : bearing_text;
        return label_text(a, rotation, bearing + " " + distance_text);
    }
    // Shorter legs get the bearing above and the distance below; both are always tried.
    const bool above = label_text(a, rotation, bearing_text);
    return label_text(below, rotation, distance_text) && above;
}
