// Damaged and incomplete files: a section without its ENDSEC, entities
// between blocks or between sections, a root dictionary that is not first, a
// file cut short before its "0 EOF", and the layers, styles and applications
// that entities name but the file lacks. Each mend is noted with its line.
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

// A section (or the file's end) before this one's ENDSEC: the section ended
// there, and the next is read as a section of its own.
bool Reader::section_ends_early()
{
    const Object* ahead = peek();
    if (!ahead || (ahead->type != "SECTION" && ahead->type != "EOF")) return false;
    note(at_line(ahead->line) + "a section ends without its ENDSEC");
    return true;
}

// Entities between the blocks of the BLOCKS section: those whose owner (330)
// is a block of the file are read into it, others are left out; either is said.
void Reader::read_outside_blocks()
{
    const Object* o = peek();
    const size_t line = o->line;
    const std::string type = o->type;
    if (type == "ENDBLK") {
        note(at_line(line) + "an ENDBLK without its BLOCK is left out");
        next();
        return;
    }
    const std::uint64_t owner = handle_value(value_of(*o, 330));
    if (auto block = block_of_record_.find(owner); owner && block != block_of_record_.end()) {
        note(at_line(line) + "entities outside any block are read into the block \"" +
             drawing_->get(block->second)->text(2) + "\", which they name as their owner");
        read_entities(block->second, true, nullptr);
        return;
    }
    if (auto layout = layout_of_record_.find(owner); owner && layout != layout_of_record_.end()) {
        KeptLayoutBlock& block = kept_->layout_blocks[layout->second];
        const std::string name = kept_value(block.begin, 2);
        note(at_line(line) + "entities outside any block are read into the block \"" + name +
             "\", which they name as their owner");
        const size_t before = block.entities.size();
        read_entities(0, true, &block);
        if (upper_text(name).find("PAPER_SPACE") != std::string::npos)
            kept_->counts["paper space entity"] += long(block.entities.size() - before);
        return;
    }
    // The block of a layout whose record the tables gave comes later: they wait for it.
    if (auto records = kept_->records.find("BLOCK_RECORD"); owner && records != kept_->records.end()) {
        for (; layout_records_indexed_ < records->second.size(); ++layout_records_indexed_) {
            const KeptObject& record = records->second[layout_records_indexed_];
            if (record.handle) layout_record_names_.emplace(record.handle, kept_value(record, 2));
        }
        if (auto record = layout_record_names_.find(owner); record != layout_record_names_.end()) {
            note(at_line(line) + "entities outside any block are read into the block \"" + record->second +
                 "\", which they name as their owner");
            read_entities(0, true, &waiting_for_layout_[owner]);
            return;
        }
    }
    note(at_line(line) + "a " + type +
         " outside any block names no block of the file as its owner; it is left out");
    ++skipped_[type + " outside any block"];
    next();
}

// Entities that waited for their layout's block go after its own; those whose
// block never came are said to be left out.
void Reader::take_waiting_entities(std::uint64_t owner, KeptLayoutBlock* layout)
{
    auto waiting = waiting_for_layout_.find(owner);
    if (waiting == waiting_for_layout_.end()) return;
    for (KeptObject& entity : waiting->second.entities) layout->entities.push_back(std::move(entity));
    waiting_for_layout_.erase(waiting);
}

// Objects between the sections, whose section lost its head: entities are read
// as model space's, objects as the OBJECTS section's; what belongs to no
// section of its own (a table, a class) is left out. Each is said.
void Reader::read_outside_sections()
{
    const Object* o = peek();
    const size_t line = o->line;
    const std::string type = o->type;
    bool entity = dxf::is_known_entity_type(type);
    for (const Tag& tag : o->tags)
        if (tag.code == 100 && trimmed(tag.value) == "AcDbEntity") entity = true;
    entity = entity && type != "DICTIONARY";  // which begins the objects, whatever it holds
    static const std::set<std::string> kStructure = {"ENDSEC", "TABLE", "ENDTAB", "BLOCK",
                                                     "ENDBLK", "CLASS", "SEQEND"};
    if (!entity && kStructure.count(type)) {
        note(at_line(line) + "a " + type + " outside any section is left out");
        ++skipped_[type + " outside any section"];
        next();
        return;
    }
    if (entity) {
        note(at_line(line) + "entities outside any section are read into model space");
        read_entities(0, false, nullptr);
    } else {
        note(at_line(line) + "objects outside any section are read as those of the OBJECTS section");
        keep_section(kept_->objects);
        return;  // its ENDSEC is taken
    }
    if (const Object* end = peek(); end && end->type == "ENDSEC") next();
}

// The root dictionary (the one no object owns) comes first among the objects,
// where readers look for it.
void Reader::root_dictionary_first()
{
    auto& objects = kept_->objects;
    auto is_root = [](const KeptObject& object) {
        return object.type == "DICTIONARY" && trimmed(kept_value(object, 330)) == "0";
    };
    if (!objects.empty() && is_root(objects.front())) {
        for_each_kept_group(objects.front().groups, [&, named = false](const KeptLine& line) mutable {
            if (named && line.code == "350" && parse_handle(line.value) == 0)
                note("the root dictionary's ACAD_LAYOUT entry names no object (" +
                     quoted(std::string(line.value)) +
                     "); a save that adds layouts names their dictionary there");
            named = line.code == "3" && trimmed(line.value) == "ACAD_LAYOUT";
            return true;
        });
        return;
    }
    if (objects.empty()) return;
    auto root = std::find_if(objects.begin(), objects.end(), is_root);
    if (root == objects.end()) return;
    note("the root dictionary (handle " + hex_text(root->handle) +
         ") is not the first object of the OBJECTS section; it is put first");
    std::rotate(objects.begin(), root, root + 1);
}

// Leaves an entity out of the drawing; what the file kept after it goes after
// the entity before it, and its attributes go with it.
void Reader::drop(long id, long before, long owner)
{
    auto container = kept_->entities.find(owner);
    if (container != kept_->entities.end()) {
        auto after = container->second.find(id);
        if (after != container->second.end()) {
            std::vector<KeptObject> moved = std::move(after->second);
            container->second.erase(after);
            auto& earlier = container->second[before];
            for (auto& object : moved) earlier.push_back(std::move(object));
        }
    }
    if (auto attributes = kept_->attributes.find(id); attributes != kept_->attributes.end()) {
        for (const KeptObject& object : attributes->second)
            if (object.type == "ATTRIB")
                ++skipped_["ATTRIB of an INSERT left out"], --kept_->counts["ATTRIB"];
        kept_->attributes.erase(attributes);
    }
    drawing_->store.erase(id);
}

// Layers and styles that entities name but the file lacks are made; a
// reference to a block the file does not define is left out.
void Reader::complete()
{
    auto ensure = [&](const std::string& table, const std::string& name) {
        if (name.empty() || drawing_->find_record(table, name)) return;
        Entity record;
        record.type = table;
        record.groups = {Group::of_text(2, name)};
        Entity& added = drawing_->add_record(table, record);
        dxf_normalize(added, *drawing_);
    };
    // Extended data read from a file is kept as it is, also past the limits
    // that entity functions keep to; the note says where.
    auto check_xdata = [&](const Entity& e) {
        if (e.xdata.empty() || xdata_fits(e.xdata)) return;
        std::string what = e.type;
        if (!e.text(2).empty() && (e.type == "LAYER" || e.type == "BLOCK" || e.type == "STYLE" ||
                                   e.type == "LTYPE" || e.type == "APPID"))
            what += " \"" + e.text(2) + "\"";
        std::string apps;
        for (const XDataApp& app : e.xdata) apps += (apps.empty() ? "" : ", ") + app.app;
        note("the " + what + " holds extended data (" + apps + ") past the limits of " +
             std::to_string(kXDataEntityLimit) + " bytes an entity and " + std::to_string(kXDataStringLimit) +
             " bytes a string; it is kept as the file has it");
    };
    // Assigning the list anew only when something is left out keeps what the
    // drawing knows of it (its spatial index) as it is.
    auto check = [&](auto& ids, long owner) {
        std::vector<long> kept;
        kept.reserve(ids.size());
        bool dropped = false;
        Entity scratch;
        for (long id : ids) {
            const Entity* e = drawing_->look(id, scratch);
            if (!e) {
                dropped = true;
                continue;
            }
            if (e->type == "INSERT" && !drawing_->find_record("BLOCK", e->text(2))) {
                ++skipped_["INSERT of a block the file lacks"];
                drop(id, kept.empty() ? 0 : kept.back(), owner);
                dropped = true;
                continue;
            }
            ensure("LAYER", e->layer());
            if (e->type == "TEXT") ensure("STYLE", e->text(7));
            for (const XDataApp& app : e->xdata) ensure("APPID", app.app);
            check_xdata(*e);
            kept.push_back(id);
        }
        if (dropped) ids = std::move(kept);
    };
    check(drawing_->model, 0);
    for (auto& [block, ids] : drawing_->block_entities) check(ids, block);
    for (const auto& table : {"LAYER", "LTYPE", "STYLE", "APPID", "BLOCK"}) {
        auto found = drawing_->tables.find(table);
        if (found == drawing_->tables.end()) continue;
        for (long id : std::vector<long>(found->second)) {
            for (const XDataApp& app : drawing_->get(id)->xdata) ensure("APPID", app.app);
            check_xdata(*drawing_->get(id));
        }
    }
    // Layers that kept entities name, which the file may lack too. The name is
    // read as a record's is ("^" pairs and "\U+XXXX" are its characters, but
    // in a code page no converter knows), so that a layer the file has is
    // found whichever way the entity spells it. Kept groups are in UTF-8 already.
    const CodePage* kept_page = page_ == &as_read_code_page() ? page_ : nullptr;
    auto kept_layer = [&](const KeptObject& object) {
        std::string name = text_from_file(kept_value(object, 8), kept_page, true);
        // A drawing read as UTF-8 and saved in such a code page spells a control
        // character of a layer's name as a "^" pair in its record but keeps the
        // entity's "\U+XXXX": both name the one layer.
        if (kept_page && !drawing_->find_record("LAYER", name)) {
            std::string decoded = unicode_escapes_decoded(name);
            if (decoded != name && drawing_->find_record("LAYER", decoded)) return decoded;
        }
        return name;
    };
    for (const auto& [owner, lists] : kept_->entities)
        for (const auto& [after, objects] : lists)
            for (const KeptObject& object : objects) ensure("LAYER", kept_layer(object));
    for (const auto& [insert, objects] : kept_->attributes)
        for (const KeptObject& object : objects) ensure("LAYER", kept_layer(object));
    for (const auto& [block, own] : kept_->block_entity_groups)
        for (const std::string& common : own.common) ensure("LAYER", kept_layer({"", common}));
}

// A file that ends without its "0 EOF" was cut short (a copy or a save that
// stopped): what it held after its last line is not in the drawing, and the
// last object read may lack groups.
void Reader::note_cut_short(const std::string& section)
{
    const std::string name = code_page_text(section, page_);
    const bool closed = objects_.last_type() == "ENDSEC";
    std::string where = closed ? "after its " + name + " section" : "inside its " + name + " section";
    result_.cut_short = at_line(objects_.lines_read()) + "the file ends here, " + where +
                        ", without the \"0 EOF\" " + "that ends a whole file: what followed was not read";
    if (!closed && !objects_.last_type().empty() && objects_.last_type() != "SECTION")
        result_.cut_short += ", and the " + code_page_text(objects_.last_type(), page_) + " at line " +
                             std::to_string(objects_.last_line()) + " may lack some of its values";
}

}  // namespace host::dxf
