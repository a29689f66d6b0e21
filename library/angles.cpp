/*
 * Works with angles in degrees on a 0-360 circle: sums, reverses and differences; conversion
 * between decimal degrees and D.MMSS bearings, their text and degree-minute-second labels; a
 * strict reading of a typed bearing into a dms_reading with its refusal or note; and a parse and
 * format pair over the shared bearing_text_current. bearing_text_parse must run before
 * bearing_text_format, which rebuilds the label from whatever fields the state then holds.
 */
#include "angles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "constants.h"
#include "numbers.h"
#include "text_fields.h"

// Reset by every bearing_text_parse and read by bearing_text_format.
bearing_text_state bearing_text_current;

double angle_deg_to_rad(double degrees)
{
    return degrees / 180.0 * ORVIK_PI;
}
double angle_rad_to_deg(double radians)
{
    return 180.0 / ORVIK_PI * radians;
}

double angle_add(double a, double b)
{
    // One turn is added or removed: 350 + 20 gives 10, and 10 + -30 gives 340.
    double sum = a + b;
    if (sum >= 360.0) sum -= 360.0;
    if (sum < 0.0) sum += 360.0;
    return sum;
}

double angle_reverse(double a)
{
    double sum = a + 180.0;
    if (sum >= 360.0) sum -= 360.0;
    return sum;
}

double angle_diff(double a, double b)
{
    if (a == b) return 0.0;
    // The smaller angle between two directions, from 0 to 180: 350 and 10 differ by 340, which
    // gives 20.
    double diff = std::fabs(a - b);
    if (diff > 180.0) diff = 360.0 - diff;
    return diff;
}

static double text_to_real(std::string_view text)
{
    return std::atof(std::string(text).c_str());
}
static int text_to_int(std::string_view text)
{
    return std::atoi(std::string(text).c_str());
}

double angle_dms_parts_to_deg(std::string_view degrees, std::string_view minutes, std::string_view seconds)
{
    // "45", "30", "15" give 45 + 0.5 + 0.0041667 = 45.5041667.
    return text_to_real(degrees) + text_to_real(minutes) / 60.0 + text_to_real(seconds) / 3600.0;
}

static std::string two_digits(int value)
{
    // 7 gives "07"; values of 10 and above and negatives are not padded.
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

// Seconds rounded to tens: 0-4 give 0, 5-14 give 10, ... 45-54 give 50; 55 and
// above give 60, which the caller carries into the minutes.
static int seconds_to_tens(int seconds)
{
    if (seconds < 5) return 0;
    // 14 gives 19 / 10 * 10 = 10, and 55 gives 60.
    return (seconds + 5) / 10 * 10;
}

void angle_to_dms_parts(double angle, int round_seconds, std::string& degrees, std::string& minutes,
                        std::string& seconds)
{
    // 360 and the four quarter angles are shown as whole degrees with "00" minutes and seconds.
    if (angle == 360.0) angle = 0.0;
    if (angle == 0.0 || angle == 90.0 || angle == 180.0 || angle == 270.0) {
        degrees = std::to_string(static_cast<int>(angle));
        minutes = "00";
        seconds = "00";
        return;
    }
    // Degrees and minutes are the whole part of the text rtos_decimal gives with ten decimals; the
    // seconds are that text with none. Carries then run upwards: 60 seconds add a minute, 60
    // minutes add a degree, and 360 degrees give 0. 45.5 gives "45", "30", "00".
    int d = text_to_int(rtos_decimal(angle, 10));
    const double minutes_real = (angle - d) * 60.0;
    int m = text_to_int(rtos_decimal(minutes_real, 10));
    int s = text_to_int(rtos_decimal(std::fabs(minutes_real - m) * 60.0, 0));
    if (round_seconds == 1) s = seconds_to_tens(s);
    if (s >= 60) {
        s = 0;
        ++m;
    }
    if (m >= 60) {
        m = 0;
        ++d;
    }
    if (d >= 360) d = 0;
    degrees = std::to_string(d);
    minutes = two_digits(m);
    seconds = two_digits(s);
}

std::string angle_deg_to_dms_text(double angle, int round_seconds)
{
    std::string d, m, s;
    angle_to_dms_parts(angle, round_seconds, d, m, s);
    // 45.5 gives "45.3000".
    return d + "." + m + s;
}

std::string angle_deg_to_dms_label(double angle, int round_seconds)
{
    std::string d, m, s;
    angle_to_dms_parts(angle, round_seconds, d, m, s);
    // %%d is the code that drawing text shows as a degree sign: 45.5 gives 45%%d30'00".
    return d + "%%d" + m + "'" + s + "\"";
}

void bearing_text_split(std::string_view text, std::string& degrees, std::string& minutes,
                        std::string& seconds)
{
    // "45.3015" gives "45", "30", "15"; without a point the minutes and seconds stay empty.
    const size_t point = text.find('.');
    degrees = std::string(text.substr(0, point));
    minutes.clear();
    seconds.clear();
    if (point == std::string_view::npos) return;
    const std::string_view after = text.substr(point + 1);
    minutes = std::string(after.substr(0, 2));
    if (after.size() > 2) seconds = std::string(after.substr(2));
}

double angle_dms_to_deg(double dms)
{
    std::string d, m, s;
    // Four decimals fix two digits of minutes and two of seconds: 45.3015 gives 45.5041667.
    bearing_text_split(rtos_decimal(dms, 4), d, m, s);
    return angle_dms_parts_to_deg(d, m, s);
}

double angle_dms_from_signed(double dms)
{
    // A negative D.MMSS is the reverse bearing: -45.3 gives 225.3, and -0.0 gives 180.
    if (!std::signbit(dms)) return dms;
    const double reverse = -dms + 180.0;
    return reverse >= 360.0 ? reverse - 360.0 : reverse;
}

namespace {

bool all_digits(std::string_view text)
{
    // An empty text passes; the caller refuses a number with no digits at all.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The whole degrees of a digit text, held at 1000 for anything longer (a
// bearing has three digits of degrees at most).
int degrees_of(std::string_view digits)
{
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Leading zeros are dropped first, so "0045" gives 45; 1000 is then refused as not below 360.
    if (digits.size() > 3) return 1000;
    return digits.empty() ? 0 : text_to_int(digits);
}

void refuse(dms_reading& r, std::string_view text, const std::string& reason)
{
    // The reading stays not taken; why repeats the text for a message.
    r.reason = reason;
    r.why = std::string(text) + " is no D.MMSS bearing: " + reason;
}

}  // namespace

dms_reading angle_dms_read(std::string_view text)
{
    dms_reading r;
    const size_t first = text.find_first_not_of(" \t");
    // A blank text gives the reading untouched.
    if (first == std::string_view::npos) return r;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const bool negative = text.front() == '-';
    std::string_view body = text;
    if (negative || text.front() == '+') body.remove_prefix(1);
    // Only a text that starts like a number is checked further; anything else comes back as no
    // number and no refusal.
    r.number = negative || text.front() == '+' || text.front() == '.' ||
               (text.front() >= '0' && text.front() <= '9');
    if (!r.number) return r;

    const size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    // "45.30.15" has a point among its decimals, and "-" or "." has no digits: both are refused.
    if (!all_digits(whole) || !all_digits(decimals) || whole.size() + decimals.size() == 0) {
        refuse(r, text, "a bearing is degrees, a point, two digits of minutes and two of seconds (45.3015)");
        return r;
    }
    std::string digits(decimals);
    // Missing digits are zeros: "45.3" reads as 30 minutes.
    if (digits.size() < 4) digits.append(4 - digits.size(), '0');
    int degrees = degrees_of(whole);
    int minutes = text_to_int(digits.substr(0, 2));
    int seconds = text_to_int(digits.substr(2, 2));
    if (minutes >= 60) {
        refuse(r, text, "its minutes (" + digits.substr(0, 2) + ") are not below 60");
        return r;
    }
    if (seconds >= 60) {
        refuse(r, text, "its seconds (" + digits.substr(2, 2) + ") are not below 60");
        return r;
    }
    // Parts of a second, rounded half up on the digits as written (no binary
    // dust decides a half).
    const bool rounded = digits.find_first_not_of('0', 4) != std::string::npos;
    // "45.59595" rounds 59 seconds up to 60, which carries to 46.0000.
    if (digits.size() > 4 && digits[4] >= '5' && ++seconds == 60) {
        seconds = 0;
        if (++minutes == 60) {
            minutes = 0;
            ++degrees;
        }
    }
    // 360.0000, or a value that rounds up to it, is north and becomes 0.
    const bool north = degrees == 360 && minutes == 0 && seconds == 0;
    if (degrees >= 360 && !north) {
        refuse(r, text, "its degrees are not below 360 (360.0000 is north)");
        return r;
    }
    if (north) degrees = 0;
    char shown[64];
    // The canonical text, and dms is read back from it, so the two agree.
    std::snprintf(shown, sizeof shown, "%s%d.%02d%02d", negative ? "-" : "", degrees, minutes, seconds);
    r.taken = true;
    r.text = shown;
    r.dms = std::strtod(shown, nullptr);
    if (rounded || north) {
        std::string how = rounded ? "a bearing is kept to the whole second" : "";
        if (north) how += std::string(how.empty() ? "" : ", and ") + "360d00'00\" is north";
        std::string read_as = r.text;
        if (negative) {
            // A negative bearing's note also names its reverse: -45.3015 gives 225.3015.
            std::snprintf(shown, sizeof shown, "%d.%02d%02d", (degrees + 180) % 360, minutes, seconds);
            read_as += std::string(", the reverse bearing ") + shown;
        }
        r.note = std::string(text) + " is read as " + read_as + ": " + how + ".";
    }
    return r;
}

// The first occurrence of c at index 1 or above; npos when none.
static size_t find_from_one(std::string_view text, char c)
{
    // Index 0 is skipped, so a sign or mark at the very start is not found.
    return text.size() < 2 ? std::string_view::npos : text.find(c, 1);
}

// The integer in the (up to) two characters before position at.
static int two_before(std::string_view text, size_t at)
{
    // "45%%d 7'" at the mark gives the integer of " 7", that is 7.
    const size_t from = at >= 2 ? at - 2 : 0;
    return text_to_int(text.substr(from, at - from));
}

void bearing_text_parse(std::string_view text)
{
    bearing_text_state& st = bearing_text_current;
    st = bearing_text_state{};
    // The degrees are the up to three characters before the first % from index 1; stage counts the
    // parts found, 1 to 4, and stops at the first one missing.
    const size_t p = find_from_one(text, '%');
    if (p == std::string_view::npos || p > 3) return;
    st.degrees = text_to_int(text.substr(0, p));
    st.stage = 1;
    const size_t q = find_from_one(text, '\'');
    if (q == std::string_view::npos) return;
    st.minutes = two_before(text, q);
    // 45%%d30'15" gives gap1 1 and gap2 1: each gap is one more than the blanks before a two-digit
    // part, as gap3 starts at 1 before counting blanks.
    st.gap1 = static_cast<int>(q) - static_cast<int>(p) - 4;
    st.stage = 2;
    const size_t r = find_from_one(text, '"');
    if (r == std::string_view::npos) return;
    st.seconds = two_before(text, r);
    st.gap2 = static_cast<int>(r) - static_cast<int>(q) - 2;
    st.stage = 3;
    st.gap3 = 1;
    for (size_t i = r + 1; i < text.size(); ++i) {
        if (text[i] == ' ') {
            ++st.gap3;
            continue;
        }
        const std::string_view rest = text.substr(i);
        // Stage 4 keeps the number after the seconds mark with its count of decimals.
        st.number = text_to_real(rest);
        st.number_decimals = str_decimals(rest);
        st.stage = 4;
        break;
    }
}

void bearing_text_format()
{
    bearing_text_state& st = bearing_text_current;
    // Before stage 2 rebuilt keeps what the last parse reset it to.
    if (st.stage < 2) return;
    std::string out = std::to_string(st.degrees) + "%%d";
    out += str_repeat(" ", st.gap1);
    out += two_digits(st.minutes) + "'";
    if (st.stage >= 3) {
        out += str_repeat(" ", st.gap2);
        out += two_digits(st.seconds) + "\"";
        out += str_repeat(" ", st.gap3);
        // The number is written again with its own decimals; a negative count is taken as none.
        if (st.stage == 4) out += rtos_decimal(st.number, st.number_decimals < 0 ? 0 : st.number_decimals);
    }
    st.rebuilt = out;
}
