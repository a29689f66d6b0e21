// Selection filters: the group lists acedSSGet takes to pass only some
// entities (types, layers and other groups compared with their operators,
// "<and", "<or", "<not" and "<xor" groups, extended data by application), read
// once and then tested against each entity. Names match by the rules of
// db/wildcard.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads.h"
#include "db/drawing.h"

namespace host {

// A filter as read: a test of one group, a group of filters, or a test of
// extended data.
struct Filter {
    enum Kind { Test, And, Or, Not, Xor, XData } kind = And;
    Group test;
    std::string op = "=";
    std::vector<Filter> children;
    std::vector<std::string> apps;
};

// The filter of a resbuf list; nullopt when it is malformed.
std::optional<Filter> parse_filter(const resbuf* list);

bool filter_matches(const Entity& e, const Filter& f);

// Whether an entity of the type can pass the filter, judged by its type alone:
// false only when the filter's type tests refuse it whatever its other groups
// ("not", "xor" and extended data are left to the whole entity).
bool type_may_pass(const std::string& type, const Filter& f);

// Whether the filter tests nothing but the type, in "and" and "or" groups, so
// that type_may_pass judges an entity whole.
bool by_type_alone(const Filter& f);

}  // namespace host
