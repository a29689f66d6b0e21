// Entities: an object's groups read into the drawing's (angles into radians,
// colours checked, reactor groups and extended data apart), entities of the
// types the host models added to model space or their block with the chains
// of VERTEX, ATTRIB and SEQEND that follow them, the rest kept; an
// associative HATCH's links to its boundary objects are resolved at the end.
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

void Reader::normalize(Entity& entity)
{
    // The signature of what convert() read names the plan of its groups and its form.
    const Known& known = this->known(entity, "");
    form_ = known.form;
    const dxf::LayoutPlan* plan = known.plan ? &*known.plan : nullptr;
    if (!plan) {
        dxf_normalize(entity, *drawing_);
        return;
    }
    if (plan->in_order) return;  // as this host writes them
    std::vector<Group> ordered;
    ordered.reserve(plan->steps.size());
    for (const dxf::LayoutPlan::Step& step : plan->steps)
        ordered.push_back(std::move(entity.groups[step.index]));
    entity.groups = std::move(ordered);
}

void Reader::normalize_record(Entity& record, const std::string& table)
{
    form_ = known(record, table).form;
    dxf_normalize(record, *drawing_);
}

// The point of the code just read (the last of the entity's groups, the
// which-th of its code) was given without its z; or, of a kind the writer
// writes in 2D, with its z, which is kept aside.
void Reader::note_point(const Entity& entity, int code, bool z_given, double z, bool flat_kind)
{
    if (z_given != flat_kind) return;
    int which = 0;
    for (auto& [counted, count] : code_counts_)
        if (counted == code) which = count - 1;
    if (!flat_kind) {
        flat_.emplace_back(code, which);
        return;
    }
    // A HATCH's first point is its elevation, which the writer writes with its z.
    if (entity.type == "HATCH" && code == 10 && which == 0) return;
    full_.emplace_back(code, which);
    if (z != 0) as_read_.z.push_back({code, which, z});
}

void Reader::remember(long id)
{
    if (handle_) kept_->handles.add(id, handle_);
    if (!reactors_.empty()) kept_->reactors[id] = std::move(reactors_);
    kept_->forms.set(id, form_);
    form_ = 0;
    if (!as_read_.texts.empty() || !as_read_.z.empty()) kept_->as_read[id] = std::move(as_read_);
    as_read_ = {};
}

long Reader::last_in(long owner) const
{
    if (!owner) return drawing_->model.empty() ? 0 : drawing_->model.back();
    auto found = drawing_->block_entities.find(owner);
    return found == drawing_->block_entities.end() || found->second.empty() ? 0 : found->second.back();
}

bool Reader::convert(const Object& o, Entity& entity)
{
    entity = Entity();
    entity.type = o.type;
    entity.groups.reserve(o.tags.size());
    handle_ = 0;
    form_ = 0;
    reactors_.clear();
    late_reactors_ = std::string::npos;
    hatch_links_.clear();
    own_subclass_.clear();
    flat_.clear();
    full_.clear();
    marker_at_.clear();
    code_counts_.clear();
    as_read_ = {};
    signature_.assign(o.type);
    signature_ += '\0';
    // The writer writes these points in 2D whatever the file gave.
    const bool flat_kind = o.type == "LWPOLYLINE" || o.type == "HATCH";
    bool own_part = false;  // past the common part, in the entity's own subclass
    bool placed = false;    // past the owner or a subclass marker
    bool nameless = false;  // in extended data of an application without a name
    GroupReader groups(o.tags, 0, o.tags.size(), page_);
    try {
        while (!groups.done()) {
            const Tag& tag = groups.peek();
            if (tag.code == 100) {
                own_part = trimmed(tag.value) != "AcDbEntity";
                if (own_part) own_subclass_ = std::string(trimmed(tag.value));
                marker_at_.push_back(entity.groups.size());
                add_to_signature(100);
                placed = true;
            } else if (o.type == "HATCH") {
                // Wherever the file put its paths (a file may leave out the
                // hatch's own marker): the owner comes before any path.
                take_hatch_link(tag);
            }
            if (opens_application_group(tag)) {
                // References owned by another application: kept for writing back, unseen by commands.
                if (placed && late_reactors_ == std::string::npos) late_reactors_ = reactors_.size();
                take_application_group(groups, tag.line);
                continue;
            }
            if (tag.code >= 1000) {
                if (tag.code == 1001) {
                    // An application's name is a text as any other: the writer puts it in
                    // the code page and writes control characters as "^" pairs.
                    std::string application(trimmed(groups.read().text));
                    // No application can be registered without a name: its data is left out.
                    nameless = application.empty();
                    if (nameless)
                        ++skipped_["extended data without its application's name"];
                    else
                        entity.xdata.push_back({std::move(application), {}});
                    continue;
                }
                if (entity.xdata.empty() || nameless) {  // extended data without its application
                    groups.skip();
                    continue;
                }
                entity.xdata.back().items.push_back(groups.read());
                continue;
            }
            if ((tag.code == 5 || tag.code == 105) && !handle_) handle_ = handle_value(tag.value);
            if (tag.code == 330) placed = true;
            if (dxf::is_structure_code(tag.code) || is_coordinate_code(tag.code)) {
                groups.skip();  // structure of the file, or a coordinate without its x
                continue;
            }
            count_code(tag.code);
            add_to_signature(tag.code);
            if (tag.code == 62) {
                entity.groups.push_back(read_colour(groups, o));
                continue;
            }
            const Tag& raw = tag;
            entity.groups.push_back(groups.read());
            Group& read = entity.groups.back();
            if (read.kind() == ValueKind::Point && is_point_code(read.code))
                note_point(entity, read.code, groups.z_given(), read.point.z, flat_kind);
            else if (read.kind() == ValueKind::Text)
                take_text_spelling(raw, read);
            if (dxf::is_degree_angle(o.type, read.code)) read.real = dxf::degrees_to_radians(read.real);
        }
    } catch (const BadNumber& bad) {
        note(std::string(bad.what()) + "; the " + o.type + " there is left out");
        ++skipped_[o.type + " with a number out of range"];
        return false;
    }
    // The points given in 2D (or with their z) are part of how the file wrote it.
    signature_ += '\0';
    for (const auto& list : {flat_, full_}) {
        for (auto [code, which] : list) add_to_signature(code), add_to_signature(which);
        signature_ += '\0';
    }
    return true;
}

// A 102 group ("{NAME" ... "}") goes to the reactor groups as the file has it.
// One cut short (see application_group_closes) is ended where it stops, so
// that the saved file reads back the same.
void Reader::take_application_group(GroupReader& groups, size_t line)
{
    const bool closes = groups.group_closes();
    // Kept in UTF-8, as every kept group is; the writer puts them back in the code page.
    reactors_ += "102\n" + code_page_text(groups.peek().value, page_) + "\n";
    groups.skip();
    while (!groups.done()) {
        const Tag& member = groups.peek();
        if (member.code == 100 || opens_application_group(member)) break;
        if (!closes && !is_handle_code(member.code)) break;
        reactors_ += std::to_string(member.code) + "\n" + code_page_text(member.value, page_) + "\n";
        groups.skip();
        if (member.code == 102) return;
    }
    note(at_line(line) + "a 102 group has no end (\"}\"); it is ended before the groups that follow it");
    reactors_ += "102\n}\n";
}

// A HATCH's paths begin with their type (92), and the objects a path came
// from follow its count of them as links (330).
void Reader::take_hatch_link(const Tag& tag)
{
    if (tag.code == 92) hatch_links_.emplace_back();
    if (tag.code == 330 && !hatch_links_.empty())
        if (std::uint64_t handle = handle_value(tag.value)) hatch_links_.back().push_back(handle);
}

// Colour numbers run from 0 (by block) to 256 (by layer), negative for a
// layer that is off; another number reads as by layer (as white for a layer).
Group Reader::read_colour(GroupReader& groups, const Object& o)
{
    const Tag& tag = groups.peek();
    const int by_layer = o.type == "LAYER" ? 7 : 256;
    long colour = by_layer;
    std::string why;
    try {
        colour = groups.read().integer;
        if (colour >= -256 && colour <= 256) return Group::of_int(62, colour);
        why = std::to_string(colour) + " is no colour number";
    } catch (const BadNumber&) {
        why = quoted(tag.value) + " is no colour number";
    }
    note(at_line(tag.line) + "the " + o.type + "'s colour " + why + "; it is " +
         (by_layer == 7 ? "white (7)" : "by layer (256)") + " now");
    return Group::of_int(62, by_layer);
}

void Reader::read_entities(long owner, bool in_block, KeptLayoutBlock* layout)
{
    // What the VERTEX, ATTRIB and SEQEND entities that follow belong to.
    enum class Chain { None, Polyline, Kept, Attributes, LeftOut } chain = Chain::None;
    long polyline = 0;  // the host's POLYLINE of a Polyline chain
    long insert = 0;    // the host's INSERT of an Attributes chain
    // A chain the file left open gets its end.
    auto end_chain = [&] {
        if (chain == Chain::Polyline) {
            Entity seqend;
            seqend.type = "SEQEND";
            Entity scratch;
            seqend.groups = {Group::of_text(8, drawing_->look(polyline, scratch)->layer())};
            seqend.parent = polyline;
            drawing_->add(seqend, owner);
        }
        chain = Chain::None;
    };
    Entity entity;
    while (const Object* o = peek()) {
        if ((in_block && o->type == "ENDBLK") || o->type == "ENDSEC" || o->type == "EOF") {
            end_chain();
            return;
        }
        // A block or section that begins here ends this one, which lacks its end
        // (the readers of blocks and sections say so); so do the objects, whose
        // first is a dictionary, after entities that lack their ENDSEC and the
        // objects' SECTION.
        if ((in_block && o->type == "BLOCK") || o->type == "SECTION" ||
            (!in_block && o->type == "DICTIONARY")) {
            end_chain();
            return;
        }
        next();
        if (layout) {
            layout->entities.push_back(keep_entity_object(*o));
            continue;
        }
        const std::string& type = o->type;
        if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB") {
            bool ends = type == "SEQEND";
            switch (chain) {
                case Chain::Kept: {
                    // What follows a record the save must leave out goes with it.
                    auto& list = kept_->entities[owner][last_in(owner)];
                    list.push_back(!list.empty() && list.back().legacy ? keep_legacy(*o)
                                                                       : keep_entity_object(*o));
                    break;
                }
                case Chain::Attributes:
                    kept_->attributes[insert].push_back(keep_entity_object(*o));
                    if (type == "ATTRIB") ++kept_->counts["ATTRIB"];
                    break;
                case Chain::LeftOut:
                    if (!ends) ++skipped_[type + " of an entity left out"];
                    break;
                case Chain::Polyline:
                    if (type == "ATTRIB") {
                        ++skipped_["ATTRIB among the vertices of a POLYLINE"];
                        break;
                    }
                    if (!convert(*o, entity)) break;  // noted
                    entity.parent = polyline;
                    normalize(entity);
                    remember(drawing_->add(std::move(entity), owner));
                    break;
                case Chain::None:
                    ++skipped_[type + " without its POLYLINE or INSERT"];
                    break;
            }
            if (ends) chain = Chain::None;
            continue;
        }
        end_chain();  // a main entity ends any chain before it
        // Paper space and the types the host does not model are kept as they are.
        bool paper = false;
        for (const Tag& tag : o->tags)
            if (tag.code == 67) paper = trimmed(tag.value) == "1";
        if (paper || !dxf::is_known_entity_type(type) || type == "VERTEX" || type == "SEQEND") {
            keep_entity(owner, *o, paper ? "paper space entity" : type);
            chain = Chain::Kept;
            continue;
        }
        if (!convert(*o, entity)) {
            chain = Chain::LeftOut;
            continue;
        }
        bool attributes_follow = type == "INSERT" && entity.integer(66, 0) == 1;
        keep_entity_extras(*o, entity);
        normalize(entity);
        const long added = drawing_->add(std::move(entity), owner);
        remember(added);
        after_added(*o, added);
        if (type == "POLYLINE") {
            polyline = added;
            chain = Chain::Polyline;
        } else if (attributes_follow) {
            insert = added;
            chain = Chain::Attributes;
        }
    }
    end_chain();
}

void Reader::keep_entity_extras(const Object& o, Entity& entity)
{
    subclass_given_.clear();
    if (o.type == "INSERT" &&
        (own_subclass_ == "AcDbMInsertBlock" || own_subclass_ == "AcDbBlockReference") &&
        own_subclass_ != dxf::insert_subclass(entity.groups))
        subclass_given_ = own_subclass_;
    if (o.type != "HATCH") return;
    std::vector<std::string> said = dxf::mend_hatch_counts(entity.groups);
    if (said.empty()) return;
    std::string text;
    for (const std::string& part : said) text += (text.empty() ? "" : ", ") + part;
    std::uint64_t handle = handle_;
    note(at_line(o.line) + "the HATCH" + (handle ? " (handle " + hex_text(handle) + ")" : std::string()) +
         " declares other counts than it holds (" + text + "); it is kept with what it holds");
}

void Reader::after_added(const Object& o, long id)
{
    if (!subclass_given_.empty()) kept_->insert_subclasses[id] = subclass_given_;
    if (o.type != "HATCH") return;
    bool any = false;
    for (const auto& path : hatch_links_) any = any || !path.empty();
    if (!any) return;
    DxfKept::HatchLinks& links = kept_->hatch_links[id];
    for (const auto& path : hatch_links_) {
        links.paths.emplace_back();
        for (std::uint64_t handle : path) links.paths.back().push_back({handle, 0});
    }
}

// A link names a host entity by the file's handle, or an object kept as the
// file had it; one that names what the drawing does not hold is left out,
// and said.
void Reader::resolve_hatch_links()
{
    if (kept_->hatch_links.empty()) return;
    std::set<std::uint64_t> kept_handles;
    auto add = [&](const std::vector<KeptObject>& objects) {
        // An old file's record that a save leaves out is no boundary to keep a link to.
        for (const KeptObject& object : objects)
            if (object.handle && !object.legacy) kept_handles.insert(object.handle);
    };
    for (const auto& [container, lists] : kept_->entities)
        for (const auto& [after, objects] : lists) add(objects);
    for (const KeptLayoutBlock& layout : kept_->layout_blocks) add(layout.entities);
    long lost = 0;
    for (auto& [hatch, links] : kept_->hatch_links)
        for (auto& path : links.paths) {
            std::vector<DxfKept::HatchLink> found;
            for (DxfKept::HatchLink link : path) {
                link.id = kept_->handles.id_of(link.handle);
                if (link.id && drawing_->store.contains(link.id))
                    found.push_back(link);
                else if (!link.id && kept_handles.count(link.handle))
                    found.push_back({link.handle, 0});
                else
                    ++lost;
            }
            path = std::move(found);
        }
    if (lost)
        note("links of associative HATCHes to their boundaries name objects the drawing does not hold; " +
             std::to_string(lost) + (lost == 1 ? " link is" : " links are") + " left out");
}

}  // namespace host::dxf
