// Names and typed answers as the host compares them. Drawing names (layers,
// types, applications, blocks, system variables) are the same whatever their
// case; an answer typed at a prompt or a script line keeps no blanks around it.
// Letters are folded byte by byte, as the C locale does: a UTF-8 letter beyond
// ASCII keeps its case, as the drawing's own tables treat it.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string upper_text(std::string_view text);
std::string lower_text(std::string_view text);

// Whether two names are the same without regard to case.
bool same_text(std::string_view a, std::string_view b);

// What is trimmed: blanks around a typed answer, or any white space (line ends
// too) around a line read from a file.
inline constexpr std::string_view kBlanks = " \t";
inline constexpr std::string_view kWhiteSpace = " \t\r\n";

// The text without the given characters at either end.
std::string_view trimmed_view(std::string_view text, std::string_view around = kBlanks);
inline std::string trimmed(std::string_view text, std::string_view around = kBlanks)
{
    return std::string(trimmed_view(text, around));
}

}  // namespace host
