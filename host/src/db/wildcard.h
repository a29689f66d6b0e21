// The host's wildcard patterns, as selection filters, table lookups and the
// Layer command take them, all without regard to case:
//   "*" any run of characters (none too), "?" any one character, "#" a digit,
//   "@" a letter, "." any character that is neither, "[...]" one of the
//   characters listed (ranges "a-z"; a "]" first stands for itself), "[~...]"
//   one not listed, "`" takes the next character as it stands ("`*", "`,");
//   "," separates alternatives, and "~" at the start of an alternative matches
//   every text that the rest of it does not.
// An unclosed "[" stands for itself.
#pragma once

#include <string_view>
#include <vector>

namespace host {

// Whether the text matches the pattern (one of its alternatives). The time taken
// grows with the text's length times the pattern's, whatever the pattern.
bool wildcard_match(std::string_view text, std::string_view pattern);

// The alternatives of a pattern, as written (a "~" at the start kept): split at
// the commas outside "[...]" and not escaped with "`".
std::vector<std::string_view> wildcard_alternatives(std::string_view pattern);

}  // namespace host
