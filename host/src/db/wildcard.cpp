// Patterns are read in place, one element at a time, so that matching a filter
// against millions of entities allocates nothing. Every element but "*" takes
// exactly one character; that lets a "*" that fails be retried from the most
// recent "*" alone, one character further on (the earlier stars can only
// absorb what the later one would), which bounds the work by the text's length
// times the pattern's instead of trying every split at every star.
#include "db/wildcard.h"

#include <cctype>

#include "db/names.h"

namespace host {

namespace {

constexpr size_t kNone = std::string_view::npos;

unsigned char fold(char c)
{
    return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

// Where the class that opens at pattern[at] ("[") ends: the position after its
// "]"; kNone when it is not closed.
size_t class_end(std::string_view pattern, size_t at)
{
    size_t i = at + 1;
    if (i < pattern.size() && pattern[i] == '~') ++i;
    for (bool first = true; i < pattern.size(); first = false) {
        if (pattern[i] == ']' && !first) return i + 1;
        if (pattern[i] == '`' && i + 1 < pattern.size()) ++i;
        ++i;
    }
    return kNone;
}

// Whether c is one of the class pattern[at, end) ("[...]" with its brackets).
bool class_has(std::string_view pattern, size_t at, size_t end, char c)
{
    size_t i = at + 1;
    const bool negate = pattern[i] == '~';
    if (negate) ++i;
    const size_t close = end - 1;
    bool found = false;
    while (i < close) {
        char lo = pattern[i];
        if (lo == '`' && i + 1 < close) lo = pattern[++i];
        ++i;
        char hi = lo;
        if (i + 1 < close && pattern[i] == '-') {
            hi = pattern[i + 1];
            i += 2;
        }
        if (fold(c) >= fold(lo) && fold(c) <= fold(hi)) found = true;
    }
    return found != negate;
}

// Where the element that starts at pattern[at] ends.
size_t element_end(std::string_view pattern, size_t at)
{
    if (pattern[at] == '`') return at + 1 < pattern.size() ? at + 2 : at + 1;
    if (pattern[at] == '[') {
        const size_t end = class_end(pattern, at);
        if (end != kNone) return end;
    }
    return at + 1;
}

// Whether the one-character element pattern[at, end) takes c.
bool element_takes(std::string_view pattern, size_t at, size_t end, char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    switch (pattern[at]) {
        case '?':
            return true;
        case '#':
            return std::isdigit(u);
        case '@':
            return std::isalpha(u);
        case '.':
            return !std::isalnum(u);
        case '[':
            if (end - at > 1) return class_has(pattern, at, end, c);
            return c == '[';
        case '`':
            return fold(pattern[end - 1]) == fold(c);
        default:
            return fold(pattern[at]) == fold(c);
    }
}

// One alternative without its "~": the text whole against the elements.
bool alternative_matches(std::string_view text, std::string_view pattern)
{
    size_t t = 0, p = 0;
    size_t star = kNone;   // the element after the last "*" met
    size_t star_text = 0;  // where the text stood when that "*" took nothing more
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = ++p;
            star_text = t;
            continue;
        }
        if (p < pattern.size()) {
            const size_t end = element_end(pattern, p);
            if (element_takes(pattern, p, end, text[t])) {
                p = end;
                ++t;
                continue;
            }
        }
        if (star == kNone) return false;
        p = star;  // the last "*" takes one more character
        t = ++star_text;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Where the alternative that starts at pattern[at] ends (at a "," or the end).
size_t alternative_end(std::string_view pattern, size_t at)
{
    while (at < pattern.size() && pattern[at] != ',') at = element_end(pattern, at);
    return at;
}

}  // namespace

bool wildcard_match(std::string_view text, std::string_view pattern)
{
    // A plain name, as most filters give a layer or type: compared as it stands.
    if (pattern.find_first_of("*?#@.~[`,") == kNone) return same_text(text, pattern);
    for (size_t at = 0;;) {
        const size_t end = alternative_end(pattern, at);
        std::string_view alternative = pattern.substr(at, end - at);
        const bool negated = !alternative.empty() && alternative[0] == '~';
        if (negated) alternative.remove_prefix(1);
        if (alternative_matches(text, alternative) != negated) return true;
        if (end == pattern.size()) return false;
        at = end + 1;
    }
}

std::vector<std::string_view> wildcard_alternatives(std::string_view pattern)
{
    std::vector<std::string_view> out;
    for (size_t at = 0;;) {
        const size_t end = alternative_end(pattern, at);
        out.push_back(pattern.substr(at, end - at));
        if (end == pattern.size()) return out;
        at = end + 1;
    }
}

}  // namespace host
