// The TABLES section: layers, line types, text styles, applications and block
// records into the drawing's tables, with the groups the host does not model
// kept beside each; the other tables' records and each table's head kept as
// the file has them.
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

void Reader::read_record(const Object& o, const std::string& table)
{
    Entity record;
    if (!convert(o, record)) return;
    std::string name = record.text(2);
    if (name.empty() && table == "STYLE") {
        // A shape file's style has no name; line types point at it by its handle.
        kept_->records[table].push_back(keep_record_object(o));
        return;
    }
    if (name.empty()) {
        ++skipped_[table + " record without a name"];
        return;
    }
    if (table == "LTYPE" && (upper_text(name) == "BYBLOCK" || upper_text(name) == "BYLAYER")) {
        kept_->records[table].push_back(keep_record_object(o));  // the writer's own ones otherwise
        return;
    }
    record.type = table;
    long existing = drawing_->find_record(table, name);
    if (existing) {
        if (from_file_.count(existing)) {  // a duplicate name: the first one stands
            ++skipped_[table + " record of a name given before"];
            return;
        }
        Entity* stored = drawing_->get(existing);
        normalize_record(record, table);
        // find_record matched the stored record; give it the file's spelling and groups.
        stored->groups = std::move(record.groups);
        stored->xdata = record.xdata;
        from_file_.insert(existing);
        remember_record(existing);
        keep_record_groups(o, existing, false);
        return;
    }
    normalize_record(record, table);
    const long id = drawing_->add_record(table, record).id;
    from_file_.insert(id);
    remember_record(id);
    keep_record_groups(o, id, false);
}

// A record keeps the 102 groups its file gave after its owner or a marker
// among its own groups (keep_record_groups), the others with its handle.
void Reader::remember_record(long id)
{
    if (late_reactors_ != std::string::npos) reactors_.resize(late_reactors_);
    remember(id);
}

void Reader::keep_table_head(const Object& o, const std::string& table)
{
    if (kept_->table_heads.count(table)) return;  // a table given twice: the first head stands
    Object braces, tail;
    bool counted = false, in_braces = false;
    // A 102 group that opens without a "}" after it is no dictionary link; it stays in its place.
    size_t last_close = 0;
    for (size_t i = 0; i < o.tags.size(); ++i)
        if (o.tags[i].code == 102 && trimmed(o.tags[i].value) == "}") last_close = i;
    for (size_t at = 0; at < o.tags.size(); ++at) {
        const Tag& tag = o.tags[at];
        if (!in_braces && opens_application_group(tag) && at < last_close) in_braces = true;
        if (in_braces) {
            braces.tags.push_back(tag);
            if (tag.code == 102 && trimmed(tag.value) == "}") in_braces = false;
            continue;
        }
        if (counted) {
            tail.tags.push_back(tag);
        } else if (tag.code == 70) {
            counted = true;
        } else if (tag.code >= 1000 ||
                   (tag.code != 2 && tag.code != 5 && tag.code != 330 && tag.code != 100)) {
            tail.tags.push_back(tag);  // a head without its count, or groups before it
        }
    }
    if (braces.tags.empty() && tail.tags.empty()) return;
    kept_->table_heads[table] = {keep(braces, false).groups, keep(tail, false).groups};
}

void Reader::keep_record_groups(const Object& o, long id, bool all_but_name)
{
    std::vector<KeptRecordGroups> kept;
    Object run;
    // The record's own group before the run: its code and which of that code it is.
    int last_code = 0;
    std::map<int, size_t> seen;
    bool in_braces = false, owner = false, marked = false;
    auto close_run = [&]() {
        if (run.tags.empty()) return;
        kept.push_back({last_code, last_code ? seen[last_code] : 0, keep(run, false).groups});
        run.tags.clear();
    };
    size_t line = o.line;
    bool closes = false;  // the group in braces has its own end
    for (size_t at = 0; at < o.tags.size(); ++at) {
        const Tag& tag = o.tags[at];
        if (tag.code >= 1000) break;  // extended data, which the host keeps
        line = tag.line;
        // A 102 group cut short ends where the reader of reactors ends it,
        // and is written with its end.
        const bool opens = opens_application_group(tag);
        if (in_braces && (opens || tag.code == 100 || (!closes && !is_handle_code(tag.code)))) {
            if (owner || marked) run.tags.push_back({102, "}", tag.line});
            in_braces = false;
        }
        if (opens) {
            in_braces = true;
            closes = application_group_closes(o.tags, at, o.tags.size());
        }
        // Those before the owner and the markers are kept with the reactors,
        // written after the handle; later ones stay in their place.
        if (in_braces && !owner && !marked) {
            if (tag.code == 102 && !opens) in_braces = false;
            continue;
        }
        if (in_braces) {
            run.tags.push_back(tag);
            if (tag.code == 102 && !opens) in_braces = false;
            continue;
        }
        marked = marked || tag.code == 100;
        if (tag.code == 5 || tag.code == 105 || tag.code == 100 || tag.code == 102) continue;
        if (tag.code == 330 && !owner) {
            owner = true;
            continue;
        }
        bool host_keeps = all_but_name ? tag.code == 2 : !dxf::is_structure_code(tag.code);
        if (host_keeps) {
            close_run();
            if (!is_coordinate_code(tag.code)) ++seen[last_code = tag.code];
            continue;
        }
        run.tags.push_back(tag);
    }
    if (in_braces && (owner || marked)) run.tags.push_back({102, "}", line});
    close_run();
    if (!kept.empty() || all_but_name) kept_->record_groups[id] = std::move(kept);
}

void Reader::read_tables()
{
    static const std::set<std::string> kRecordTypes = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                                       "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
    std::string table, ended;
    bool outside = false;  // records after an ENDTAB, each read into the table of its type
    std::set<std::string> said;
    Entity entry;
    while (!section_ends_early()) {
        const Object* o = next();
        if (!o || o->type == "ENDSEC") return;
        if (o->type == "TABLE") {
            table = trimmed_upper(code_page_text(value_of(*o, 2), page_));  // as the file has it
            outside = false;
            kept_->table_order.push_back(table);
            if (std::uint64_t handle = handle_value(value_of(*o, 5))) kept_->table_handles[table] = handle;
            keep_table_head(*o, table);
            continue;
        }
        if (o->type == "ENDTAB") {
            ended = table;
            table.clear();
            continue;
        }
        if (table.empty() || outside) {
            // A table that lost its head: its records are taken from where they stand.
            const std::string where =
                ended.empty() ? "before any table" : "after the ENDTAB of the " + ended + " table";
            if (!kRecordTypes.count(o->type)) {
                note(at_line(o->line) + "a " + o->type + " " + where + ", outside any table, is left out");
                ++skipped_[o->type + " outside any table"];
                continue;
            }
            table = o->type;
            outside = true;
            // The head's handle is the one its records name as their owner.
            if (!kept_->table_handles.count(table))
                if (std::uint64_t owner = handle_value(value_of(*o, 330)))
                    kept_->table_handles[table] = owner;
            if (said.insert(table).second)
                note(at_line(o->line) + table + " records stand " + where +
                     ", outside any table; they are read as those of the " + table + " table");
        }
        if (table == "LAYER" || table == "LTYPE" || table == "STYLE" || table == "APPID") {
            read_record(*o, table);
        } else if (table == "BLOCK_RECORD") {
            if (!convert(*o, entry)) continue;
            std::string name = entry.text(2);
            if (name.empty() || is_layout_block(upper_text(name))) {
                kept_->records[table].push_back(keep_record_object(*o));
                continue;
            }
            if (drawing_->find_record("BLOCK", name)) {
                ++skipped_["BLOCK_RECORD of a name given before"];
                continue;
            }
            Entity record;
            record.type = "BLOCK";
            record.groups = {Group::of_text(2, name), Group::of_int(70, 0), Group::of_point(10, {})};
            record.xdata = entry.xdata;
            const long id = drawing_->add_record("BLOCK", record).id;
            if (handle_) block_of_record_[handle_] = id;
            remember_record(id);
            keep_record_groups(*o, id, true);
        } else if (!table.empty()) {
            // VPORT, VIEW, UCS, DIMSTYLE and tables the host does not know.
            kept_->records[table].push_back(keep_record_object(*o));
            // Dimension styles of the drawing's own are worth naming; the rest is the file's setup.
            if (table == "DIMSTYLE" && upper_text(value_of(*o, 2)) != "STANDARD")
                ++kept_->counts["dimension style"];
        }
    }
}

}  // namespace host::dxf
