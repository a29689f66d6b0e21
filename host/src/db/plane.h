// Plane geometry that the host's commands, selections and pictures share: a
// drawing's points, 2-D vectors, the arcs that polylines and hatch paths give by
// a bulge, and the area of a closed path of straight and bulged legs.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace host {

inline constexpr double kPi = std::numbers::pi;

// A point of the drawing (world or entity coordinates).
struct Point3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Point3&) const = default;
};

// A point or direction in plan.
struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(double k, Vec2 a)
{
    return {k * a.x, k * a.y};
}
inline double dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
// The z of the cross product: positive when b turns counter-clockwise from a.
inline double cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}
inline double length(Vec2 a)
{
    return std::hypot(a.x, a.y);
}
// A point seen in plan.
inline Vec2 flat(const Point3& p)
{
    return {p.x, p.y};
}

// A bulge is the tangent of a quarter of an arc's included angle: 0 straight,
// 1 a half circle, positive counter-clockwise.
inline double bulge_sweep(double bulge)
{
    return 4 * std::atan(bulge);
}
inline double sweep_bulge(double sweep)
{
    return std::tan(sweep / 4);
}

// The circle of an arc and where the arc lies on it.
struct BulgeArc {
    Vec2 centre;
    double radius = 0;
    double start = 0;  // the angle of its first end, seen from the centre
    double sweep = 0;  // signed, counter-clockwise positive
};

// The arc from a to b with the bulge; a and b apart and the bulge not 0. Its
// centre lies on the chord's bisector, to the left of a->b for a positive
// bulge, (1 - bulge^2) / (4 bulge) chords from the chord's middle.
BulgeArc bulge_arc(Vec2 a, Vec2 b, double bulge);

// The point of the arc at the angle (seen from its centre).
inline Vec2 arc_point(const BulgeArc& arc, double angle)
{
    return {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
}

// The length of the leg from a to b with the bulge: the arc's, or the chord's
// when straight.
double bulge_leg_length(Vec2 a, Vec2 b, double bulge);

// The signed area between the chord a->b and the arc of the bulge, positive
// when the arc turns counter-clockwise; 0 for a straight leg.
double bulge_segment_area(Vec2 a, Vec2 b, double bulge);

// One vertex of a path: the leg that leaves it has this bulge.
struct BulgeVertex {
    Vec2 at;
    double bulge = 0;
};

// The signed area of the path closed from its last vertex back to its first,
// positive counter-clockwise, arcs included. The products are taken about the
// first vertex: at survey coordinates (E 400000, N 600000) they would otherwise
// be about 1e11 and their sum would lose the last digits of the area.
double closed_path_area(const std::vector<BulgeVertex>& path);

}  // namespace host
