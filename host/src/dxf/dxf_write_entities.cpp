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
    for (size_t s = 0; s < layout.subclasses.size(); ++s) {
        tag(100, layout.subclasses[s]);
        // The attributes that follow a block reference are announced first in it.
        if (attributes && s == 1) tag(66, 1L);
        for (const auto& placed : layout.groups) {
            if (placed.subclass != int(s)) continue;
            if (links && placed.sources_of_path >= 0)
                hatch_sources(links->paths[size_t(placed.sources_of_path)]);
            else
                placed_group(layout, placed);
        }
    }
}

void Writer::placed_group(const dxf::Layout& layout, const dxf::PlacedGroup& placed)
{
    if (dxf::is_degree_angle(layout.dxf_type, placed.group.code))
        degrees(placed.group.code, placed.group.real);
    else
        group(placed.group, placed.flat || given_flat(placed.group));
}

bool Writer::given_flat(const Group& g)
{
    if (!flat_form_ || g.kind() != ValueKind::Point) return false;
    int which = -1;
    for (auto& [code, count] : flat_seen_)
        if (code == g.code) which = count++;
    if (which < 0) flat_seen_.emplace_back(g.code, 1), which = 0;
    return g.point.z == 0 &&
           std::find(flat_form_->begin(), flat_form_->end(), std::pair{g.code, which}) != flat_form_->end();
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
    const dxf::LayoutPlan* plan = plans_.find(entity);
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
    flat_form_ = kept_ ? kept_->flat_points.find(entity.id) : nullptr;
    flat_seen_.clear();
    if (plan)
        planned_body(*plan, entity);
    else
        body(*layout, attributes != nullptr, links);
    flat_form_ = nullptr;
    xdata(entity.xdata);
    if (attributes)
        for (const KeptObject& attribute : *attributes) write_kept(attribute, handle);
}

void Writer::planned_body(const dxf::LayoutPlan& plan, const Entity& entity)
{
    size_t step = 0;
    for (size_t s = 0; s < plan.subclasses.size(); ++s) {
        tag(100, plan.subclasses[s]);
        for (; step < plan.steps.size() && plan.steps[step].subclass == int(s); ++step) {
            const Group& g = entity.groups[plan.steps[step].index];
            if (dxf::is_degree_angle(plan.dxf_type, g.code))
                degrees(g.code, g.real);
            else
                group(g, given_flat(g));
        }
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
