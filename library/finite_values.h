// The last guard against numbers that no drawing file holds: a coordinate,
// angle or other value that is not finite (an infinity, or not a number, as an
// overflow or a division by zero earlier on gives) is refused by the entity
// makers and by the editing of drawn entities, with what it belongs to named
// on the command line, and nothing is drawn or changed. A DXF reader takes no
// such number back, so a drawing saved with one would lose the entity.
#pragma once

#include <string_view>

#include "ads.h"
#include "points.h"

bool point_finite(const point3d_rec& p);

// true when the point is finite; otherwise says "<refused>: its <part> (x,y,z)
// is not a finite point." (refused as "The line is not drawn") and gives false.
bool finite_point_ok(const point3d_rec& p, std::string_view refused, const char* part);
// The same for one value: "<refused>: its <part> (v) is not a finite number."
bool finite_value_ok(double value, std::string_view refused, const char* part);
// Every real and point group of an entity list, each named by its group code
// and the entity by its type ("The TEXT is not drawn: its group 1040 ...").
bool finite_groups_ok(const resbuf* list);
