// The host's writing of numbers in decimals and in scientific form.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "ads.h"
#include "db/host_numbers.h"
#include "db/sysvars.h"

namespace host {

namespace {

// The text of a value rounded to n units of the last decimal place.
std::string decimal_units_text(bool negative, unsigned long long n, int prec)
{
    char digits[24];
    const size_t count = size_t(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    const std::string_view all(digits, count);
    const size_t places = static_cast<size_t>(prec);
    std::string text;
    if (negative && n != 0) text += '-';
    if (count > places)
        text.append(all.substr(0, count - places));
    else
        text += '0';
    if (prec > 0) {
        text += '.';
        if (count < places) text.append(places - count, '0');
        text.append(count > places ? all.substr(count - places) : all);
    }
    return text;
}

// Most values lie clearly off the halfway mark between two results once
// scaled to the last decimal place. The shortest text then rounds as the
// scaled value does: the two differ by far less than the margin left, at the
// scaled values below 2^32 taken here. Only values near the mark need the
// shortest text itself.
bool decimal_text_quickly(double value, int prec, std::string& text)
{
    static constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    constexpr double kLargest = 4294967296.0;
    constexpr double kMargin = 1e-4;
    if (prec >= int(std::size(kScales))) return false;
    const double scaled = std::fabs(value) * kScales[prec];
    if (!(scaled < kLargest)) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < kMargin) return false;
    const auto units = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
    text = decimal_units_text(value < 0, units, prec);
    return true;
}

}  // namespace

// Rounding works on the shortest decimal text of the value, so 2.675 shows as
// "2.68", as a user who typed 2.675 expects, although its binary value lies a
// little below.
std::string decimal_text(double value, int prec)
{
    prec = std::clamp(prec, 0, 16);
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf";
    if (std::string text; decimal_text_quickly(value, prec, text)) return text;
    return decimal_text_from_shortest(value, prec);
}

std::string decimal_text_from_shortest(double value, int prec)
{
    prec = std::clamp(prec, 0, 16);
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string_view digits(buf, ec == std::errc() ? size_t(end - buf) : 0);
    const size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    const bool round_up = fraction.size() > static_cast<size_t>(prec) && fraction[prec] >= '5';

    // All digits, the point left out, after a spare place for a carry out of the
    // first digit.
    char number[1 + sizeof buf + 16];
    size_t size = 0;
    number[size++] = '0';
    for (char c : whole) number[size++] = c;
    for (int i = 0; i < prec; ++i)
        number[size++] = static_cast<size_t>(i) < fraction.size() ? fraction[i] : '0';
    size_t first = 1;
    if (round_up) {
        size_t i = size;
        while (i > 1 && number[i - 1] == '9') number[--i] = '0';
        if (i > 1) {
            ++number[i - 1];
        } else {
            number[0] = '1';
            first = 0;
        }
    }
    const std::string_view all(number + first, size - first);
    const bool zero = all.find_first_not_of('0') == std::string_view::npos;
    std::string text;
    text.reserve(all.size() + 2);
    if (value < 0 && !zero) text += '-';
    text.append(all.substr(0, all.size() - prec));
    if (prec > 0) {
        text += '.';
        text.append(all.substr(all.size() - prec));
    }
    return text;
}

std::string scientific_text(double value, int prec)
{
    if (value == 0) return decimal_text(0, prec) + "E+00";
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    std::string mantissa = decimal_text(value / std::pow(10.0, exponent), prec);
    // Rounding may carry the mantissa to 10.
    if (std::fabs(std::stod(mantissa)) >= 10.0) {
        ++exponent;
        mantissa = decimal_text(value / std::pow(10.0, exponent), prec);
    }
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + exp_text;
}

}  // namespace host
