// The HEADER section: the file's version and code page, which decide how its
// texts are read, and every header variable, kept as the file has it and
// given to the drawing where the host keeps it.
#include <algorithm>
#include <charconv>
#include <cstdint>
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
    choose_code_page(tags);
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
                result_.header.push_back({upper(variable.substr(1)), groups.read(), line});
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
    for (size_t i = 0; i + 1 < tags.size(); ++i) {
        if (tags[i].code != 9) continue;
        std::string name = trimmed_upper(tags[i].value);
        // Both are written back, so they are read as every value is: "^" pairs decoded.
        if (name == "$ACADVER") version = caret_decoded(trimmed_upper(tags[i + 1].value));
        if (name == "$DWGCODEPAGE") {
            code_page = caret_decoded(trimmed(tags[i + 1].value));
            code_page_line = tags[i + 1].line;
        }
    }
    kept_->version = version;
    kept_->code_page = code_page;
    page_ = file_code_page(version, code_page);
    if (page_ == &as_read_code_page())
        note(at_line(code_page_line) + "the code page " + quoted(std::string_view(code_page)) +
             " is not one this host knows; texts are shown as read and written back unchanged");
}

}  // namespace host::dxf
