// Per-drawing state of the commands: the drawing a state belongs to, and the
// register of every state so that a closing document is forgotten by all.
#include "drawing_state.h"

#include <strings.h>

#include <vector>

#include "acdocman.h"
#include "settings_store.h"

namespace {

std::vector<drawing_state_base*>& registered()
{
    // Made before the first state finishes its construction, so it outlives them all.
    static std::vector<drawing_state_base*> states;
    return states;
}

}  // namespace

drawing_place drawing_place_current()
{
    return drawing_place{acDocManager->curDocument(), dwg_full_path()};
}

bool drawing_place_same(const drawing_place& a, const drawing_place& b)
{
    return a.document == b.document && strcasecmp(a.path.c_str(), b.path.c_str()) == 0;
}

drawing_state_base::drawing_state_base()
{
    registered().push_back(this);
}

drawing_state_base::~drawing_state_base()
{
    std::erase(registered(), this);
}

bool drawing_state_base::track()
{
    const drawing_place current = drawing_place_current();
    if (loaded_ && drawing_place_same(current, place_)) return true;
    loaded_ = false;
    place_ = current;
    return false;
}

bool drawing_state_base::first_use()
{
    if (track()) return false;
    reset();
    return true;
}

void drawing_state_base::forget()
{
    loaded_ = false;
    place_ = drawing_place{};
    reset();
}

void drawing_states_forget(const AcApDocument* document)
{
    for (drawing_state_base* state : registered())
        if (state->place_.document == document) state->forget();
}
