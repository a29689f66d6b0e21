/*
 * Folds and compares names one byte at a time through the C character functions. Each byte is cast
 * to unsigned char first, so a byte above 127 never reaches toupper or tolower as a negative
 * value.
 */
#include "db/names.h"

#include <cctype>

namespace host {

namespace {

char upper_char(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

char lower_char(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::string upper_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = upper_char(c);
    return out;
}

std::string lower_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = lower_char(c);
    return out;
}

bool same_text(std::string_view a, std::string_view b)
{
    // Folding keeps every byte in place, so texts of different lengths can never match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper_char(a[i]) != upper_char(b[i])) return false;
    return true;
}

std::string_view trimmed_view(std::string_view text, std::string_view around)
{
    const size_t begin = text.find_first_not_of(around);
    // Empty text, or text made only of trimmed characters, gives an empty view; the result points
    // into text and lives only as long as it does.
    if (begin == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(around);
    return text.substr(begin, end - begin + 1);
}

}  // namespace host
