// The drawing the host API's database functions work on: the current
// document's.
#pragma once

#include "db/drawing.h"

namespace host {

// The drawing of the current document (there must be one), and the same or
// nullptr when no drawing is open, for the API functions to refuse the call.
Drawing& current_drawing();
Drawing* current_drawing_or_null();

}  // namespace host
