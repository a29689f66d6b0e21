// Editing entities already drawn: one field written from a pending field
// change, and erasing a selection set or a layer's entities.
#pragma once

#include <cstdint>
#include <string>

#include "ads.h"
#include "points.h"

// The pending field change that ent_mod_apply writes into an entity.
struct ent_mod_pending_rec {
    int kind = 0;  // 0 16-bit integer, 1 32-bit integer, 2 real, 3 text, 4 point
    int code = 0;  // the group code
    int int16 = 0;
    std::int32_t int32 = 0;
    double real = 0;
    std::string text;
    point3d_rec point;
    int ok_count = 0;    // successful changes
    int fail_count = 0;  // failed changes
};
ent_mod_pending_rec& ent_mod_pending();
// Writes the pending field into the entity; 1, or 0 (after "\nModified entities
// failed.") when the host refuses it or the kind is above 4.
int ent_mod_apply(const ads_name entity);
int ss_ent_mod_apply(const ads_name set, long index);

// Deletes every entity of the set and frees the set.
void ss_erase_all(const ads_name set);
// Deletes every entity on the layer.
void ss_erase_layer(const std::string& layer);
