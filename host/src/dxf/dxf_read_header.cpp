// The HEADER section: the file's version and code page, which decide how its
// texts are read, and every header variable, kept as the file has it and
// given to the drawing where the host keeps it.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/entities.h"
#include "db/text_encoding.h"
#include "dxf/dxf_reader.h"

namespace host::dxf {

// The header's variables are the tags of its SECTION object: "9 $NAME" and the
// variable's group. Every one is kept as the file has it; the host takes the
// values of those it knows.
void Reader::read_header(const Object& section)
{
    const std::vector<Tag>& tags = section.tags;
    // The first header decides how every text is read; the texts read since
    // stay so, and a save writes them in that code page.
    if (!code_page_chosen_) {
        choose_code_page(tags);
        code_page_chosen_ = true;
    } else {
        note(at_line(section.line) +
             "the file gives a second HEADER section; its variables are kept, and "
             "the version and code page of the first stand");
    }
    size_t i = 0;
    while (i < tags.size()) {
        if (tags[i].code != 9) {
            ++i;
            continue;
        }
        // Kept in UTF-8 as the kept groups are, and written back as they are.
        std::string variable = code_page_text(trimmed(tags[i++].value), page_);
        size_t end = i;
        while (end < tags.size() && tags[end].code != 9) ++end;
        if (i < end && variable.size() > 1 && variable[0] == '$') {
            Object value;
            value.tags.assign(tags.begin() + long(i), tags.begin() + long(end));
            kept_->header.push_back({trimmed_upper(variable), keep(value, false).groups});
            GroupReader groups(tags, i, end, page_);
            try {
                const size_t line = tags[i].line;
                result_.header.push_back({upper_text(variable.substr(1)), groups.read(), line});
            } catch (const BadNumber& bad) {
                note(std::string(bad.what()) + "; the header variable " + variable +
                     " is left at its default");
            }
        }
        i = end;
    }
    while (!section_ends_early())
        if (const Object* o = next(); !o || o->type == "ENDSEC") return;
}

// Files of AC1021 and later are UTF-8; older ones name their code page.
void Reader::choose_code_page(const std::vector<Tag>& tags)
{
    std::string version, code_page;
    size_t code_page_line = 0;
    std::map<std::string, std::vector<std::string>> given;  // of each, every value the file gives
    for (size_t i = 0; i + 1 < tags.size(); ++i) {
        if (tags[i].code != 9) continue;
        std::string name = trimmed_upper(tags[i].value);
        // Both are written back, so they are read as every value is: "^" pairs decoded.
        if (name == "$ACADVER")
            given[name].push_back(version = caret_decoded(trimmed_upper(tags[i + 1].value)));
        if (name == "$DWGCODEPAGE") {
            given[name].push_back(code_page = caret_decoded(trimmed(tags[i + 1].value)));
            code_page_line = tags[i + 1].line;
        }
    }
    // The last one stands, as for any variable given more than once; these two
    // decide how every text is read, so a save writes that one alone.
    for (const auto& [name, values] : given)
        if (values.size() > 1) {
            std::string list;
            for (const std::string& value : values) list += (list.empty() ? "" : ", ") + quoted(value);
            note("the file gives " + name + " " + std::to_string(values.size()) + " times (" + list +
                 "); it is read as the last, which a save writes once");
        }
    kept_->version = version;
    kept_->code_page = code_page;
    page_ = file_code_page(version, code_page);
    if (page_ == &as_read_code_page())
        note(at_line(code_page_line) + "the code page " + quoted(std::string_view(code_page)) +
             " is not one this host knows; texts are shown as read and written back unchanged");
    if (!page_ && !is_ascii(text_) && !texts_are_utf8(text_)) {
        // A file that should be UTF-8 but is not: its bytes are read in the
        // code page it names (ANSI_1252 when none), so that every text the
        // drawing holds is a text and reads back the same after a save.
        const CodePage* named = find_code_page(code_page);
        page_ = named ? named : &default_code_page();
        const bool by_version = file_code_page(version, "") == nullptr;
        note("the texts of this file are not all UTF-8, though its " +
             (by_version ? "version is " + version : "code page is " + quoted(std::string_view(code_page))) +
             ": they are read in the code page " + quoted(std::string_view(code_page_name(*page_))));
    }
    double_byte_ = false;
    for (int lead = 0x81; lead < 0xFF && page_ && page_ != &as_read_code_page() && !double_byte_; ++lead) {
        const char pair[2] = {char(lead), 'A'};
        double_byte_ = code_page_text(std::string_view(pair, 2), page_).back() != 'A';  // one character
    }
    if (page_ && page_ != &as_read_code_page() && texts_are_utf8(text_)) {
        // Some programs write UTF-8 whatever the code page says. Bytes of a
        // code page form UTF-8 by chance in a text or two, not in every one.
        page_ = nullptr;
        double_byte_ = false;
        kept_->texts_utf8 = true;
        note("the texts of this file are UTF-8, though its code page is " +
             quoted(std::string_view(code_page.empty() ? "ANSI_1252" : code_page)) +
             ": they are read as UTF-8 and written back so");
    }
}

// True when the text holds a line that is not ASCII and every such line is
// well-formed UTF-8.
bool texts_are_utf8(std::string_view text)
{
    bool any = false;
    size_t at = 0;
    while (at < text.size()) {
        // Most lines are ASCII: find the next byte that is not, eight at a time.
        while (at + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            if (word & 0x8080808080808080ull) break;
            at += 8;
        }
        while (at < text.size() && (unsigned char)text[at] < 0x80) ++at;
        if (at >= text.size()) break;
        size_t begin = text.rfind('\n', at);
        begin = begin == std::string_view::npos ? 0 : begin + 1;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        for (size_t i = 0; i < line.size();) {
            const size_t length = utf8_sequence(line, i);
            if (length == 0) return false;
            i += length;
        }
        any = true;
        at = end;
    }
    return any;
}

}  // namespace host::dxf
