// The TABLES section: each table's head as the file had it, the drawing's
// records with the groups the file gave them beyond what the host models, the
// records the file kept as they were, and the format's own records (the active
// viewport, the standard dimension style, the layouts' block records) where
// the file gave none.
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

void Writer::record_body(const dxf::Layout& layout, long id)
{
    const std::vector<KeptRecordGroups>* extra = nullptr;
    if (kept_ && id)
        if (auto found = kept_->record_groups.find(id); found != kept_->record_groups.end())
            extra = &found->second;
    if (!extra || extra->empty()) {
        body(layout);
        return;
    }
    // Each kept run goes after the group it followed in the file; a record has few.
    std::vector<bool> done(extra->size(), false);
    std::map<int, size_t> seen;
    auto runs_after = [&](int code, size_t count) {
        for (size_t i = 0; i < extra->size(); ++i)
            if (!done[i] && (*extra)[i].after_code == code && (*extra)[i].after_count == count) {
                kept_lines((*extra)[i].lines);
                done[i] = true;
            }
    };
    const int last = int(layout.subclasses.size()) - 1;
    for (int s = 0; s <= last; ++s) {
        tag(100, layout.subclasses[size_t(s)]);
        if (s == last) runs_after(0, 0);
        for (const auto& placed : layout.groups) {
            if (placed.subclass != s) continue;
            placed_group(layout, placed);
            runs_after(placed.group.code, ++seen[placed.group.code]);
        }
    }
    for (size_t i = 0; i < extra->size(); ++i)  // the group they followed is no longer there
        if (!done[i]) kept_lines((*extra)[i].lines);
}

void Writer::table_head(const std::string& name, size_t count)
{
    tag(0, "TABLE");
    kept_tag(2, name);  // a table of another program has the name its file gave it
    tag(5, h_.table[name]);
    const KeptTableHead* head = nullptr;
    if (kept_)
        if (auto found = kept_->table_heads.find(name); found != kept_->table_heads.end())
            head = &found->second;
    if (head) kept_lines(head->braces);  // its extension dictionary
    tag(330, "0");
    tag(100, "AcDbSymbolTable");
    tag(70, long(count));
    if (head && !head->tail.empty()) {
        kept_lines(head->tail);
    } else if (name == "DIMSTYLE") {
        tag(100, "AcDbDimStyleTable");
        tag(71, 0L);
    }
}

void Writer::write_record(const Entity& entry, const std::string& table)
{
    if (!finite_values(entry)) {
        // A record stays (entities name it); the groups no file can hold are
        // left out, and the reader gives them their defaults.
        Entity finite = entry;
        auto bad = [&](const Group& g) {
            Entity one;
            one.type = entry.type;
            one.groups = {g};
            return !finite_values(one);
        };
        std::erase_if(finite.groups, bad);
        for (XDataApp& app : finite.xdata) std::erase_if(app.items, bad);
        ++not_finite_left_out_[table + " record's value"];
        write_record(finite, table);
        return;
    }
    dxf::Layout layout = dxf::record_layout(entry, table);
    tag(0, layout.dxf_type);
    auto handle = h_.of.find(entry.id);
    tag(5, entry.id && handle != h_.of.end() ? handle->second : new_handle());
    if (kept_)
        if (auto reactors = kept_->reactors.find(entry.id); reactors != kept_->reactors.end())
            kept_lines(reactors->second);
    tag(330, h_.table[table]);
    record_body(layout, entry.id);
    xdata(entry.xdata);
}

void Writer::write_vport()
{
    tag(0, "VPORT");
    tag(5, h_.vport);
    tag(330, h_.table["VPORT"]);
    tag(100, "AcDbSymbolTableRecord");
    tag(100, "AcDbViewportTableRecord");
    tag(2, "*Active");
    tag(70, 0L);
    point(10, {0, 0, 0}, true);
    point(11, {1, 1, 0}, true);
    point(12, {0, 0, 0}, true);
    point(13, {0, 0, 0}, true);
    point(14, {10, 10, 0}, true);
    point(15, {10, 10, 0}, true);
    point(16, {0, 0, 1});
    point(17, {0, 0, 0});
    real(40, 100.0);
    real(41, 1.5);
    real(42, 50.0);
    real(43, 0.0);
    real(44, 0.0);
    real(50, 0.0);
    real(51, 0.0);
    tag(71, 0L);
    tag(72, 100L);
    tag(73, 1L);
    tag(74, 3L);
    tag(75, 0L);
    tag(76, 0L);
    tag(77, 0L);
    tag(78, 0L);
}

void Writer::write_tables()
{
    tag(0, "SECTION");
    tag(2, "TABLES");
    // The kept records the file's version can hold: a table's count is theirs,
    // and those it cannot hold are said to be left out (once).
    if (kept_)
        for (const auto& [table, list] : kept_->records)
            for (const KeptObject& record : list)
                if (record.legacy) ++legacy_left_out_[record.type];
    auto kept_list = [&](const std::string& table) {
        std::vector<KeptObject> writable;
        if (const auto* list = kept_records(table))
            for (const KeptObject& record : *list)
                if (!record.legacy) writable.push_back(record);
        return writable;
    };
    auto write_kept_records = [&](const std::string& table) {
        for (const KeptObject& record : kept_list(table)) write_kept(record, h_.table[table]);
    };
    auto vports = kept_list("VPORT");
    table_head("VPORT", vports.empty() ? 1 : vports.size());
    if (vports.empty())
        write_vport();
    else
        write_kept_records("VPORT");
    tag(0, "ENDTAB");
    for (const char* table : {"LTYPE", "LAYER", "STYLE"}) {
        auto list = records(table);
        table_head(table, list.size() + kept_list(table).size());
        for (const Entity* e : list) write_record(*e, table);
        write_kept_records(table);
        tag(0, "ENDTAB");
    }
    for (const char* table : {"VIEW", "UCS"}) {
        table_head(table, kept_list(table).size());
        write_kept_records(table);
        tag(0, "ENDTAB");
    }
    auto apps = records("APPID");
    table_head("APPID", apps.size());
    for (const Entity* e : apps) write_record(*e, "APPID");
    tag(0, "ENDTAB");
    auto dimstyles = kept_list("DIMSTYLE");
    table_head("DIMSTYLE", dimstyles.empty() ? 1 : dimstyles.size());
    if (dimstyles.empty()) {
        tag(0, "DIMSTYLE");
        tag(105, h_.dimstyle);
        tag(330, h_.table["DIMSTYLE"]);
        tag(100, "AcDbSymbolTableRecord");
        tag(100, "AcDbDimStyleTableRecord");
        tag(2, "Standard");
        tag(70, 0L);
    } else {
        write_kept_records("DIMSTYLE");
    }
    tag(0, "ENDTAB");

    auto blocks = block_ids();
    auto layout_records = kept_structure_ ? kept_list("BLOCK_RECORD") : std::vector<KeptObject>{};
    const auto made_records =
        kept_structure_ ? layout_blocks_without_record(*kept_) : std::vector<const KeptLayoutBlock*>{};
    table_head("BLOCK_RECORD",
               blocks.size() + (kept_structure_ ? layout_records.size() + made_records.size() : 2));
    auto block_record = [&](const std::string& handle, const std::string& name, const std::string& layout,
                            const Entity* entry) {
        tag(0, "BLOCK_RECORD");
        tag(5, handle);
        if (entry && kept_)
            if (auto reactors = kept_->reactors.find(entry->id); reactors != kept_->reactors.end())
                kept_lines(reactors->second);
        tag(330, h_.table["BLOCK_RECORD"]);
        tag(100, "AcDbSymbolTableRecord");
        tag(100, "AcDbBlockTableRecord");
        tag(2, name);
        // A block record of the file has its own groups: layout, units, flags, preview.
        const std::vector<KeptRecordGroups>* own = nullptr;
        if (entry && kept_)
            if (auto found = kept_->record_groups.find(entry->id); found != kept_->record_groups.end())
                own = &found->second;
        if (own)
            for (const KeptRecordGroups& run : *own) kept_lines(run.lines);
        else
            tag(340, layout);
        if (entry) xdata(entry->xdata);
    };
    if (kept_structure_) {
        for (const KeptObject& record : layout_records) write_kept(record, h_.table["BLOCK_RECORD"]);
        // A layout's record the file lost, made anew from its block with the handle that the
        // block (and its entities, and its layout) name.
        for (const KeptLayoutBlock* layout : made_records) {
            const std::string handle = kept_value(layout->begin, 330);
            block_record(hex(parse_handle(handle)), kept_value(layout->begin, 2), layout_naming(handle),
                         nullptr);
        }
    } else {
        block_record(h_.model_record, "*Model_Space", h_.model_layout, nullptr);
        block_record(h_.paper_record, "*Paper_Space", h_.paper_layout, nullptr);
    }
    for (long id : blocks) {
        const Entity* entry = drawing_.get(id);
        block_record(h_.of[id], entry->text(2), "0", entry);
    }
    tag(0, "ENDTAB");
    // Tables of other programs that the host does not know, each once: a
    // table the file gave twice holds the records of both.
    if (kept_) {
        std::set<std::string> written = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                         "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
        for (const std::string& table : kept_->table_order) {
            if (!written.insert(table).second) continue;
            table_head(table, kept_list(table).size());
            write_kept_records(table);
            tag(0, "ENDTAB");
        }
    }
    tag(0, "ENDSEC");
}

}  // namespace host::dxf
