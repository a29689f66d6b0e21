// What a selection takes from a drawing: the entities a pick, window, crossing
// or fence finds (exact tests on their plan shapes, over the spatial index),
// those a filter passes, and the open selection sets. The host API's
// acedSSGet and its companions (dbapi/selection_calls.cpp) ask the user and
// hand out the sets.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/drawing.h"
#include "db/selection_filter.h"
#include "db/shapes.h"

namespace host {

// The main entity of model space nearest the point (in plan) within the
// tolerance, among those not erased and not on a frozen or off layer; 0 when none.
long entity_at_point(Drawing& drawing, Point3 point, double tolerance);

// Window ("W": wholly inside), crossing ("C": inside or crossing the edges) and
// fence (crossing the fence line) tests of one entity, exact over the whole drawing.
bool entity_in_window(const Drawing& drawing, const Entity& entity, Point3 corner1, Point3 corner2);
bool entity_crosses_window(const Drawing& drawing, const Entity& entity, Point3 corner1, Point3 corner2);
bool entity_crosses_fence(const Drawing& drawing, const Entity& entity, const std::vector<Point3>& fence);

// Whether layers are seen (on and thawed), remembered for the layer asked last:
// the entities of a selection mostly lie on a few layers.
class LayerSight {
public:
    explicit LayerSight(const Drawing& drawing) : drawing_(drawing) {}
    bool sees(const Entity& e) const;
    bool sees(std::string_view layer) const;

private:
    const Drawing& drawing_;
    mutable std::string layer_;
    mutable bool seen_ = false;
    mutable bool known_ = false;
};

// The entities a selection may take: main entities of model space, not erased,
// that pass the filter (when there is one) and, with visible_only, lie on a
// layer that is seen. Each way of finding them gives them in drawing order.
struct SelectionCandidates {
    const Drawing& drawing;
    const Filter* filter;
    bool visible_only;
    LayerSight sight{drawing};

    bool accepts(const Entity& e) const;
    // Those of the ids that are accepted.
    std::vector<long> among(std::span<const long> ids) const;
    std::vector<long> all() const;
    // Window (wholly inside) or crossing: only the entities whose extents meet
    // the window can be in it or cross it.
    std::vector<long> window(const Rect& r, bool wholly) const;
    std::vector<long> fence(const std::vector<Vec2>& line) const;

private:
    template <class Test>
    std::vector<long> among(std::span<const long> ids, Test test) const;
    struct Any {
        bool operator()(const Entity&) const { return true; }
    };
};

// The open selection sets, for the API and the host's own code (the LISP
// evaluator, commands given a set). The most sets open at once:
inline constexpr size_t kMaxSelectionSets = 128;
// A new set holding the ids; 0 (and a notice) when kMaxSelectionSets are open.
long selection_set_create(std::vector<long> ids);
// The members of an open set; nullptr when the id names no open set.
const std::vector<long>* selection_set_members(long set_id);
size_t selection_sets_open();
// Each false when the set id names no open set (or, removing, the entity is no member).
bool selection_set_free(long set_id);
bool selection_set_add(long set_id, long id);  // an entity already in the set is not added again
bool selection_set_remove(long set_id, long id);
// What the user's last selection in the drawing held, kept after its set is
// freed, without the entities erased since.
std::vector<long> previous_selection(const Drawing& drawing);
void keep_previous_selection(Drawing& drawing, std::vector<long> ids);

}  // namespace host
