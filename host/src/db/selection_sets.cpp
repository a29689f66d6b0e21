// The open selection sets and each drawing's previous selection.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "db/notices.h"
#include "db/selection.h"

namespace host {

namespace {

// An open selection set: its members in order, and, once entities are added to
// it or taken from it one at a time, a hash of them so that each such call
// costs the same however large the set is.
struct SelectionSet {
    std::vector<long> members;
    std::unordered_set<long> lookup;
    bool looked_up = false;

    bool has(long id)
    {
        if (!looked_up) {
            lookup.insert(members.begin(), members.end());
            looked_up = true;
        }
        return lookup.count(id) != 0;
    }
    void add(long id)
    {
        if (has(id)) return;
        members.push_back(id);
        lookup.insert(id);
    }
    bool remove(long id)
    {
        if (!has(id)) return false;
        lookup.erase(id);
        members.erase(std::find(members.begin(), members.end(), id));
        return true;
    }
};

struct SetRegistry {
    std::map<long, SelectionSet> sets;
};
SetRegistry& registry()
{
    static SetRegistry r;
    return r;
}

}  // namespace

long selection_set_create(std::vector<long> ids)
{
    SetRegistry& r = registry();
    if (r.sets.size() >= kMaxSelectionSets) {
        notice("\n*Too many selection sets open* (at most 128); free some with acedSSFree.");
        return 0;
    }
    const long id = Drawing::next_id();
    r.sets[id].members = std::move(ids);
    return id;
}

const std::vector<long>* selection_set_members(long set_id)
{
    auto it = registry().sets.find(set_id);
    return it == registry().sets.end() ? nullptr : &it->second.members;
}

size_t selection_sets_open()
{
    return registry().sets.size();
}

bool selection_set_free(long set_id)
{
    return registry().sets.erase(set_id) != 0;
}

bool selection_set_add(long set_id, long id)
{
    auto it = registry().sets.find(set_id);
    if (it == registry().sets.end()) return false;
    it->second.add(id);
    return true;
}

bool selection_set_remove(long set_id, long id)
{
    auto it = registry().sets.find(set_id);
    return it != registry().sets.end() && it->second.remove(id);
}

std::vector<long> previous_selection(const Drawing& drawing)
{
    std::vector<long> out;
    for (long id : drawing.previous_selection_ids)
        if (drawing.store.contains(id) && !drawing.store.erased(id)) out.push_back(id);
    return out;
}

void keep_previous_selection(Drawing& drawing, std::vector<long> ids)
{
    drawing.previous_selection_ids = std::move(ids);
}

}  // namespace host
