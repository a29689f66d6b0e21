// The LISP value: what a document's LISP variables hold, what plug-ins' LISP
// functions take and give, and what the host's LISP (lisp/) evaluates to.
#pragma once

#include <string>
#include <vector>

#include "db/drawing.h"

namespace host {

// A LISP value as the evaluator holds it.
struct LispValue {
    enum Kind { Nil, T, Int, Real, Str, Point, Name, List, Symbol } kind = Nil;
    long integer = 0;
    double real = 0;
    std::string text;  // a string's text, a symbol's name
    Point3 point;
    long name[2] = {0, 0};
    std::vector<LispValue> items;
    // A List whose last item is the cdr of its last pair: (a . b), (a b . c).
    bool dotted = false;
    std::string printed() const;  // as LISP prints it: (50 . 0.523599), (10 0.0 0.0 0.0)
};
// The list of items followed by tail, as cons builds it: a list or a point as
// tail goes on the list ((10 . (1 2 3)) is (10 1 2 3)), nil ends it, any other
// value makes a dotted list.
LispValue lisp_list_with_tail(std::vector<LispValue> items, LispValue tail);

}  // namespace host
