// Entities: model space's and each block's in the drawing's order, each laid
// out subclass by subclass with its reactors and extended data, and what the
// file kept among them (other types, paper space, attributes) after the entity
// it followed in the file.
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

void Writer::body(const dxf::Layout& layout, bool attributes, const DxfKept::HatchLinks* links)
{
    // Links are given path by path; a hatch whose paths have changed since has none.
    if (links && links->paths.size() != layout.hatch_paths) links = nullptr;
    check_form(
        layout.groups.size(), [&](size_t i) { return layout.groups[i].group.code; },
        layout.subclasses.size());
    auto write_group = [&](size_t index) {
        const dxf::PlacedGroup& placed = layout.groups[index];
        if (left_out_as_read(index, placed.group)) return;
        if (links && placed.sources_of_path >= 0)
            hatch_sources(links->paths[size_t(placed.sources_of_path)]);
        else
            placed_group(layout, placed);
    };
    if (form_holds_ && !form_->order.empty()) {
        write_in_file_order(layout.subclasses, attributes, write_group, [](size_t) {});
        return;
    }
    for (size_t s = 0; s < layout.subclasses.size(); ++s) {
        tag(100, layout.subclasses[s]);
        // The attributes that follow a block reference are announced first in it.
        if (attributes && s == 1) tag(66, 1L);
        for (size_t index = 0; index < layout.groups.size(); ++index)
            if (layout.groups[index].subclass == int(s)) write_group(index);
    }
}

void Writer::placed_group(const dxf::Layout& layout, const dxf::PlacedGroup& placed)
{
    if (dxf::is_degree_angle(layout.dxf_type, placed.group.code))
        degrees(placed.group.code, placed.group.real);
    else
        group_as_read(placed.group, placed.flat);
}

void Writer::begin_object(long id)
{
    form_ = nullptr;
    as_read_ = nullptr;
    form_holds_ = false;
    seen_.clear();
    if (!kept_) return;
    form_ = kept_->forms.find(id);
    if (!kept_->as_read.empty())
        if (auto found = kept_->as_read.find(id); found != kept_->as_read.end()) as_read_ = &found->second;
}

int Writer::which_of(int code)
{
    for (auto& [counted, count] : seen_)
        if (counted == code) return count++;
    seen_.emplace_back(code, 1);
    return 0;
}

void Writer::group_as_read(const Group& g, bool flat)
{
    const ValueKind kind = g.kind();
    if ((!form_ && !as_read_) || (kind != ValueKind::Point && kind != ValueKind::Text)) {
        group(g, flat);
        return;
    }
    const int which = which_of(g.code);
    const std::pair<int, int> place{g.code, which};
    if (kind == ValueKind::Text) {
        if (as_read_)
            for (const KeptSpelling& spelling : as_read_->texts)
                // As the file spelt it while it still reads as the text the drawing holds.
                if (spelling.code == g.code && spelling.which == which &&
                    text_from_file(spelling.value, page_, true) == g.text) {
                    code_line(g.code);
                    out_ += spelling.value;
                    out_ += '\n';
                    return;
                }
        group(g, flat);
        return;
    }
    if (!form_) {
        group(g, flat);
        return;
    }
    // A point its file gave in 2D stays so while its z is 0; one of a kind
    // written in 2D that its file gave with its z gets that z back.
    if (!flat) {
        const auto& given = form_->flat;
        group(g, g.point.z == 0 && std::find(given.begin(), given.end(), place) != given.end());
        return;
    }
    const auto& full = form_->full;
    if (!form_holds_ || std::find(full.begin(), full.end(), place) == full.end()) {
        group(g, true);
        return;
    }
    Point3 p = g.point;
    p.z = 0;
    if (as_read_)
        for (const KeptZ& z : as_read_->z)
            if (z.code == g.code && z.which == which) p.z = z.z;
    point(g.code, p);
}

void Writer::entity_reactors(const std::string& lines)
{
    if (lines.find("{ACAD_REACTORS") == std::string::npos) {
        kept_lines(lines);
        return;
    }
    std::string kept;
    bool reactors = false;
    Entity scratch;
    for_each_kept_group(lines, [&](const KeptLine& line) {
        if (line.code == "102") reactors = line.value.rfind("{ACAD_REACTORS", 0) == 0;
        bool gone = false;
        if (reactors && line.code == "330")
            if (const long id = kept_->handles.id_of(parse_handle(line.value))) {
                const Entity* reactor = drawing_.look(id, scratch);
                gone = !reactor || reactor->erased;
            }
        if (!gone) kept.append(lines, line.begin, line.end - line.begin);
        return true;
    });
    kept_lines(kept);
}

void Writer::hatch_sources(const std::vector<DxfKept::HatchLink>& links)
{
    std::vector<std::string> handles;
    Entity scratch;
    for (const DxfKept::HatchLink& link : links) {
        if (!link.id) {
            handles.push_back(hex(link.handle));  // kept as the file had it, handle and all
            continue;
        }
        const Entity* source = drawing_.look(link.id, scratch);
        if (source && !source->erased) handles.push_back(handle_of(link.id));
    }
    tag(97, long(handles.size()));
    for (const std::string& handle : handles) tag(330, handle);
}

void Writer::xdata(const std::vector<XDataApp>& apps)
{
    for (const XDataApp& app : apps) {
        tag(1001, app.app);
        for (const Group& item : app.items) {
            if (item.code == 1001) continue;
            group(item);
        }
    }
}

void Writer::write_entities(std::span<const long> ids, const std::string& owner, long container)
{
    // What the file kept among the entities, after the one before it (0 for the start).
    const std::unordered_map<long, std::vector<KeptObject>>* kept = nullptr;
    if (kept_)
        if (auto found = kept_->entities.find(container); found != kept_->entities.end())
            kept = &found->second;
    auto kept_after = [&](long id) {
        if (!kept) return;
        auto found = kept->find(id);
        if (found == kept->end()) return;
        for (const KeptObject& object : found->second) write_kept(object, owner);
    };
    kept_after(0);
    std::string chain_owner;  // the POLYLINE that owns the VERTEX and SEQEND entities that follow
    bool chain_erased = false;
    Entity scratch;
    // Model space's handles follow its order; a block's entities have theirs by id.
    auto handle_at = [&](size_t place, long id) {
        if (container == 0) return hex(model_handles_[place]);
        auto found = h_.of.find(id);
        return found != h_.of.end() ? found->second : h_.of[id] = new_handle();
    };
    for (size_t place = 0; place < ids.size(); ++place) {
        const long id = ids[place];
        const Entity* e = drawing_.look(id, scratch);
        if (!e) continue;
        bool member = e->type == "VERTEX" || e->type == "SEQEND";
        // What holds a number that is no finite value is left out, a POLYLINE
        // with its chain, and said: no file can hold it.
        const bool finite = e->erased || finite_values(*e);
        if (!finite) ++not_finite_left_out_[e->type];
        if (e->type == "POLYLINE") {
            chain_owner = handle_at(place, id);
            chain_erased = e->erased || !finite;
        }
        if (!finite && e->type != "SEQEND") {
            kept_after(id);
            continue;
        }
        if (member) {
            if (!chain_erased && !chain_owner.empty()) write_entity(*e, handle_at(place, id), chain_owner);
            if (e->type == "SEQEND") chain_owner.clear();
        } else if (!e->erased) {
            write_entity(*e, handle_at(place, id), owner);
        }
        kept_after(id);
    }
}

void Writer::write_entity(const Entity& entity, const std::string& handle, const std::string& owner)
{
    const std::vector<KeptObject>* attributes = nullptr;
    if (kept_ && entity.type == "INSERT")
        if (auto found = kept_->attributes.find(entity.id);
            found != kept_->attributes.end() && !found->second.empty())
            attributes = &found->second;
    // A hatch with links to its boundaries is written in the writer's own
    // layout, which places each link after its path.
    const bool linked = kept_ && entity.type == "HATCH" && kept_->hatch_links.count(entity.id);
    const dxf::LayoutPlan* plan = linked ? nullptr : plans_.find(entity);
    std::optional<dxf::Layout> layout;
    const DxfKept::HatchLinks* links = nullptr;
    if (!plan) {
        layout = dxf::entity_layout(entity, drawing_);
        if (kept_ && entity.type == "HATCH")
            if (auto found = kept_->hatch_links.find(entity.id); found != kept_->hatch_links.end())
                links = &found->second;
        // An insert keeps the subclass its file gave, whatever its rows and columns.
        if (kept_ && entity.type == "INSERT")
            if (auto found = kept_->insert_subclasses.find(entity.id);
                found != kept_->insert_subclasses.end())
                layout->subclasses.back() = found->second;
    }
    tag(0, plan ? plan->dxf_type : layout->dxf_type);
    tag(5, handle);
    if (kept_)
        if (auto reactors = kept_->reactors.find(entity.id); reactors != kept_->reactors.end())
            entity_reactors(reactors->second);
    tag(330, owner);
    begin_object(entity.id);
    if (plan)
        planned_body(*plan, entity);
    else
        body(*layout, attributes != nullptr, links);
    end_object();
    xdata(entity.xdata);
    if (attributes)
        for (const KeptObject& attribute : *attributes) write_kept(attribute, handle);
}

void Writer::planned_body(const dxf::LayoutPlan& plan, const Entity& entity)
{
    // While the entity has the groups its form was read with, they stand in
    // the plan's order, which is theirs.
    check_form(
        entity.groups.size(), [&](size_t i) { return entity.groups[i].code; }, plan.subclasses.size());
    auto write_group = [&](size_t index) {
        const Group& g = entity.groups[index];
        if (left_out_as_read(index, g)) return;
        if (dxf::is_degree_angle(plan.dxf_type, g.code))
            degrees(g.code, g.real);
        else
            group_as_read(g, false);
    };
    if (form_holds_ && !form_->order.empty()) {
        write_in_file_order(plan.subclasses, false, write_group, [](size_t) {});
        return;
    }
    size_t step = 0;
    for (size_t s = 0; s < plan.subclasses.size(); ++s) {
        tag(100, plan.subclasses[s]);
        for (; step < plan.steps.size() && plan.steps[step].subclass == int(s); ++step)
            write_group(plan.steps[step].index);
    }
}

bool Writer::finite_values(const Entity& entity) const
{
    auto finite = [&](const Group& g) {
        switch (g.kind()) {
            case ValueKind::Real:
                return std::isfinite(g.real) && (!dxf::is_degree_angle(entity.type, g.code) ||
                                                 std::isfinite(dxf::radians_to_degrees(g.real)));
            case ValueKind::Point:
                return std::isfinite(g.point.x) && std::isfinite(g.point.y) && std::isfinite(g.point.z);
            default:
                return true;
        }
    };
    for (const Group& g : entity.groups)
        if (!finite(g)) return false;
    for (const XDataApp& app : entity.xdata)
        for (const Group& item : app.items)
            if (!finite(item)) return false;
    return true;
}

}  // namespace host::dxf
