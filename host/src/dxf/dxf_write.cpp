// The DXF writer: the drawing's tables, block definitions and model space,
// with everything the file it came from kept beside it (dxf_kept.h) written
// back in its places, in the file's version from AC1015 on (else AC1015) and
// its code page. What the file gave handles keeps them; the rest is given new
// ones, and owners point where the format wants them. This file writes the
// sections in order, gives out handles and holds the entry points; each part
// of the file has a file of its own (dxf_writer.h).
#include <set>

#include "dxf/dxf_writer.h"
#include "platform/file_replace.h"

namespace host::dxf {

std::vector<const Entity*> Writer::records(const std::string& table) const
{
    std::vector<const Entity*> list;
    auto found = drawing_.tables.find(table);
    if (found != drawing_.tables.end())
        for (long id : found->second)
            if (const Entity* e = drawing_.get(id); e && !e->erased) list.push_back(e);
    auto extra = extra_records_.find(table);
    if (extra != extra_records_.end())
        for (const Entity& e : extra->second) list.push_back(&e);
    return list;
}

std::vector<long> Writer::block_ids() const
{
    std::vector<long> ids;
    auto found = drawing_.tables.find("BLOCK");
    if (found == drawing_.tables.end()) return ids;
    for (long id : found->second) {
        const Entity* e = drawing_.get(id);
        if (!e || e->erased) continue;
        std::string name = upper_text(e->text(2));
        if (name == "*MODEL_SPACE" || name.rfind("*PAPER_SPACE", 0) == 0) continue;
        ids.push_back(id);
    }
    return ids;
}

// The file is written in the version it was read in, from AC1015 on, and else
// in AC1015; texts of AC1021 and later are UTF-8, of earlier ones in the
// file's code page.
void Writer::choose_version()
{
    if (!kept_) return;
    version_ = saved_version(*kept_);
    page_ = kept_->texts_utf8 ? nullptr : file_code_page(version_, kept_->code_page);
    kept_structure_ = keeps_file_structure(*kept_);
}

// The format wants line types ByBlock and ByLayer, layer "0", and every
// application named in extended data registered; a drawing may lack them.
void Writer::add_format_records()
{
    auto has = [&](const std::string& table, const std::string& name) {
        for (const Entity* e : records(table))
            if (upper_text(e->text(2)) == upper_text(name)) return true;
        return kept_record_handle(table, name) != 0;
    };
    auto add = [&](const std::string& table, const std::string& name, const std::vector<Group>& more = {}) {
        Entity e;
        e.type = table;
        e.groups.push_back(Group::of_text(2, name));
        for (auto& g : more) e.groups.push_back(g);
        extra_records_[table].push_back(std::move(e));
    };
    std::vector<std::string> ltypes = {"ByBlock", "ByLayer", "CONTINUOUS"};
    for (const auto& name : ltypes)
        if (!has("LTYPE", name))
            add("LTYPE", name, {Group::of_text(3, name == "CONTINUOUS" ? "Solid line" : "")});
    if (!has("LAYER", "0")) add("LAYER", "0");
    if (!has("STYLE", "Standard")) add("STYLE", "Standard");
    std::set<std::string> apps = drawing_.store.xdata_apps();
    apps.insert("ACAD");
    for (const std::string& app : apps)
        if (!has("APPID", app)) add("APPID", app);
}

void Writer::assign_handles()
{
    if (kept_) next_handle_ = std::max<unsigned long>(next_handle_, (unsigned long)kept_->max_handle + 1);
    auto table_handle = [&](const std::string& table) {
        if (kept_)
            if (auto found = kept_->table_handles.find(table); found != kept_->table_handles.end())
                return hex(found->second);
        return new_handle();
    };
    if (!kept_structure_) {
        h_.root = new_handle();
        h_.groups = new_handle();
        h_.layouts = new_handle();
        h_.model_layout = new_handle();
        h_.paper_layout = new_handle();
    }
    for (const char* table :
         {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
        h_.table[table] = table_handle(table);
    if (kept_)
        for (const std::string& table : kept_->table_order)
            if (!h_.table.count(table)) h_.table[table] = table_handle(table);
    if (!kept_records("VPORT")) h_.vport = new_handle();
    if (!kept_records("DIMSTYLE")) h_.dimstyle = new_handle();
    // The layouts' records and blocks keep the file's handles, which its kept
    // entities name as their owners.
    auto kept_or_new = [&](std::uint64_t handle) { return handle ? hex(handle) : new_handle(); };
    std::uint64_t model_record = kept_record_handle("BLOCK_RECORD", "*Model_Space");
    if (kept_structure_) {  // the file's, or one made anew
        plan_sheets();
        for (const Sheet& sheet : sheets_)
            if (upper_text(sheet.name) == "*MODEL_SPACE" && !model_record) model_record = sheet.record;
    }
    h_.model_record = kept_or_new(model_record);
    // A kept structure writes the file's own paper-space record, and a handle
    // given out here would be named nowhere (yet move the handle seed on).
    if (!kept_structure_) h_.paper_record = kept_or_new(kept_record_handle("BLOCK_RECORD", "*Paper_Space"));
    if (!kept_structure_) {
        const KeptLayoutBlock* model = kept_layout_block("MODEL_SPACE");
        const KeptLayoutBlock* paper = kept_layout_block("PAPER_SPACE");
        h_.model_begin = kept_or_new(model ? model->begin.handle : 0);
        h_.model_end = kept_or_new(model ? model->end.handle : 0);
        h_.paper_begin = kept_or_new(paper ? paper->begin.handle : 0);
        h_.paper_end = kept_or_new(paper ? paper->end.handle : 0);
    }
    for (const char* table : {"LTYPE", "LAYER", "STYLE", "APPID"})
        for (const Entity* e : records(table))
            if (e->id) h_.of[e->id] = handle_for(e->id);
    for (long id : block_ids()) {
        h_.of[id] = handle_for(id);
        std::pair<std::uint64_t, std::uint64_t> ends{0, 0};
        if (kept_)
            if (auto found = kept_->block_ends.find(id); found != kept_->block_ends.end())
                ends = found->second;
        h_.block_ends[id] = {ends.first ? hex(ends.first) : new_handle(),
                             ends.second ? hex(ends.second) : new_handle()};
        auto members = drawing_.block_entities.find(id);
        if (members != drawing_.block_entities.end())
            for (long member : members->second) h_.of[member] = handle_for(member);
    }
    model_handles_.reserve(drawing_.model.size());
    for (long id : drawing_.model) model_handles_.push_back(handle_value_for(id));
}

void Writer::write(const std::vector<DxfHeaderVariable>& header)
{
    choose_version();
    add_format_records();
    assign_handles();
    write_header(header);
    write_tables();
    write_blocks();
    tag(0, "SECTION");
    tag(2, "ENTITIES");
    write_entities(drawing_.model.ids(), h_.model_record, 0);
    tag(0, "ENDSEC");
    write_objects();
    if (kept_)
        for (const KeptSection& section : kept_->sections) {
            tag(0, "SECTION");
            kept_tag(2, section.name);
            kept_lines(section.head);
            // Records of these sections are not objects of the drawing: no handle is given to them.
            for (const KeptObject& object : section.objects) write_kept(object, "", false);
            tag(0, "ENDSEC");
        }
    tag(0, "EOF");
    write_handseed();
    if (kept_)
        for (std::string& what : what_structure_leaves_out(*kept_, version_))
            left_out.push_back(std::move(what));
    for (const auto& [type, count] : legacy_left_out_)
        left_out.push_back(std::to_string(count) + " " + (type.empty() ? "records without a type" : type) +
                           " of the file before AC1015, which an " + version_ +
                           " file cannot hold as they are");
    for (const auto& [what, count] : not_finite_left_out_)
        left_out.push_back(std::to_string(count) + " " + what +
                           " holding a number that is no finite value, which no file can hold (the drawing "
                           "keeps it as it is)");
    if (not_finite_zeroed_)
        left_out.push_back(std::to_string(not_finite_zeroed_) +
                           " other numbers that are no finite value, written as 0");
    if (characters_replaced_)
        left_out.push_back(std::to_string(characters_replaced_) +
                           " texts' characters beyond U+FFFF, which an " + version_ + " file cannot hold");
}

}  // namespace host::dxf

namespace host {

using namespace dxf;

namespace {

bool is_table_record(const Entity& entity)
{
    // Table records and entities never share a type name.
    const std::string& t = entity.type;
    return t == "LAYER" || t == "LTYPE" || t == "STYLE" || t == "APPID" || t == "BLOCK";
}

std::vector<Group> normal_groups(const Entity& entity, std::vector<Group> given, const Drawing& drawing)
{
    dxf::Layout layout = is_table_record(entity) ? dxf::record_layout(entity, std::move(given), entity.type)
                                                 : dxf::entity_layout(entity, std::move(given), drawing);
    std::vector<Group> groups;
    groups.reserve(layout.groups.size());
    for (auto& placed : layout.groups) {
        if (placed.group.kind() == ValueKind::Name) continue;
        if (placed.flat) placed.group.point.z = 0;
        groups.push_back(std::move(placed.group));
    }
    return groups;
}

}  // namespace

std::vector<Group> dxf_normal_groups(const Entity& entity, const Drawing& drawing)
{
    return normal_groups(entity, entity.groups, drawing);
}

void dxf_normalize(Entity& entity, const Drawing& drawing)
{
    std::vector<Group> given = std::move(entity.groups);
    entity.groups.clear();
    entity.groups = normal_groups(entity, std::move(given), drawing);
}

std::string dxf_write(const Drawing& drawing, const std::vector<DxfHeaderVariable>& header,
                      const DxfKept* kept, std::vector<std::string>* left_out)
{
    std::string text;
    Sink sink(text);
    Writer writer(drawing, kept, sink);
    writer.write(header);
    std::string why;  // a string takes every text
    sink.finish(why);
    if (left_out) *left_out = std::move(writer.left_out);
    return text;
}

bool dxf_save(const Drawing& drawing, const std::vector<DxfHeaderVariable>& header, const std::string& path,
              std::string& error, const DxfKept* kept, std::vector<std::string>* left_out)
{
    return replace_file_by(
        path,
        [&](int fd, std::string& why) {
            Sink sink(fd);
            Writer writer(drawing, kept, sink);
            writer.write(header);
            if (!sink.finish(why)) return false;
            if (left_out) *left_out = writer.left_out;
            return true;
        },
        error);
}

}  // namespace host
