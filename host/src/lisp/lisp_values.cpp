// Taking LISP values apart as the builtins take their arguments, and building lists.
#include "lisp/lisp_values.h"

namespace host {

namespace lisp {

[[noreturn]] void bad_type(const char* what, const LispValue& v)
{
    throw LispError(std::string("bad argument type: ") + what + ": " + v.printed());
}

void need_args(const std::vector<LispValue>& args, size_t least, size_t most)
{
    if (args.size() < least) throw LispError("too few arguments");
    if (args.size() > most) throw LispError("too many arguments");
}

bool is_number(const LispValue& v)
{
    return v.kind == LispValue::Int || v.kind == LispValue::Real;
}
double number(const LispValue& v)
{
    if (v.kind == LispValue::Int) return static_cast<double>(v.integer);
    if (v.kind == LispValue::Real) return v.real;
    bad_type("numberp", v);
}
const std::string& string_arg(const LispValue& v)
{
    if (v.kind != LispValue::Str) bad_type("stringp", v);
    return v.text;
}
long int_arg(const LispValue& v)
{
    if (v.kind != LispValue::Int) bad_type("fixnump", v);
    return v.integer;
}

// A list's items; nil is the empty list; a point is the list of its coordinates.
// A dotted list is no proper list.
std::vector<LispValue> list_items(const LispValue& v)
{
    if (v.kind == LispValue::Nil) return {};
    if (v.kind == LispValue::List && v.dotted) throw LispError("bad list: " + v.printed());
    if (v.kind == LispValue::List) return v.items;
    if (v.kind == LispValue::Point) return {make_real(v.point.x), make_real(v.point.y), make_real(v.point.z)};
    bad_type("listp", v);
}

LispValue list_of(std::vector<LispValue> items)
{
    LispValue v;
    v.kind = items.empty() ? LispValue::Nil : LispValue::List;
    v.items = std::move(items);
    return v;
}

// The first item of a list (of a pair or a point too); nil for nil.
LispValue car_of(const LispValue& v)
{
    if (v.kind == LispValue::Nil) return LispValue{};
    if (v.kind == LispValue::Point) return make_real(v.point.x);
    if (v.kind != LispValue::List) bad_type("consp", v);
    return v.items.front();
}

// What follows the first item: the cdr of a pair (a . b) is b.
LispValue cdr_of(const LispValue& v)
{
    if (v.kind == LispValue::Nil) return LispValue{};
    if (v.kind == LispValue::Point) return list_of({make_real(v.point.y), make_real(v.point.z)});
    if (v.kind != LispValue::List) bad_type("consp", v);
    if (v.dotted && v.items.size() == 2) return v.items[1];
    LispValue rest = v;
    rest.items.erase(rest.items.begin());
    if (rest.items.empty()) return LispValue{};
    return rest;
}

bool values_equal(const LispValue& a, const LispValue& b)
{
    if (is_number(a) && is_number(b)) return number(a) == number(b);
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case LispValue::Str:
        case LispValue::Symbol:
            return a.text == b.text;
        case LispValue::Point:
            return a.point == b.point;
        case LispValue::Name:
            return a.name[0] == b.name[0] && a.name[1] == b.name[1];
        case LispValue::List:
            if (a.items.size() != b.items.size() || a.dotted != b.dotted) return false;
            for (size_t i = 0; i < a.items.size(); ++i)
                if (!values_equal(a.items[i], b.items[i])) return false;
            return true;
        default:
            return true;
    }
}

std::string princ_text(const LispValue& v)
{
    return v.kind == LispValue::Str ? v.text : v.printed();
}

}  // namespace lisp

}  // namespace host
