// Case change of UTF-8 texts through the table of case mappings.
#include "text_case.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text_case_table.h"

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;  // a byte that starts no code point
constexpr std::uint32_t kCapitalSigma = 0x03A3, kFinalSigma = 0x03C2;

// One code point read from the text at i (which moves past it), or kNone for
// a byte that starts no well-formed UTF-8 sequence (i then moves one byte).
std::uint32_t next_code_point(std::string_view text, size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    std::uint32_t cp = 0, lowest = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07u, lowest = 0x10000;
    } else {
        ++i;
        return kNone;
    }
    if (i + length > text.size()) {
        ++i;
        return kNone;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0u) != 0x80u) {
            ++i;
            return kNone;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kNone;
    }
    i += length;
    return cp;
}

struct case_table {
    const case_run_rec* runs;
    size_t run_count;
    const case_special_rec* specials;
    size_t special_count;
};
const case_table kUpper{k_case_runs_upper, k_case_runs_upper_count, k_case_special_upper,
                        k_case_special_upper_count};
const case_table kLower{k_case_runs_lower, k_case_runs_lower_count, k_case_special_lower,
                        k_case_special_lower_count};

// The code point the table maps cp to (cp itself when none).
std::uint32_t mapped(const case_table& table, std::uint32_t cp)
{
    const case_run_rec* end = table.runs + table.run_count;
    const case_run_rec* run = std::upper_bound(
        table.runs, end, cp, [](std::uint32_t c, const case_run_rec& r) { return c < r.first; });
    if (run == table.runs) return cp;
    --run;
    if (cp > run->last || (cp - run->first) % run->step != 0) return cp;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cp) + run->delta);
}

// The UTF-8 text the table maps cp to when it is more than one code point.
const char* special(const case_table& table, std::uint32_t cp)
{
    const case_special_rec* end = table.specials + table.special_count;
    const case_special_rec* found = std::lower_bound(
        table.specials, end, cp, [](const case_special_rec& s, std::uint32_t c) { return s.code_point < c; });
    return found != end && found->code_point == cp ? found->text : nullptr;
}

// A letter that has case: one that either mapping changes.
bool cased(std::uint32_t cp)
{
    return cp != kNone && (mapped(kUpper, cp) != cp || mapped(kLower, cp) != cp || special(kUpper, cp) ||
                           special(kLower, cp));
}

// Marks and signs that stand within a word without ending it: combining
// marks, modifier letters and signs, apostrophes, the full stop, colon and
// middle dot, the soft hyphen.
bool case_ignorable(std::uint32_t cp)
{
    if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0489) || (cp >= 0x02B0 && cp <= 0x02FF) ||
        (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
        (cp >= 0xFE20 && cp <= 0xFE2F))
        return true;
    switch (cp) {
        case '\'':
        case '.':
        case ':':
        case '^':
        case '`':
        case 0x00A8:
        case 0x00AD:
        case 0x00AF:
        case 0x00B4:
        case 0x00B7:
        case 0x00B8:
        case 0x2018:
        case 0x2019:
        case 0x2024:
        case 0x2027:
        case 0xFE52:
        case 0xFE55:
        case 0xFF07:
        case 0xFF0E:
        case 0xFF1A:
            return true;
        default:
            return false;
    }
}

std::string change_case(std::string_view text, const case_table& table, bool lower)
{
    // The code points first (kNone for a byte kept as it is), so that a
    // capital sigma can look at the letters before and after it.
    std::vector<std::uint32_t> points;
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        points.push_back(next_code_point(text, i));
    }
    starts.push_back(text.size());
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < points.size(); ++k) {
        const std::uint32_t cp = points[k];
        if (cp == kNone) {
            out += text[starts[k]];
            continue;
        }
        if (lower && cp == kCapitalSigma) {
            // Final when a cased letter stands before it and none after it
            // (marks within the word passed over).
            size_t before = k, after = k + 1;
            while (before > 0 && case_ignorable(points[before - 1])) --before;
            while (after < points.size() && case_ignorable(points[after])) ++after;
            const bool final =
                before > 0 && cased(points[before - 1]) && !(after < points.size() && cased(points[after]));
            if (final) {
                out += utf8_of_code_point(kFinalSigma);
                continue;
            }
        }
        if (const char* many = special(table, cp)) {
            out += many;
            continue;
        }
        out += utf8_of_code_point(mapped(table, cp));
    }
    return out;
}

}  // namespace

std::string utf8_upper(std::string_view text)
{
    return change_case(text, kUpper, false);
}

std::string utf8_of_code_point(std::uint32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string utf8_lower(std::string_view text)
{
    return change_case(text, kLower, true);
}
