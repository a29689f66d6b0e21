// The HEADER and CLASSES sections: the version and code page first, then the
// file's variables in its order (as the file has them unless the drawing
// holds another value), the drawing's others, and $HANDSEED, whose value is
// put in its place once every handle is given out.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/text_encoding.h"
#include "dxf/dxf_writer.h"

namespace host::dxf {

// The header: the version and code page first, then the file's variables in
// its order with the values of those the drawing keeps, then the drawing's
// others; $HANDSEED names the next free handle, which is known once the rest
// is written: its place is kept, with room for the most handles that can be
// given out until then.
void Writer::write_header(const std::vector<DxfHeaderVariable>& header)
{
    tag(999, "cadhost");
    tag(0, "SECTION");
    tag(2, "HEADER");
    auto variable = [&](const std::string& name) { tag(9, "$" + name); };
    variable("ACADVER");
    tag(1, version_);
    variable("DWGCODEPAGE");
    // The file's own name, as it spells it, for a code page known or not.
    tag(3, kept_ && !kept_->code_page.empty() ? kept_->code_page
           : page_                            ? std::string(code_page_name(*page_))
                                              : "ANSI_1252");
    std::map<std::string, const DxfHeaderVariable*> own;
    for (const DxfHeaderVariable& v : header) own.emplace("$" + upper_text(v.name), &v);
    std::set<std::string> written = {"$ACADVER", "$DWGCODEPAGE"};
    auto write_own = [&](const std::string& name) {
        if (name == "$HANDSEED") {
            variable("HANDSEED");
            code_line(5);
            handseed_at_ = out_.position();
            handseed_digits_ = hex(next_handle_ + handles_yet_to_give()).size();
            out_ += std::string(handseed_digits_, '0');
            out_ += '\n';
            return;
        }
        if (name == "$INSBASE" && !own.count(name)) {
            variable("INSBASE");
            point(10, {});
            return;
        }
        Entity value;
        value.groups = {own.at(name)->value};
        if (!finite_values(value)) {  // left at what the reader takes for none
            ++not_finite_left_out_["header variable " + name];
            return;
        }
        variable(name.substr(1));
        group(own.at(name)->value);
    };
    // A variable of the drawing's not changed since the file was opened.
    auto unchanged = [&](const std::string& name) {
        auto opened = kept_->header_opened.find(name);
        return own.count(name) && opened != kept_->header_opened.end() &&
               opened->second == own.at(name)->value;
    };
    std::set<std::string> given;
    if (kept_)
        for (const KeptVariable& v : kept_->header) {
            // The version and code page stand once, first: the texts are read by them.
            if (v.name == "$ACADVER" || v.name == "$DWGCODEPAGE") continue;
            if (!given.insert(v.name).second) {
                // A variable the file gives more than once keeps every one, in
                // order, unless the drawing has given it another value since.
                if (v.name != "$HANDSEED" && (!own.count(v.name) || unchanged(v.name))) {
                    kept_tag(9, v.name);
                    kept_lines(v.groups);
                }
                continue;
            }
            written.insert(v.name);
            if (unchanged(v.name)) {
                // Not changed since the file was opened: as the file has it.
                kept_tag(9, v.name);
                kept_lines(v.groups);
            } else if (own.count(v.name) || v.name == "$HANDSEED") {
                write_own(v.name);
            } else {
                kept_tag(9, v.name);
                kept_lines(v.groups);
            }
        }
    for (const char* name : {"$INSBASE", "$HANDSEED"})
        if (written.insert(name).second) write_own(name);
    for (const DxfHeaderVariable& v : header) {
        std::string name = "$" + upper_text(v.name);
        if (written.insert(name).second) write_own(name);
    }
    tag(0, "ENDSEC");
    // A file that had no CLASSES section gets none: no version needs one.
    if (kept_ && !kept_->classes_section) return;
    tag(0, "SECTION");
    tag(2, "CLASSES");
    if (kept_)
        for (const KeptObject& object : kept_->classes) write_kept(object, "");
    tag(0, "ENDSEC");
}

// Handles are given out after assign_handles only to what has none of its own:
// the format's records the drawing lacks and objects the file kept without one.
size_t Writer::handles_yet_to_give() const
{
    size_t count = 16;
    for (const auto& [table, records] : extra_records_) count += records.size();
    if (!kept_) return count;
    count += kept_->classes.size() + kept_->objects.size();
    for (const auto& [table, records] : kept_->records) count += records.size();
    for (const KeptLayoutBlock& layout : kept_->layout_blocks) count += 2 + layout.entities.size();
    count += 2 * sheets_.size();  // the blocks of layouts the file gave none
    for (const auto& [container, lists] : kept_->entities)
        for (const auto& [after, objects] : lists) count += objects.size();
    for (const auto& [insert, objects] : kept_->attributes) count += objects.size();
    for (const KeptSection& section : kept_->sections) count += section.objects.size();
    return count;
}

// $HANDSEED: the next free handle, as wide as the room kept for it.
void Writer::write_handseed()
{
    std::string seed = hex(next_handle_);
    if (seed.size() < handseed_digits_) seed.insert(0, handseed_digits_ - seed.size(), '0');
    out_.patch(handseed_at_, seed.substr(0, handseed_digits_));
}

}  // namespace host::dxf
