// The values the host's LISP works with, as the reader, the builtins and the
// evaluator share them: making them, taking arguments apart, and the error
// every LISP function reports its faults with.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "session/session.h"

namespace host::lisp {

// An error reported as "; error: <text>".
struct LispError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline LispValue make_int(long n)
{
    LispValue v;
    v.kind = LispValue::Int;
    v.integer = n;
    return v;
}
inline LispValue make_real(double r)
{
    LispValue v;
    v.kind = LispValue::Real;
    v.real = r;
    return v;
}
inline LispValue make_str(std::string s)
{
    LispValue v;
    v.kind = LispValue::Str;
    v.text = std::move(s);
    return v;
}
inline LispValue make_bool(bool b)
{
    LispValue v;
    v.kind = b ? LispValue::T : LispValue::Nil;
    return v;
}
inline bool is_nil(const LispValue& v)
{
    return v.kind == LispValue::Nil;
}

// Throws the error of an argument of the wrong kind.
[[noreturn]] void bad_type(const char* what, const LispValue& v);

void need_args(const std::vector<LispValue>& args, size_t least, size_t most);

bool is_number(const LispValue& v);
double number(const LispValue& v);
const std::string& string_arg(const LispValue& v);
long int_arg(const LispValue& v);

// A list's items; nil is the empty list; a point is the list of its coordinates.
// A dotted list is no proper list.
std::vector<LispValue> list_items(const LispValue& v);

LispValue list_of(std::vector<LispValue> items);

// The first item of a list (of a pair or a point too); nil for nil.
LispValue car_of(const LispValue& v);

// What follows the first item: the cdr of a pair (a . b) is b.
LispValue cdr_of(const LispValue& v);

bool values_equal(const LispValue& a, const LispValue& b);

// As princ shows a value: strings without quotes or escapes.
std::string princ_text(const LispValue& v);

}  // namespace host::lisp
