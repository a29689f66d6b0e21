// LISP values printed as LISP shows them ((50 . 0.523599), (10 0.0 0.0 0.0),
// "text" with its escapes), and lists built as cons builds them.
#include "session/lisp_value.h"

#include <cmath>
#include <cstdio>

#include "db/names.h"

namespace host {

namespace {

std::string real_printed(double r)
{
    if (std::isnan(r)) return "nan";
    if (std::isinf(r)) return r < 0 ? "-inf" : "inf";
    char buffer[64];
    // %.6g keeps six significant digits: 0.5235987 prints as 0.523599 and 1e20 as 1e+20.
    std::snprintf(buffer, sizeof buffer, "%.6g", r);
    std::string text = buffer;
    size_t e = text.find('e');
    // A real without a point gets ".0" before any exponent, so 1 prints "1.0" and 1e+20 prints
    // "1.0e+20", never looking like an integer.
    if (text.find('.') == std::string::npos) {
        if (e == std::string::npos)
            text += ".0";
        else
            text.insert(e, ".0");
    }
    return text;
}

std::string string_printed(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\x1b':
                out += "\\e";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

LispValue real_value(double r)
{
    LispValue v;
    v.kind = LispValue::Real;
    v.real = r;
    return v;
}

}  // namespace

std::string LispValue::printed() const
{
    switch (kind) {
        case Nil:
            return "nil";
        case T:
            return "T";
        case Int:
            return std::to_string(integer);
        case Real:
            return real_printed(real);
        case Str:
            return string_printed(text);
        case Symbol:
            return upper_text(text);
        case Point:
            return "(" + real_printed(point.x) + " " + real_printed(point.y) + " " + real_printed(point.z) +
                   ")";
        case Name: {
            char buffer[64];
            // Only the first word of the name is printed, in hexadecimal.
            std::snprintf(buffer, sizeof buffer, "<Entity name: %lx>", name[0]);
            return buffer;
        }
        case List: {
            std::string out = "(";
            for (size_t i = 0; i < items.size(); ++i) {
                // Only the last item of a dotted list is preceded by " . ": items 8 and "0" print
                // as (8 . "0"), items a, b, c as (a b . c).
                if (i) out += dotted && i + 1 == items.size() ? " . " : " ";
                out += items[i].printed();
            }
            return out + ")";
        }
    }
    // A kind that none of the cases names prints as nil.
    return "nil";
}

LispValue lisp_list_with_tail(std::vector<LispValue> items, LispValue tail)
{
    LispValue list;
    list.items = std::move(items);
    switch (tail.kind) {
        case LispValue::Nil:
            break;
        case LispValue::List:
            for (LispValue& item : tail.items) list.items.push_back(std::move(item));
            // A tail that is itself dotted leaves the joined list dotted: items (a) with tail (b .
            // c) give (a b . c).
            list.dotted = tail.dotted;
            break;
        case LispValue::Point:
            // A point tail adds its three coordinates as reals, so (10) with (1 2 3) gives (10 1.0
            // 2.0 3.0).
            for (double coordinate : {tail.point.x, tail.point.y, tail.point.z})
                list.items.push_back(real_value(coordinate));
            break;
        default:
            list.items.push_back(std::move(tail));
            list.dotted = true;
    }
    // The kind is set after joining because an empty list is nil: no items with a nil tail give
    // Nil, not an empty List.
    list.kind = list.items.empty() ? LispValue::Nil : LispValue::List;
    return list;
}

}  // namespace host
