// The host API's entity functions: acdbEntGet, acdbEntGetX, acdbEntMake,
// acdbEntMod, acdbEntDel, acdbEntNext, acdbEntLast and acdbEntUpd, over the
// current document's drawing, by the entity rules of db/entities.h.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads.h"
#include "db/entities.h"
#include "db/list_stamps.h"
#include "db/names.h"
#include "db/resbuf_convert.h"
#include "db/wildcard.h"
#include "dbapi/current_drawing.h"

using namespace std::string_view_literals;
using namespace host;

namespace {

// Whether every real and point a result-buffer list holds is finite.
bool list_numbers_finite(const resbuf* list)
{
    for (const resbuf* node = list; node; node = node->rbnext) {
        const RbValue kind = restype_value(node->restype);
        if (kind == RbValue::Real && !std::isfinite(node->resval.rreal)) return false;
        if (kind == RbValue::Point) {
            const double* p = node->resval.rpoint;
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) ||
                (node->restype != RTPOINT && !std::isfinite(p[2])))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" {

resbuf* acdbEntGet(const ads_name name)
{
    const Drawing* open = current_drawing_or_null();
    if (!open) return nullptr;
    const Drawing& drawing = *open;
    // A reader of a large drawing asks for millions of lists: one of a packed
    // entity is made from its words, without unpacking it.
    resbuf* list = nullptr;
    if (drawing.store.packed_list(id_of(name), list)) return list;
    // Kept from call to call, so that reading a drawing entity by entity
    // does not allocate the groups of each afresh.
    thread_local Entity scratch;
    const Entity* entity = drawing.look(id_of(name), scratch);
    if (!entity || entity->erased) return nullptr;
    if (entity->type == "BLOCK"sv)
        return entity_list_rb(entity->id, entity->type, shown_groups(drawing, *entity));
    return entity_list_rb(entity->id, entity->type, entity->groups);
}

resbuf* acdbEntGetX(const ads_name name, const resbuf* apps)
{
    const Drawing* open = current_drawing_or_null();
    if (!open) return nullptr;
    const Drawing& drawing = *open;
    Entity scratch;
    const Entity* entity = drawing.look(id_of(name), scratch);
    if (!entity || entity->erased) return nullptr;
    std::vector<std::string> wanted;
    for (const resbuf* node = apps; node; node = node->rbnext)
        if ((node->restype == RTSTR || node->restype == 1001) && node->resval.rstring)
            wanted.push_back(node->resval.rstring);
    std::vector<XDataApp> shown;
    for (const XDataApp& app : entity->xdata) {
        if (std::any_of(wanted.begin(), wanted.end(),
                        [&](const std::string& w) { return wildcard_match(app.app, w); }))
            shown.push_back(app);
    }
    return entity_list_rb(entity->id, entity->type, shown_groups(drawing, *entity), &shown);
}

int acdbEntMake(const resbuf* list)
{
    Drawing* drawing = current_drawing_or_null();
    if (!drawing) return RTERROR;
    // Entities made in bulk come as lists like the ones before but for their places and texts.
    // A list holding a number that is no finite value is refused, and named, by entity_make.
    ListStamps& stamps = drawing->list_stamps();
    if (list_numbers_finite(list) && stamps.make(*drawing, list)) return RTNORM;
    ParsedEntityList parsed = parse_entity_list(list);
    if (!parsed.ok || parsed.type.empty()) return RTERROR;
    const std::string type = upper_text(parsed.type);
    const bool stamp = !parsed.has_xdata && !unread_by_checks(type, parsed.groups).empty();
    long id = 0;
    const int status = entity_make(*drawing, parsed.type, std::move(parsed.groups), parsed.xdata, &id);
    if (status == RTNORM && stamp && id) stamps.keep(*drawing, list, type, id);
    return status;
}

int acdbEntMod(const resbuf* list)
{
    const ParsedEntityList parsed = parse_entity_list(list);
    Drawing* open = current_drawing_or_null();
    if (!parsed.ok || parsed.id == 0 || !open) return RTERROR;
    Drawing& drawing = *open;
    const std::string& type = drawing.store.type_of(parsed.id);
    if (type.empty()) return RTERROR;
    if (!parsed.type.empty() && !same_text(parsed.type, type)) return RTERROR;  // the type cannot change
    return entity_modify(drawing, parsed.id, parsed.groups, parsed.has_xdata, parsed.xdata);
}

int acdbEntUpd(const ads_name name)
{
    const Drawing* drawing = current_drawing_or_null();
    return drawing && drawing->store.contains(id_of(name)) ? RTNORM : RTERROR;
}

int acdbEntDel(const ads_name name)
{
    Drawing* drawing = current_drawing_or_null();
    return drawing ? entity_erase_toggle(*drawing, id_of(name)) : RTERROR;
}

int acdbEntNext(const ads_name name, ads_name result)
{
    const Drawing* open = current_drawing_or_null();
    if (!result || !open) return RTERROR;
    const Drawing& drawing = *open;
    std::optional<std::span<const long>> list = drawing.model.ids();
    size_t start = 0;
    if (name && !ads_name_nil(name)) {
        Entity scratch;
        const Entity* entity = drawing.look(id_of(name), scratch);
        if (!entity) return RTERROR;
        list = drawing.container_of(*entity);
        auto place = drawing.index_in_container(*entity);
        if (!list || !place) return RTERROR;
        start = *place + 1;
    }
    for (size_t i = start; i < list->size(); ++i) {
        const long id = (*list)[i];
        if (drawing.store.contains(id) && !drawing.store.erased(id)) {
            set_name(result, id);
            return RTNORM;
        }
    }
    return RTERROR;
}

int acdbEntLast(ads_name result)
{
    const Drawing* drawing = current_drawing_or_null();
    if (!result || !drawing) return RTERROR;
    const long id = drawing->last_main();
    if (!id) return RTERROR;
    set_name(result, id);
    return RTNORM;
}

}  // extern "C"
