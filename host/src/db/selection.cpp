// The geometry of selections and picks, and the entities a selection may take.
#include "db/selection.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "db/entities.h"
#include "db/spatial_index.h"
#include "db/sysvars.h"

namespace host {

namespace {

bool is_main_type(std::string_view type)
{
    // VERTEX and SEQEND entities are never picked or selected themselves.
    return type != "VERTEX" && type != "SEQEND";
}

bool is_main(const Entity& e)
{
    return is_main_type(e.type);
}

}  // namespace

bool LayerSight::sees(const Entity& e) const
{
    const Group* layer = e.find(8);
    // An entity without a layer group counts as on layer "0".
    return sees(layer ? std::string_view(layer->text) : "0");
}

bool LayerSight::sees(std::string_view layer) const
{
    // The answer for the last layer asked is kept, so a run of entities on one layer looks the
    // layer up once.
    if (!known_ || layer != layer_) {
        layer_ = layer;
        seen_ = !layer_frozen(drawing_, layer_) && !layer_off(drawing_, layer_);
        known_ = true;
    }
    return seen_;
}

bool entity_in_window(const Drawing& drawing, const Entity& entity, Point3 corner1, Point3 corner2)
{
    return shape_in_window(shape_of(drawing, entity), rect_of(corner1, corner2));
}

bool entity_crosses_window(const Drawing& drawing, const Entity& entity, Point3 corner1, Point3 corner2)
{
    return shape_crosses_window(shape_of(drawing, entity), rect_of(corner1, corner2));
}

bool entity_crosses_fence(const Drawing& drawing, const Entity& entity, const std::vector<Point3>& fence)
{
    std::vector<Vec2> line;
    line.reserve(fence.size());
    // The fence is tested in plan: the z of its points is dropped.
    for (const Point3& p : fence) line.push_back(flat(p));
    return shape_crosses_fence(shape_of(drawing, entity), line);
}

long entity_at_point(Drawing& drawing, Point3 point, double tolerance)
{
    // The rest of the search goes through a const view of the drawing.
    const Drawing& seen = drawing;
    const LayerSight sight(seen);
    long best_id = 0;
    double best = INFINITY;
    // The index is asked for a square of side 2 × reach around the point; the exact distance below
    // then decides.
    const double reach = tolerance + kShapeTolerance;
    for (long id :
         seen.spatial().meeting(seen, {point.x - reach, point.y - reach, point.x + reach, point.y + reach})) {
        Entity scratch;
        const Entity* e = seen.look(id, scratch);
        // Erased entities, vertices and sequence ends, and entities on frozen or off layers,
        // cannot be picked.
        if (!e || e->erased || !is_main(*e) || !sight.sees(*e)) continue;
        const double d = shape_distance(shape_of(seen, *e), flat(point));
        // Strictly nearer wins, so of two at the same distance the first met is kept; 0 comes back
        // when nothing is within reach.
        if (d <= reach && d < best) {
            best = d;
            best_id = id;
        }
    }
    return best_id;
}

bool SelectionCandidates::accepts(const Entity& e) const
{
    // Entities with a nonzero owner are not offered.
    if (e.erased || !is_main(e) || e.owner != 0) return false;
    if (visible_only && !sight.sees(e)) return false;
    // Without a filter every remaining entity passes.
    return !filter || filter_matches(e, *filter);
}

// The entities of the ids (in drawing order) that are accepted and pass the
// test. An entity whose type the filter refuses is passed over before it is
// unpacked: a drawing holds few types, each judged once.
template <class Test>
std::vector<long> SelectionCandidates::among(std::span<const long> ids, Test test) const
{
    std::vector<long> out;
    Entity scratch;
    std::vector<std::pair<const std::string*, bool>> judged;
    // Types are compared by address first, so entities sharing one type string cost no text
    // comparison; a new type is judged by the filter once and remembered.
    const auto type_passes = [&](const std::string& type) {
        for (const auto& [seen, passes] : judged)
            if (seen == &type || *seen == type) return passes;  // mostly the type of one form
        const bool passes = type_may_pass(type, *filter);
        judged.emplace_back(&type, passes);
        return passes;
    };
    // Without a test, and with a filter of types alone, an entity is
    // judged by its outline, which leaves it packed.
    if (std::is_same_v<Test, Any> && (!filter || by_type_alone(*filter))) {
        EntityStore::Outline o;
        for (long id : ids) {
            if (filter && !type_passes(drawing.store.type_of(id))) continue;
            // Reads the erased flag, owner, type and layer from the packed outline, making the
            // same checks as accepts.
            if (!drawing.store.outline(id, o) || o.erased || o.owner != 0 || !is_main_type(*o.type)) continue;
            if (!visible_only || sight.sees(o.layer)) out.push_back(id);
        }
        return out;
    }
    for (long id : ids) {
        if (filter && !type_passes(drawing.store.type_of(id))) continue;
        const Entity* e = drawing.look(id, scratch);
        if (e && accepts(*e) && test(*e)) out.push_back(id);
    }
    return out;
}

std::vector<long> SelectionCandidates::among(std::span<const long> ids) const
{
    return among(ids, Any{});
}

std::vector<long> SelectionCandidates::all() const
{
    return among(drawing.model.ids());
}

std::vector<long> SelectionCandidates::window(const Rect& r, bool wholly) const
{
    return among(drawing.spatial().meeting(drawing, r), [&](const Entity& e) {
        const Shape s = shape_of(drawing, e);
        return wholly ? shape_in_window(s, r) : shape_crosses_window(s, r);
    });
}

std::vector<long> SelectionCandidates::fence(const std::vector<Vec2>& line) const
{
    std::vector<long> near;
    // Each fence segment asks the index separately; an entity near several segments appears
    // several times until the sort and unique below.
    for (size_t i = 1; i < line.size(); ++i) {
        const std::vector<long> piece = drawing.spatial().near_segment(drawing, line[i - 1], line[i]);
        near.insert(near.end(), piece.begin(), piece.end());
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    // The test runs on each entity once, against the whole fence.
    return among(near, [&](const Entity& e) { return shape_crosses_fence(shape_of(drawing, e), line); });
}

}  // namespace host
