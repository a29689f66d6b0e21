// The layouts of a file whose structure a save keeps (keeps_file_structure):
// each layout's block record, its block and its LAYOUT object as the file had
// them, and what AC1015 needs that the file lacked, added: a layout block
// record's block, and for a file older than AC1015 (R13 or R14, which had no
// layouts, or one naming no version) or one without objects (of its tables
// alone) a LAYOUT for each layout block record that has none, the record's
// link to it (340), the layouts' dictionary and its entry in the root
// dictionary, and the root dictionary itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dxf/dxf_tags.h"
#include "dxf/dxf_writer.h"

namespace host::dxf {

namespace {

// The lines with the added ones after the first group of the code (at the
// end when there is none).
std::string added_after(const std::string& lines, const std::string& code, const std::string& added)
{
    size_t at = lines.size();
    for_each_kept_group(lines, [&](const KeptLine& line) {
        if (line.code != code) return true;
        at = line.end;
        return false;
    });
    return lines.substr(0, at) + added + lines.substr(at);
}

// The lines with the added ones after the object's own groups, before its extended data.
std::string added_before_xdata(const std::string& lines, const std::string& added)
{
    size_t at = lines.size();
    for_each_kept_group(lines, [&](const KeptLine& line) {
        if (line.code != "1001") return true;
        at = line.begin;
        return false;
    });
    return lines.substr(0, at) + added + lines.substr(at);
}

// The group of the code that follows the group (code, value), as a
// dictionary gives an entry's object after its name; nullopt when none.
std::optional<KeptLine> group_after(const std::string& lines, const std::string& code,
                                    const std::string& value, const std::string& wanted)
{
    bool next = false;
    std::optional<KeptLine> found;
    for_each_kept_group(lines, [&](const KeptLine& line) {
        if (next && line.code == wanted) {
            found = line;
            return false;
        }
        next = line.code == code && trimmed(line.value) == value;
        return true;
    });
    return found;
}

std::string value_after(const KeptObject& object, const std::string& code, const std::string& value,
                        const std::string& wanted)
{
    const std::optional<KeptLine> found = group_after(object.groups, code, value, wanted);
    return found ? std::string(found->value) : "";
}

// The lines with the value of that group replaced.
std::string with_value_after(const std::string& lines, const std::string& code, const std::string& value,
                             const std::string& wanted, const std::string& replacement)
{
    const std::optional<KeptLine> found = group_after(lines, code, value, wanted);
    if (!found) return lines;
    return lines.substr(0, found->begin) + wanted + "\n" + replacement + "\n" + lines.substr(found->end);
}

std::string layout_value(const KeptObject& object, const std::string& code)
{
    return kept_layout_value(object, std::stoi(code));
}

// The names of layout blocks: model space's, and a paper space's ("*Paper_Space",
// "*Paper_Space28"); another name of theirs ("*MODEL_SPACEX") is no layout's.
bool is_model_space(const std::string& name)
{
    return upper_text(name) == "*MODEL_SPACE";
}
bool is_paper_space(const std::string& name)
{
    const std::string spelt = upper_text(name);
    return spelt.rfind("*PAPER_SPACE", 0) == 0 &&
           std::all_of(spelt.begin() + 12, spelt.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_root(const std::vector<KeptObject>& objects)
{
    return !objects.empty() && objects.front().type == "DICTIONARY";
}

}  // namespace

void Writer::plan_sheets()
{
    // The records of the layouts, the file's and those made anew from their blocks.
    std::set<const KeptLayoutBlock*> taken;
    auto block_of = [&](std::uint64_t record, const std::string& name) -> const KeptLayoutBlock* {
        for (int pass = 0; pass < 2; ++pass)
            for (const KeptLayoutBlock& layout : kept_->layout_blocks) {
                const bool match = pass == 0 ? parse_handle(kept_value(layout.begin, 330)) == record
                                             : upper_text(kept_value(layout.begin, 2)) == upper_text(name);
                if (match && taken.insert(&layout).second) return &layout;
            }
        return nullptr;
    };
    if (const std::vector<KeptObject>* records = kept_records("BLOCK_RECORD"))
        for (const KeptObject& record : *records) {
            const std::string name = kept_value(record, 2);
            if (record.legacy || !(is_model_space(name) || is_paper_space(name))) continue;
            Sheet sheet;
            sheet.name = name;
            // One without a handle gets its handle now, for its block and layout to name.
            sheet.record = record.handle ? record.handle : next_handle_++;
            sheet.handle_given = !record.handle;
            sheet.given = &record;
            sheet.kept_record = true;
            sheet.link_added = kept_value(record, 340).empty();  // where its layout is added
            sheet.link = parse_handle(kept_value(record, 340));
            sheet.block = block_of(sheet.record, name);
            sheets_.push_back(sheet);
        }
    for (const KeptLayoutBlock* layout : layout_blocks_without_record(*kept_)) {
        Sheet sheet;
        sheet.name = kept_value(layout->begin, 2);
        sheet.record = parse_handle(kept_value(layout->begin, 330));
        sheet.block = layout;
        taken.insert(layout);
        sheets_.push_back(sheet);
    }
    // A layout whose record the file lost has it made anew, with the handle
    // the layout names: model space's for "Model", else a paper space's.
    auto has_sheet = [&](const std::string& name) {
        return std::any_of(sheets_.begin(), sheets_.end(),
                           [&](const Sheet& sheet) { return upper_text(sheet.name) == upper_text(name); });
    };
    auto paper_name = [&]() {
        std::string name = "*Paper_Space";
        for (int n = 0; has_sheet(name); ++n) name = "*Paper_Space" + std::to_string(n);
        return name;
    };
    for (const KeptLayoutLink& layout : layouts_without_record(*kept_)) {
        Sheet sheet;
        sheet.name =
            upper_text(layout.name) == "MODEL" && !has_sheet("*Model_Space") ? "*Model_Space" : paper_name();
        sheet.record = layout.record;
        sheet.block = block_of(layout.record, sheet.name);
        sheets_.push_back(sheet);
    }
    // A file of AC1015 or later that has its objects but no layouts is written
    // as it was; one of an older version, or without objects, gets them, and
    // model space and a paper space where it has none (a file of objects alone).
    const bool add = kept_->version < "AC1015" || !is_root(kept_->objects);
    for (const char* name : {"*Model_Space", "*Paper_Space"})
        if ((add || name[1] == 'M') && !std::any_of(sheets_.begin(), sheets_.end(), [&](const Sheet& sheet) {
                return name[1] == 'P' ? is_paper_space(sheet.name) : is_model_space(sheet.name);
            })) {
            Sheet sheet;
            sheet.name = name;
            sheet.record = next_handle_++;
            sheets_.push_back(sheet);
        }
    // Each has its LAYOUT, the file's or one added; an added one takes the
    // handle its record names where no object has it, and a name no layout has.
    std::set<std::uint64_t> objects;
    std::set<std::string> names;
    int tabs = 0;
    for (const KeptObject& object : kept_->objects) {
        if (object.handle) objects.insert(object.handle);
        if (object.type != "LAYOUT") continue;
        names.insert(upper_text(layout_value(object, "1")));
        for (Sheet& sheet : sheets_)
            if (parse_handle(layout_value(object, "330")) == sheet.record)
                sheet.title = layout_value(object, "1");
        tabs = std::max(tabs, std::atoi(layout_value(object, "71").c_str()));
    }
    int number = 0;
    for (Sheet& sheet : sheets_) {
        sheet.paper = is_paper_space(sheet.name);
        sheet.layout = layout_naming(hex(sheet.record));
        if (sheet.layout != "0" || !add || !(sheet.paper || is_model_space(sheet.name))) continue;
        const bool free_link = sheet.link && !objects.count(sheet.link);
        sheet.layout = free_link ? hex(sheet.link) : new_handle();
        if (free_link) next_handle_ = std::max<unsigned long>(next_handle_, (unsigned long)sheet.link + 1);
        sheet.layout_name = sheet.paper ? "" : "Model";
        while (sheet.layout_name.empty() || names.count(upper_text(sheet.layout_name)))
            sheet.layout_name = "Layout" + std::to_string(++number);
        names.insert(upper_text(sheet.layout_name));
        sheet.title = sheet.layout_name;
        sheet.tab = sheet.paper ? ++tabs : 0;
        layouts_added_ = true;
    }
    // The root dictionary, and the layouts' dictionary the root names.
    if (!is_root(kept_->objects)) {
        root_added_ = true;
        root_ = new_handle();
        groups_dictionary_ = new_handle();
        layouts_dictionary_ = new_handle();
        return;
    }
    // A root the file gave without a handle gets its own now, which the
    // layouts' dictionary names as its owner.
    root_ = kept_->objects.front().handle ? hex(kept_->objects.front().handle) : new_handle();
    const std::string named = trimmed_upper(value_after(kept_->objects.front(), "3", "ACAD_LAYOUT", "350"));
    if (!layouts_added_) return;
    // An entry that names no handle is given the dictionary made anew.
    root_entry_mended_ = !named.empty() && parse_handle(named) == 0;
    layouts_dictionary_ = named.empty() || root_entry_mended_ ? new_handle() : named;
    root_entry_added_ = named.empty();
    layouts_dictionary_added_ = !objects.count(parse_handle(layouts_dictionary_));
}

void Writer::write_sheet_records(const std::function<void(const Sheet&)>& made_record)
{
    if (const std::vector<KeptObject>* records = kept_records("BLOCK_RECORD"))
        for (const KeptObject& record : *records) {
            if (record.legacy) continue;
            const Sheet* sheet = nullptr;
            for (const Sheet& candidate : sheets_)
                if (candidate.given == &record) sheet = &candidate;
            const std::uint64_t handle = sheet && sheet->handle_given ? sheet->record : 0;
            if (!sheet || !sheet->link_added || sheet->layout_name.empty()) {
                write_kept(record, h_.table["BLOCK_RECORD"], true, handle);
                continue;
            }
            // Linked to the layout AC1015 needs, after its name as that version has it.
            KeptObject linked = record;
            linked.groups = added_after(record.groups, "2", "340\n" + sheet->layout + "\n");
            write_kept(linked, h_.table["BLOCK_RECORD"], true, handle);
        }
    // A layout's record the file lost, made anew from its block with the handle that the
    // block (and its entities, and its layout) name.
    for (const Sheet& sheet : sheets_)
        if (!sheet.kept_record) made_record(sheet);
}

size_t Writer::sheet_records() const
{
    size_t count = 0;
    if (const std::vector<KeptObject>* records = kept_records("BLOCK_RECORD"))
        for (const KeptObject& record : *records) count += !record.legacy;
    for (const Sheet& sheet : sheets_) count += !sheet.kept_record;
    return count;
}

void Writer::write_sheet_blocks()
{
    for (const KeptLayoutBlock& layout : kept_->layout_blocks) {
        write_kept(layout.begin, "");
        for (const KeptObject& entity : layout.entities) write_kept(entity, "");
        write_kept(layout.end, "");
    }
    // The block of a layout whose record the file gave without one.
    for (const Sheet& sheet : sheets_) {
        if (sheet.block) continue;
        const std::string record = hex(sheet.record);
        block_begin(new_handle(), record, sheet.name, nullptr, sheet.paper);
        block_end(new_handle(), record, sheet.paper);
    }
}

void Writer::write_kept_objects()
{
    if (root_added_) {
        dictionary(root_, "0", {{"ACAD_GROUP", groups_dictionary_}, {"ACAD_LAYOUT", layouts_dictionary_}});
        dictionary(groups_dictionary_, root_, {});
    }
    // The layouts added, each under its name in the layouts' dictionary; one
    // made anew names every layout.
    std::string entries;
    std::vector<std::pair<std::string, std::string>> named;
    for (const Sheet& sheet : sheets_) {
        if (!sheet.layout_name.empty())
            entries += "3\n" + sheet.layout_name + "\n350\n" + sheet.layout + "\n";
        if (!sheet.title.empty()) named.emplace_back(sheet.title, sheet.layout);
    }
    const std::uint64_t layouts = parse_handle(layouts_dictionary_);
    for (const KeptObject& object : kept_->objects) {
        if (&object == &kept_->objects.front() && !root_added_ && (root_entry_added_ || root_entry_mended_)) {
            KeptObject root = object;
            root.groups =
                root_entry_added_
                    ? added_before_xdata(object.groups, "3\nACAD_LAYOUT\n350\n" + layouts_dictionary_ + "\n")
                    : with_value_after(object.groups, "3", "ACAD_LAYOUT", "350", layouts_dictionary_);
            write_kept(root, "", true, parse_handle(root_));
        } else if (object.handle && object.handle == layouts && !entries.empty()) {
            KeptObject dictionary = object;
            dictionary.groups = added_before_xdata(object.groups, entries);
            write_kept(dictionary, "");
        } else {
            const bool root = &object == &kept_->objects.front() && !root_added_;
            write_kept(object, "", true, root ? parse_handle(root_) : 0);
        }
    }
    if (root_added_ || layouts_dictionary_added_) dictionary(layouts_dictionary_, root_, named);
    for (const Sheet& sheet : sheets_)
        if (!sheet.layout_name.empty())
            layout_object(sheet.layout, sheet.layout_name, sheet.tab, hex(sheet.record), layouts_dictionary_);
}

void Writer::dictionary(const std::string& handle, const std::string& owner,
                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    tag(0, "DICTIONARY");
    tag(5, handle);
    tag(330, owner);
    tag(100, "AcDbDictionary");
    tag(281, 1L);
    for (const auto& [name, object] : entries) {
        tag(3, name);
        tag(350, object);
    }
}

}  // namespace host::dxf
