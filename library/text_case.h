// Upper and lower case of UTF-8 texts, every letter of every script that has
// case, by the library's own table of the Unicode case mappings (no locale is
// asked, so the result is the same on every machine). A letter whose upper
// case is more than one letter takes them all: "straße" becomes "STRASSE"; a
// capital sigma ending a word becomes the final small sigma. Bytes that are no
// UTF-8 are kept as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string utf8_upper(std::string_view text);
// One code point (up to U+10FFFF) as UTF-8.
std::string utf8_of_code_point(std::uint32_t code_point);
std::string utf8_lower(std::string_view text);
