/*
 * Moves values between malloc'd resbuf chains and the drawing's groups. restype_value picks the
 * union member a restype uses; new_node, copy_string and rb_from_value build nodes, and fill_group
 * reads them back. rb_chain and entity_list_rb build chains by writing through a pointer to the
 * last next field, and free_chain releases a chain with its texts. parse_entity_list splits an
 * entity list into its id, type, body groups and xdata applications.
 */
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "db/resbuf_convert.h"

namespace host {

RbValue restype_value(int restype)
{
    switch (restype) {
        case RTSTR:
        case RTDXF0:
            return RbValue::Text;
        case RTREAL:
        case RTANG:
        case RTORINT:
            return RbValue::Real;
        case RTSHORT:
            return RbValue::Int16;
        case RTLONG:
            return RbValue::Int32;
        case RTPOINT:
        case RT3DPOINT:
            return RbValue::Point;
        case RTENAME:
        case RTPICKS:
            return RbValue::Name;
        default:
            break;
    }
    // Result types are looked at first; what remains of them, from RTNONE up, are markers without
    // value.
    if (restype >= RTNONE) return RbValue::None;  // RTLB, RTLE, RTNIL, RTT, RTDOTE, RTVOID...
    // -3 and -5 are markers too; every other code takes the kind of its group code from
    // value_kind.
    if (restype == -3 || restype == -5) return RbValue::None;
    switch (value_kind(restype)) {
        case ValueKind::Text:
            return RbValue::Text;
        case ValueKind::Real:
            return RbValue::Real;
        case ValueKind::Int16:
            return RbValue::Int16;
        case ValueKind::Int32:
            return RbValue::Int32;
        case ValueKind::Point:
            return RbValue::Point;
        case ValueKind::Name:
            return RbValue::Name;
    }
    return RbValue::None;
}

char* copy_string(std::string_view text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

resbuf* new_node(int type)
{
    // malloc and clearing rather than calloc: calloc passes by the allocator's
    // per-thread cache, which the nodes of a list just released are in, and a
    // reader of many entity lists releases and takes a few nodes at a time.
    // (Cleared field by field, which the compiler does not turn into calloc.)
    resbuf* node = static_cast<resbuf*>(std::malloc(sizeof(resbuf)));
    node->rbnext = nullptr;
    node->restype = static_cast<short>(type);
    // Clearing the union leaves markers and unused bytes zero, so a node of kind None holds no
    // pointer for free_chain to release.
    std::memset(&node->resval, 0, sizeof node->resval);
    return node;
}

resbuf* rb_from_group(const Group& group)
{
    return rb_from_value(group.code, {group.text, group.real, group.integer, group.point, group.name});
}

resbuf* rb_from_value(int code, const GroupValues& group)
{
    resbuf* node = new_node(code);
    switch (restype_value(code)) {
        case RbValue::Text:
            node->resval.rstring = copy_string(group.text);
            break;
        case RbValue::Real:
            node->resval.rreal = group.real;
            break;
        case RbValue::Int16:
            // The integer is narrowed to the union's short or 32-bit member; bits that do not fit
            // are lost.
            node->resval.rint = static_cast<short>(group.integer);
            break;
        case RbValue::Int32:
            node->resval.rlong = static_cast<std::int32_t>(group.integer);
            break;
        case RbValue::Point:
            node->resval.rpoint[0] = group.point.x;
            node->resval.rpoint[1] = group.point.y;
            node->resval.rpoint[2] = group.point.z;
            break;
        case RbValue::Name:
            node->resval.rlname[0] = group.name;
            // The second word is 0, as set_name writes it.
            node->resval.rlname[1] = 0;
            break;
        case RbValue::None:
            break;
    }
    return node;
}

// Sets a fresh group to what the node holds.
static void fill_group(Group& group, const resbuf* node)
{
    group.code = node->restype == RTDXF0 ? 0 : node->restype;
    switch (restype_value(node->restype)) {
        case RbValue::Text:
            // A node whose string is null leaves the group's text empty.
            if (node->resval.rstring) group.text = node->resval.rstring;
            break;
        case RbValue::Real:
            group.real = node->resval.rreal;
            break;
        case RbValue::Int16:
            group.integer = node->resval.rint;
            break;
        case RbValue::Int32:
            group.integer = node->resval.rlong;
            break;
        case RbValue::Point:
            group.point = {node->resval.rpoint[0], node->resval.rpoint[1], node->resval.rpoint[2]};
            // An RTPOINT is a 2-D point, so whatever its third slot holds is dropped.
            if (node->restype == RTPOINT) group.point.z = 0;
            break;
        case RbValue::Name:
            group.name = node->resval.rlname[0];
            break;
        case RbValue::None:
            break;
    }
}

Group group_from_rb(const resbuf* node)
{
    Group group;
    fill_group(group, node);
    return group;
}

void free_chain(resbuf* list)
{
    while (list) {
        resbuf* next = list->rbnext;
        // Only text nodes own a second block; the others are freed as a single block.
        if (restype_value(list->restype) == RbValue::Text) std::free(list->resval.rstring);
        std::free(list);
        list = next;
    }
}

resbuf* rb_chain(const std::vector<Group>& groups)
{
    resbuf* head = nullptr;
    // tail always points at the next field to fill, so each append is one store and an empty list
    // stays nullptr.
    resbuf** tail = &head;
    for (const Group& g : groups) {
        *tail = rb_from_group(g);
        tail = &(*tail)->rbnext;
    }
    return head;
}

std::vector<Group> groups_from_chain(const resbuf* chain)
{
    std::vector<Group> groups;
    for (const resbuf* node = chain; node; node = node->rbnext) groups.push_back(group_from_rb(node));
    return groups;
}

resbuf* entity_list_rb(long id, const std::string& type, const std::vector<Group>& groups,
                       const std::vector<XDataApp>* xdata)
{
    // Node by node, without a copy of the groups first: readers of large
    // drawings ask for millions of lists.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    const auto append = [&](resbuf* node) {
        *tail = node;
        tail = &node->rbnext;
    };
    // An id of 0 leaves out the -1 group.
    if (id != 0) append(rb_from_group(Group::of_name(-1, id)));
    append(rb_from_group(Group::of_text(0, type)));
    for (const Group& g : groups) append(rb_from_group(g));
    if (xdata && !xdata->empty()) {
        // The -3 marker carries no value; each application's groups follow its 1001.
        append(new_node(-3));
        for (const XDataApp& app : *xdata) {
            append(rb_from_group(Group::of_text(1001, app.app)));
            for (const Group& g : app.items) append(rb_from_group(g));
        }
    }
    return head;
}

ParsedEntityList parse_entity_list(const resbuf* list)
{
    ParsedEntityList parsed;
    size_t count = 0;
    // The nodes are counted first so the vector is allocated once.
    for (const resbuf* node = list; node; node = node->rbnext) ++count;
    parsed.groups.reserve(count);
    bool in_xdata = false;
    for (const resbuf* node = list; node; node = node->rbnext) {
        // Most nodes are groups of the entity: each is read in its place in the list.
        Group& placed = parsed.groups.emplace_back();
        fill_group(placed, node);
        const int code = placed.code;
        if (!in_xdata && code != -1 && code != 0 && code != -3) continue;
        Group g = std::move(placed);
        parsed.groups.pop_back();
        if (in_xdata) {
            if (g.code == 1001) {
                parsed.xdata.push_back({std::move(g.text), {}});
            } else if (g.code >= 1000 && g.code <= 1071 && !parsed.xdata.empty()) {
                parsed.xdata.back().items.push_back(std::move(g));
            } else {
                parsed.ok = false;  // only xdata groups may follow -3, and only after a 1001
            }
            continue;
        }
        // A repeated -1 or 0 replaces the value read earlier.
        if (g.code == -1) {
            parsed.id = g.name;
        } else if (g.code == 0) {
            parsed.type = std::move(g.text);
        } else {  // -3
            in_xdata = true;
            parsed.has_xdata = true;
        }
    }
    return parsed;
}

}  // namespace host
