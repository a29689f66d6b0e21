// Editing entities already drawn: the pending field change written into an
// entity's list (acdbEntMod), and erasing.
#include "entity_edit.h"

#include <cstdlib>
#include <cstring>

#include "ent_list_builder.h"
#include "finite_values.h"
#include "resbuf_util.h"

ent_mod_pending_rec& ent_mod_pending()
{
    static ent_mod_pending_rec pending;
    return pending;
}

namespace {

// Sets the value of a group node from the pending field.
void set_node_value(resbuf* node, const ent_mod_pending_rec& p)
{
    switch (p.kind) {
        case 0:
            node->resval.rint = static_cast<short>(p.int16);
            break;
        case 1:
            node->resval.rlong = p.int32;
            break;
        case 2:
            node->resval.rreal = p.real;
            break;
        case 3: {
            std::free(node->resval.rstring);
            char* copy = static_cast<char*>(std::malloc(p.text.size() + 1));
            std::memcpy(copy, p.text.c_str(), p.text.size() + 1);
            node->resval.rstring = copy;
            break;
        }
        case 4:
            point_to_ads(p.point, node->resval.rpoint);
            break;
    }
}

// A real or a point to write is finite, or the refusal is said: no drawing
// file holds another.
bool pending_value_finite(const ent_mod_pending_rec& p)
{
    const std::string part = "group " + std::to_string(p.code);
    if (p.kind == 2) return finite_value_ok(p.real, "The entity is not changed", part.c_str());
    if (p.kind == 4) return finite_point_ok(p.point, "The entity is not changed", part.c_str());
    return true;
}

}  // namespace

int ent_mod_apply(const ads_name entity)
{
    ent_mod_pending_rec& p = ent_mod_pending();
    if (p.kind < 0 || p.kind > 4) return 0;
    if (!pending_value_finite(p)) {
        ++p.fail_count;
        return 0;
    }
    resbuf* list = acdbEntGet(entity);
    bool ok = false;
    if (list) {
        // The field replaces the entity's own group of that code; an entity without
        // one gets it added before its extended data.
        resbuf* found = nullptr;
        resbuf* before_xdata = nullptr;
        for (resbuf* node = list; node; node = node->rbnext) {
            if (node->restype == -3) break;
            if (node->restype == p.code && !found) found = node;
            before_xdata = node;
        }
        if (!found) {
            found = acutNewRb(p.code);
            if (p.kind == 3) found->resval.rstring = nullptr;
            found->rbnext = before_xdata->rbnext;
            before_xdata->rbnext = found;
        }
        set_node_value(found, p);
        ok = acdbEntMod(list) == RTNORM;
        acutRelRb(list);
    }
    if (ok) {
        ++p.ok_count;
        return 1;
    }
    ++p.fail_count;
    acutPrintf("\nModified entities failed.");
    return 0;
}

int ss_ent_mod_apply(const ads_name set, long index)
{
    ads_name entity;
    if (acedSSName(set, index, entity) != RTNORM) return 0;
    int rc = ent_mod_apply(entity);
    acdbEntUpd(entity);
    return rc;
}

void ss_erase_all(const ads_name set)
{
    long length = 0;
    if (acedSSLength(set, &length) == RTNORM) {
        for (long i = 0; i < length; ++i) {
            ads_name entity;
            if (acedSSName(set, i, entity) == RTNORM) acdbEntDel(entity);
        }
    }
    acedSSFree(set);
}

void ss_erase_layer(const std::string& layer)
{
    ent_list_builder filter;
    filter.text(8, layer);
    ads_name set;
    if (acedSSGet("X", nullptr, nullptr, filter.list(), set) != RTNORM) return;
    ss_erase_all(set);
}
