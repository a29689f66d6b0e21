/*
 * Reads a selection filter from a resbuf chain into a tree of Filter nodes, then tests entities
 * against it. parse_filter turns the chain into groups, and parse_items consumes them recursively
 * through one shared index, putting the top-level items under an implicit And. filter_matches
 * walks And and Or nodes through filter_walk and judges each group test with test_matches, which
 * compares values by wildcard, number or point. It judges Not, Xor and extended-data nodes by
 * recursion. type_may_pass reuses the walk but lets every non-type test pass, and by_type_alone
 * tells when that answer is exact.
 */
#include "db/selection_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "db/entities.h"
#include "db/names.h"
#include "db/resbuf_convert.h"
#include "db/wildcard.h"

namespace host {

namespace {

// Accepts the listed operators, or any text with a comma such as ">,<,*", whose parts
// compare_point later applies one per coordinate; an unknown part there simply fails to match.
bool is_relational(const std::string& op)
{
    static const char* kOps[] = {"=", "!=", "/=", "<>", "<", "<=", ">", ">=", "*", "&", "&="};
    for (const char* o : kOps)
        if (op == o) return true;
    return op.find(',') != std::string::npos;  // a point's per-coordinate operators
}

// Parses filter items up to the closing "xxx>" of the group being read (or the
// end when closing is empty). false on a malformed filter.
bool parse_items(const std::vector<Group>& g, size_t& i, const std::string& closing, std::vector<Filter>& out)
{
    // i is shared with the recursive calls: a nested group's call returns with i just past its
    // closing item, and this loop resumes there.
    while (i < g.size()) {
        const Group& item = g[i];
        if (item.code == -4) {
            const std::string op = upper_text(item.text);
            ++i;
            // Only a group being read can close. At the top level closing is empty, so a stray
            // "AND>" falls through to is_relational, which rejects it.
            if (op == closing && !closing.empty()) return true;
            if (op == "<AND" || op == "<OR" || op == "<NOT" || op == "<XOR") {
                Filter group;
                group.kind = op == "<AND"   ? Filter::And
                             : op == "<OR"  ? Filter::Or
                             : op == "<NOT" ? Filter::Not
                                            : Filter::Xor;
                // The closing item is the opener without its "<": "<OR" is closed by "OR>".
                if (!parse_items(g, i, op.substr(1) + ">", group.children)) return false;
                // A "not" must hold exactly one item, an "xor" exactly two, and an "and" or "or"
                // at least one.
                if (group.kind == Filter::Not && group.children.size() != 1) return false;
                if (group.kind == Filter::Xor && group.children.size() != 2) return false;
                if ((group.kind == Filter::And || group.kind == Filter::Or) && group.children.empty())
                    return false;
                out.push_back(std::move(group));
                continue;
            }
            // An operator applies only to the single value group right after it, which must exist
            // and be neither another operator nor an extended-data marker.
            if (!is_relational(op) || i >= g.size() || g[i].code == -4 || g[i].code == -3) return false;
            Filter test;
            test.kind = Filter::Test;
            test.op = op;
            test.test = g[i++];
            out.push_back(std::move(test));
            continue;
        }
        if (item.code == -3) {
            Filter xdata;
            xdata.kind = Filter::XData;
            ++i;
            while (i < g.size() && g[i].code == 1001) xdata.apps.push_back(g[i++].text);
            if (xdata.apps.empty()) return false;
            out.push_back(std::move(xdata));
            continue;
        }
        Filter test;
        test.kind = Filter::Test;
        test.test = item;
        ++i;
        out.push_back(std::move(test));
    }
    // Running out of items is right only at the top level; inside a group it means the closing
    // item never came.
    return closing.empty();
}

bool compare_number(double value, const std::string& op, double wanted)
{
    // Equality allows a relative slack of 1e-10 times the larger of 1 and |wanted|: wanting 1e6
    // accepts values within 1e-4, wanting 0.5 within 1e-10.
    if (op == "=") return std::fabs(value - wanted) <= 1e-10 * std::max(1.0, std::fabs(wanted));
    if (op == "!=" || op == "/=" || op == "<>") return !compare_number(value, "=", wanted);
    if (op == "<") return value < wanted;
    if (op == "<=") return value <= wanted;
    if (op == ">") return value > wanted;
    if (op == ">=") return value >= wanted;
    if (op == "*") return true;
    // The bit operators truncate both sides to long. With wanted 6, value 5 passes "&" (5 & 6 is
    // 4) but fails "&=" (4 is not 6); any other operator fails.
    const long v = static_cast<long>(value), w = static_cast<long>(wanted);
    if (op == "&") return (v & w) != 0;
    if (op == "&=") return (v & w) == w;
    return false;
}

bool compare_point(const Point3& value, const std::string& op, const Point3& wanted)
{
    std::vector<std::string> ops;
    // Without commas, equality and inequality compare each coordinate within an absolute 1e-10,
    // and any other operator applies to all three coordinates.
    if (op.find(',') == std::string::npos) {
        if (op == "=" || op == "!=" || op == "/=" || op == "<>") {
            const bool same = std::fabs(value.x - wanted.x) <= 1e-10 &&
                              std::fabs(value.y - wanted.y) <= 1e-10 &&
                              std::fabs(value.z - wanted.z) <= 1e-10;
            return op == "=" ? same : !same;
        }
        ops = {op, op, op};
    } else {
        // With commas each part is one coordinate's operator and missing ones pad as "*": ">,<"
        // asks for x greater, y less and any z. Parts past the third are not used.
        size_t start = 0;
        for (size_t comma; (comma = op.find(',', start)) != std::string::npos; start = comma + 1)
            ops.push_back(op.substr(start, comma - start));
        ops.push_back(op.substr(start));
        while (ops.size() < 3) ops.push_back("*");
    }
    return compare_number(value.x, ops[0], wanted.x) && compare_number(value.y, ops[1], wanted.y) &&
           compare_number(value.z, ops[2], wanted.z);
}

bool value_matches(const Group& v, const Filter& f)
{
    const Group& wanted = f.test;
    {
        bool ok = false;
        switch (wanted.kind()) {
            // Text matches as a wildcard pattern. The inequality operators invert the match, "*"
            // passes anything, and any other operator needs a match.
            case ValueKind::Text: {
                const bool match = wildcard_match(v.text, wanted.text);
                ok = (f.op == "!=" || f.op == "/=" || f.op == "<>") ? !match : (f.op == "*" || match);
                break;
            }
            case ValueKind::Real:
                ok = compare_number(v.real, f.op, wanted.real);
                break;
            case ValueKind::Int16:
            case ValueKind::Int32:
                ok =
                    compare_number(static_cast<double>(v.integer), f.op, static_cast<double>(wanted.integer));
                break;
            case ValueKind::Point:
                ok = compare_point(v.point, f.op, wanted.point);
                break;
            case ValueKind::Name:
                ok = v.name == wanted.name;
                break;
        }
        return ok;
    }
}

// Whether a value the entity has for the filter's group matches: the type for
// 0, the layer "0" when it names none, BYLAYER colour 256 and linetype
// "BYLAYER", space 0.
bool test_matches(const Entity& e, const Filter& f)
{
    const int code = f.test.code;
    if (code == 0) return value_matches(Group::of_text(0, e.type), f);
    // An entity may hold several groups of the code and one match is enough; if it has some but
    // none match, the defaults below are not consulted.
    bool any = false;
    for (const Group& g : e.groups) {
        if (g.code != code) continue;
        if (value_matches(g, f)) return true;
        any = true;
    }
    if (any) return false;
    if (code == 8) return value_matches(Group::of_text(8, "0"), f);
    if (code == 62) return value_matches(Group::of_int(62, 256), f);
    if (code == 6) return value_matches(Group::of_text(6, "BYLAYER"), f);
    if (code == 67) return value_matches(Group::of_int(67, 0), f);
    return false;
}

// Walks the filter's "and" and "or" groups, judging each test with `test`
// and each "not", "xor" and extended-data item with `other`.
template <class Test, class Other>
bool filter_walk(const Filter& f, const Test& test, const Other& other)
{
    switch (f.kind) {
        case Filter::Test:
            return test(f);
        case Filter::And:
            return std::all_of(f.children.begin(), f.children.end(),
                               [&](const Filter& c) { return filter_walk(c, test, other); });
        case Filter::Or:
            return std::any_of(f.children.begin(), f.children.end(),
                               [&](const Filter& c) { return filter_walk(c, test, other); });
        default:
            return other(f);
    }
}

}  // namespace

// Not and Xor recurse into filter_matches itself, so their children are judged by the full rules,
// nested Not and Xor included.
bool filter_matches(const Entity& e, const Filter& f)
{
    return filter_walk(
        f, [&](const Filter& t) { return test_matches(e, t); },
        [&](const Filter& o) {
            switch (o.kind) {
                case Filter::Not:
                    return !filter_matches(e, o.children[0]);
                case Filter::Xor:
                    return filter_matches(e, o.children[0]) != filter_matches(e, o.children[1]);
                case Filter::XData:
                    // The entity must carry extended data of every application named.
                    return std::all_of(o.apps.begin(), o.apps.end(), [&](const std::string& pattern) {
                        // Each named application is a wildcard pattern, matched against the
                        // application names in the entity's extended data.
                        return std::any_of(e.xdata.begin(), e.xdata.end(), [&](const XDataApp& app) {
                            return wildcard_match(app.app, pattern);
                        });
                    });
                default:
                    return false;
            }
        });
}

// Judges an entity holding only the type: type tests run, while every other test and every Not,
// Xor and extended-data node passes. With (0 . "LINE") and (8 . "WALLS") under the top And,
// "CIRCLE" gives false and "LINE" gives true whatever the layer.
bool type_may_pass(const std::string& type, const Filter& f)
{
    const Entity typed{.type = type};
    return filter_walk(
        f, [&](const Filter& t) { return t.test.code != 0 || test_matches(typed, t); },
        [](const Filter&) { return true; });
}

// True when every leaf reached through And and Or is a type test; any Not, Xor or extended-data
// node makes it false.
bool by_type_alone(const Filter& f)
{
    switch (f.kind) {
        case Filter::Test:
            return f.test.code == 0;
        case Filter::And:
        case Filter::Or:
            return std::all_of(f.children.begin(), f.children.end(), by_type_alone);
        default:
            return false;
    }
}

std::optional<Filter> parse_filter(const resbuf* list)
{
    const std::vector<Group> groups = groups_from_chain(list);
    // All top-level items go under an implicit And. An empty list leaves it with no children, and
    // every entity passes it.
    Filter top;
    top.kind = Filter::And;
    size_t i = 0;
    if (!parse_items(groups, i, "", top.children)) return std::nullopt;
    return top;
}

}  // namespace host
