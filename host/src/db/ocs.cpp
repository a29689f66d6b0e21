/*
 * Turns entities kept in an object coordinate system into world coordinates. ocs_of_extrusion
 * builds the three axes from a 210 extrusion direction by the arbitrary-axis rule, and ocs_of
 * decides which entity types have such a system at all. ocs_to_world, world_to_ocs and
 * ocs_angle_to_world then carry points and plane angles across. entity_in_world works on a copy of
 * an entity and rewrites its points, bulges, angles and flags so they read the same seen from the
 * world; a local helper does the same for HATCH arc edges.
 */
#include "db/ocs.h"

#include <algorithm>
#include <cmath>

#include "ads.h"
#include "db/entities.h"
#include "db/resbuf_convert.h"

namespace host {

namespace {

Point3 cross(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Point3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Point3 unit(const Point3& v)
{
    const double l = length(v);
    // No guard against a zero length here: ocs_of_extrusion checks the length before it calls
    // this, and the crosses it normalises are never zero by the choice of axis.
    return {v.x / l, v.y / l, v.z / l};
}

// An angle of a HATCH edge arc, which the drawing keeps in degrees.
double hatch_angle_in_world(const Ocs& ocs, double degrees)
{
    // Converts to radians and back, so the result is in degrees, in [0, 360) unless the plane is
    // seen edge-on.
    return ocs_angle_to_world(ocs, degrees * kPi / 180) * 180 / kPi;
}

// The arc-edge angles of a HATCH's boundary (72 type 2: 10 centre, 40, 50, 51,
// 73 counter-clockwise flag) seen from the world.
void hatch_arc_edges_in_world(const Ocs& ocs, std::vector<Group>& groups)
{
    // An arc edge's own groups are looked for only in the five groups after its 72, e.g. 10, 40,
    // 50, 51, 73; index 0 serves as "not found", since k is at least 1.
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].code != 72 || groups[i].integer != 2) continue;
        size_t start = 0, end = 0, ccw = 0;
        for (size_t k = i + 1; k < groups.size() && k < i + 6; ++k) {
            if (groups[k].code == 50 && !start) start = k;
            if (groups[k].code == 51 && !end) end = k;
            if (groups[k].code == 73 && !ccw) ccw = k;
        }
        if (!start || !end) continue;
        double a0 = groups[start].real, a1 = groups[end].real;
        // An edge without a 73 counts as counter-clockwise.
        const bool counter_clockwise = !ccw || groups[ccw].integer != 0;
        // A clockwise edge keeps its angles negated.
        if (!counter_clockwise) a0 = -a0, a1 = -a1;
        double w0 = hatch_angle_in_world(ocs, a0), w1 = hatch_angle_in_world(ocs, a1);
        // A mirrored system turns the edge's direction round as seen from the world, so the flag
        // and the sign of the angles are set again from the world's direction.
        bool world_ccw = counter_clockwise != ocs.mirrored();
        if (!world_ccw) w0 = -w0, w1 = -w1;
        groups[start].real = w0;
        groups[end].real = w1;
        if (ccw) groups[ccw].integer = world_ccw ? 1 : 0;
    }
}

}  // namespace

Ocs ocs_of_extrusion(const Point3& extrusion)
{
    Ocs ocs;
    const double l = length(extrusion);
    // Written as !(l > 1e-12) so that a NaN length also falls back to the default system, as do
    // zero and infinite ones.
    if (!(l > 1e-12) || !std::isfinite(l)) return ocs;
    const Point3 n = unit(extrusion);
    if (n == Point3{0, 0, 1}) return ocs;
    // The arbitrary-axis rule: near the world's Z the X axis comes from world Y, else from world Z.
    const double limit = 1.0 / 64;
    const Point3 ax =
        std::fabs(n.x) < limit && std::fabs(n.y) < limit ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n);
    ocs.x_axis = unit(ax);
    // n cross x gives a right-handed set whose y is already of unit length; the unit call only
    // trims rounding.
    ocs.y_axis = unit(cross(n, ocs.x_axis));
    ocs.z_axis = n;
    return ocs;
}

bool is_planar_type(const std::string& type)
{
    static const char* const kPlanar[] = {"CIRCLE", "ARC",      "TEXT",  "ATTRIB", "ATTDEF",
                                          "SHAPE",  "INSERT",   "SOLID", "TRACE",  "LWPOLYLINE",
                                          "HATCH",  "POLYLINE", "VERTEX"};
    return std::any_of(std::begin(kPlanar), std::end(kPlanar), [&](const char* t) { return type == t; });
}

Ocs ocs_of(const Entity& entity)
{
    // Types not in the list keep their coordinates in the world.
    if (!is_planar_type(entity.type)) return {};
    // 3D polylines, meshes and their vertices are in the world.
    if (entity.type == "POLYLINE" && (entity.integer(70, 0) & (8 | 16 | 64))) return {};
    const Group* extrusion = entity.find(210);
    // A planar entity without a 210 gets the default system.
    return extrusion ? ocs_of_extrusion(extrusion->point) : Ocs{};
}

bool has_own_ocs(const Entity& entity)
{
    const Group* extrusion = entity.find(210);
    // An exact +Z needs no look at the axes; a tiny or non-finite extrusion still yields the world
    // through ocs_of.
    if (!extrusion || extrusion->point == Point3{0, 0, 1}) return false;
    return !ocs_of(entity).is_world();
}

Point3 ocs_to_world(const Ocs& o, const Point3& p)
{
    // The axes are the columns of the rotation, so each world coordinate sums the point's
    // components along them; world_to_ocs takes dot products instead, which inverts this only
    // because the axes are orthonormal.
    return {p.x * o.x_axis.x + p.y * o.y_axis.x + p.z * o.z_axis.x,
            p.x * o.x_axis.y + p.y * o.y_axis.y + p.z * o.z_axis.y,
            p.x * o.x_axis.z + p.y * o.y_axis.z + p.z * o.z_axis.z};
}

Point3 world_to_ocs(const Ocs& o, const Point3& p)
{
    auto dot = [&](const Point3& a) { return a.x * p.x + a.y * p.y + a.z * p.z; };
    return {dot(o.x_axis), dot(o.y_axis), dot(o.z_axis)};
}

double ocs_angle_to_world(const Ocs& ocs, double angle)
{
    if (ocs.is_world()) return angle;
    // Maps the angle's unit direction in the plane to the world and takes the angle of its plan
    // projection, moved into [0, 2π).
    const Point3 d = ocs_to_world(ocs, {std::cos(angle), std::sin(angle), 0});
    if (std::hypot(d.x, d.y) < 1e-12) return angle;  // seen edge-on: no plan direction
    double a = std::atan2(d.y, d.x);
    if (a < 0) a += 2 * kPi;
    return a;
}

Entity entity_in_world(const Entity& entity, const Entity* polyline)
{
    // A VERTEX takes its polyline's system; without a polyline it stays as it is.
    const Ocs ocs = entity.type == "VERTEX" ? (polyline ? ocs_of(*polyline) : Ocs{}) : ocs_of(entity);
    if (ocs.is_world()) return entity;
    Entity world = entity;
    const std::string& t = entity.type;
    // An LWPOLYLINE's points carry no z of their own, so the elevation from 38 is put into each
    // before the turn into the world.
    const double elevation = t == "LWPOLYLINE" ? entity.real(38, 0) : 0;
    for (Group& g : world.groups) {
        switch (g.code) {
            case 10:
            case 11:
            case 12:
            case 13:
                if (t == "LWPOLYLINE") g.point.z = elevation;
                // A TEXT's, SHAPE's or ATTRIB's 11 and a HATCH's boundary points are in its plane too.
                g.point = ocs_to_world(ocs, g.point);
                break;
            case 42:
                // Bulges change sign under a mirrored system because the arcs then run clockwise
                // as seen from the world.
                if ((t == "LWPOLYLINE" || t == "VERTEX" || t == "HATCH") && ocs.mirrored()) g.real = -g.real;
                break;
            case 210:
                // The extrusion becomes +Z so that the result reads as lying in the world.
                g.point = {0, 0, 1};
                break;
            default:
                break;
        }
    }
    if (t == "LWPOLYLINE")
        if (Group* e = world.find(38); e && world.find(10)) e->real = world.point(10).z;
    if (t == "ARC") {
        Group* start = world.find(50);
        Group* end = world.find(51);
        // A missing angle counts as 0 and is not added.
        double a0 = ocs_angle_to_world(ocs, start ? start->real : 0);
        double a1 = ocs_angle_to_world(ocs, end ? end->real : 0);
        if (ocs.mirrored()) std::swap(a0, a1);  // the arc runs the other way round
        if (start) start->real = a0;
        if (end) end->real = a1;
    } else if (t == "TEXT" || t == "ATTRIB" || t == "ATTDEF" || t == "SHAPE" || t == "INSERT") {
        if (Group* rotation = world.find(50))
            rotation->real = ocs_angle_to_world(ocs, rotation->real);
        else if (!ocs.is_world())
            world.groups.push_back(Group::of_real(50, ocs_angle_to_world(ocs, 0)));
        if (ocs.mirrored()) {
            // A mirrored INSERT is shown by a negative Y scale; an absent 42 stands for 1, so -1
            // is added.
            if (t == "INSERT") {
                if (Group* y = world.find(42))
                    y->real = -y->real;
                else
                    world.groups.push_back(Group::of_real(42, -1.0));
            } else if (t != "SHAPE") {
                // Seen from below, the text's up direction points down.
                if (Group* flags = world.find(71))
                    flags->integer ^= 4;
                else
                    world.groups.push_back(Group::of_int(71, 4));
            }
        }
    } else if (t == "HATCH") {
        hatch_arc_edges_in_world(ocs, world.groups);
    }
    return world;
}

}  // namespace host
