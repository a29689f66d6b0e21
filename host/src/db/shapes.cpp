// The plan shapes of entities and the exact tests that selections and picks
// make on them.
#include "db/shapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "db/entities.h"
#include "db/names.h"
#include "db/ocs.h"
#include "db/ring_holds.h"
#include "db/textmetrics.h"

namespace host {

// The slack that every inside, touching and on-segment test below allows.
constexpr double kEps = kShapeTolerance;

// Appends the first point unless the path already ends on it, by exact comparison; paths of fewer
// than two points are left as they are.
static void close_path(std::vector<Vec2>& path)
{
    if (path.size() > 1 && (path.front().x != path.back().x || path.front().y != path.back().y))
        path.push_back(path.front());
}

// Angles are radians and run counterclockwise: end is raised by whole turns until it passes start,
// so equal angles give a full circle. There is one step per 2.5 degrees, at least two: a quarter
// turn gives 36 steps and 37 points, both ends included.
static std::vector<Vec2> arc_points(Vec2 centre, double radius, double start, double end)
{
    while (end <= start) end += 2 * kPi;
    const int steps = std::max(2, static_cast<int>(std::ceil((end - start) / (kPi / 72))));
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const double a = start + (end - start) * i / steps;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return pts;
}

// Gives only the points strictly between a and b, so the caller adds the vertices itself; a zero
// bulge or coincident ends give none. There is one step per degree of sweep, at least two: a sweep
// of pi gives 180 steps and 179 points.
std::vector<Vec2> bulge_points(Vec2 a, Vec2 b, double bulge)
{
    std::vector<Vec2> pts;
    if (bulge == 0 || (a.x == b.x && a.y == b.y)) return pts;
    const BulgeArc arc = bulge_arc(a, b, bulge);
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(arc.sweep) / (kPi / 180))));
    for (int i = 1; i < steps; ++i) pts.push_back(arc_point(arc, arc.start + arc.sweep * i / steps));
    return pts;
}

// The boundary paths of a HATCH: polyline paths (92 bit 2) and edge paths of
// lines and arcs; the seed points after 98 are not part of them.
static void hatch_paths(const Entity& hatch, Shape& shape)
{
    const std::vector<Group>& g = hatch.groups;
    size_t i = 0;
    while (i < g.size() && g[i].code != 91) ++i;
    if (i >= g.size()) return;
    long paths = g[i++].integer;
    // A solid fill makes each outline a region too, so picks inside it measure zero and windows
    // lying inside it cross it.
    const bool solid = same_text(hatch.text(2), "SOLID");
    // Finds the next group of the code within the current path. It stops without consuming at a
    // 92, 75 or 98, so a group missing from one path is not taken from the next.
    auto next = [&](int code) -> const Group* {
        while (i < g.size() && g[i].code != code) {
            if (g[i].code == 92 || g[i].code == 75 || g[i].code == 98) return nullptr;
            ++i;
        }
        return i < g.size() ? &g[i++] : nullptr;
    };
    for (; paths > 0 && i < g.size(); --paths) {
        while (i < g.size() && g[i].code != 92) ++i;
        if (i >= g.size()) break;
        const long flags = g[i++].integer;
        std::vector<Vec2> outline;
        // Bit 2 marks a polyline path: a 93 vertex count and then 10 vertices, joined here by
        // straight segments.
        if (flags & 2) {
            const Group* count = next(93);
            for (long v = 0; count && v < count->integer; ++v)
                if (const Group* p = next(10)) outline.push_back(flat(p->point));
            close_path(outline);
        } else {
            // Otherwise there is a 93 edge count, and each edge starts with a 72 type: 1 is a
            // line, 2 a circular arc. Other types add nothing, because the next search for 72
            // passes over their groups.
            const Group* count = next(93);
            for (long e = 0; count && e < count->integer; ++e) {
                const Group* type = next(72);
                if (!type) break;
                if (type->integer == 1) {
                    const Group* a = next(10);
                    const Group* b = next(11);
                    // Line edges append both ends, so edges sharing a point repeat it as a
                    // zero-length segment.
                    if (a && b) {
                        outline.push_back(flat(a->point));
                        outline.push_back(flat(b->point));
                    }
                } else if (type->integer == 2) {
                    const Group* c = next(10);
                    const Group* r = next(40);
                    const Group* s = next(50);
                    const Group* t = next(51);
                    const Group* ccw = next(73);
                    if (c && r && s && t) {
                        double a0 = s->real * kPi / 180, a1 = t->real * kPi / 180;
                        auto pts = arc_points(flat(c->point), r->real, a0, a1);
                        if (ccw && ccw->integer == 0) {
                            // A clockwise edge stores its angles negated: it runs from -a0 back to -a1.
                            pts = arc_points(flat(c->point), r->real, -a1, -a0);
                            std::reverse(pts.begin(), pts.end());
                        }
                        outline.insert(outline.end(), pts.begin(), pts.end());
                    }
                }
            }
            close_path(outline);
        }
        // An outline of fewer than two points is dropped.
        if (outline.size() > 1) {
            shape.paths.push_back(outline);
            if (solid) shape.regions.push_back(outline);
        }
    }
}

Shape shape_of(const Drawing& drawing, const Entity& e)
{
    if (has_own_ocs(e)) return shape_of(drawing, entity_in_world(e));  // seen in plan
    Shape shape;
    const std::string& type = e.type;
    if (type == "LINE") {
        shape.paths.push_back({flat(e.point(10)), flat(e.point(11))});
    } else if (type == "POINT" || type == "INSERT" || type == "MTEXT") {
        shape.points.push_back(flat(e.point(10)));
    } else if (type == "CIRCLE") {
        // Circles stay exact rather than becoming polygons; the tests below handle them by centre
        // and radius.
        shape.circles.push_back({flat(e.point(10)), e.real(40)});
    } else if (type == "ARC") {
        shape.paths.push_back(arc_points(flat(e.point(10)), e.real(40), e.real(50), e.real(51)));
    } else if (type == "LWPOLYLINE") {
        // Each 42 bulge belongs to the vertex before it and bends the segment to the next one; a
        // 42 before any vertex is ignored.
        std::vector<Vec2> vertices;
        std::vector<double> bulges;
        for (const Group& g : e.groups) {
            if (g.code == 10) {
                vertices.push_back(flat(g.point));
                bulges.push_back(0);
            } else if (g.code == 42 && !bulges.empty()) {
                bulges.back() = g.real;
            }
        }
        // Bit 1 of 70 closes the polyline: the last vertex joins the first, with its own bulge.
        const bool closed = e.integer(70) & 1;
        std::vector<Vec2> path;
        for (size_t i = 0; i < vertices.size(); ++i) {
            path.push_back(vertices[i]);
            const bool last = i + 1 == vertices.size();
            if (last && !closed) break;
            const Vec2 next = vertices[last ? 0 : i + 1];
            if (bulges[i] != 0) {
                auto arc = bulge_points(vertices[i], next, bulges[i]);
                path.insert(path.end(), arc.begin(), arc.end());
            }
        }
        if (closed) close_path(path);
        // A single vertex becomes a point, not a one-point path.
        if (path.size() == 1)
            shape.points.push_back(path.front());
        else if (!path.empty())
            shape.paths.push_back(path);
    } else if (type == "POLYLINE") {
        std::vector<Vec2> path;
        Entity scratch;
        // The plane is taken before the loop, which reuses scratch for each vertex.
        const Entity* stored = drawing.look(e.id, scratch);
        const Ocs plane = stored ? ocs_of(*stored) : Ocs{};  // the vertices lie in its plane
        for (long id : polyline_vertices(drawing, e)) {
            const Entity* v = drawing.look(id, scratch);
            if (v && !(v->integer(70) & 16))
                path.push_back(flat(ocs_to_world(plane, v->point(10))));  // frame points are off the curve
        }
        if (e.integer(70) & 1) close_path(path);
        if (path.size() == 1)
            shape.points.push_back(path.front());
        else if (!path.empty())
            shape.paths.push_back(path);
    } else if (type == "TEXT") {
        // text_box gives the box relative to the base point before rotation, with 41 as width
        // factor (default 1). Each corner is rotated by 50 and moved to the base: corner (2, 0) at
        // rotation pi/2 lands 2 above the base. The outline is also a region, so a pick inside the
        // text measures zero.
        const TextBox box = text_box(e.text(1), e.real(40), e.real(41, 1.0));
        const double r = e.real(50), c = std::cos(r), s = std::sin(r);
        const Vec2 base = flat(e.point(10));
        std::vector<Vec2> outline;
        for (const Vec2 corner :
             {Vec2{box.lower_left.x, box.lower_left.y}, Vec2{box.upper_right.x, box.lower_left.y},
              Vec2{box.upper_right.x, box.upper_right.y}, Vec2{box.lower_left.x, box.upper_right.y}})
            outline.push_back({base.x + corner.x * c - corner.y * s, base.y + corner.x * s + corner.y * c});
        close_path(outline);
        shape.paths.push_back(outline);
        shape.regions.push_back(outline);
    } else if (type == "3DFACE" || type == "SOLID" || type == "TRACE") {
        // SOLID and TRACE take their corners in 10, 11, 13, 12 order to go round the outline.
        // Repeated consecutive corners drop out, so a triangle whose last two corners coincide
        // keeps three.
        std::vector<int> order =
            type == "3DFACE" ? std::vector<int>{10, 11, 12, 13} : std::vector<int>{10, 11, 13, 12};
        std::vector<Vec2> outline;
        for (int code : order) {
            const Vec2 p = flat(e.point(code));
            if (outline.empty() || outline.back().x != p.x || outline.back().y != p.y) outline.push_back(p);
        }
        close_path(outline);
        shape.paths.push_back(outline);
    } else if (type == "HATCH") {
        hatch_paths(e, shape);
    } else {
        // Any other type is reduced to its point groups 10 to 18.
        for (const Group& g : e.groups)
            if (g.kind() == ValueKind::Point && g.code >= 10 && g.code <= 18)
                shape.points.push_back(flat(g.point));
    }
    return shape;
}

// Orders two corners given either way round into a rectangle; z is ignored.
Rect rect_of(Point3 a, Point3 b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
static bool inside(const Rect& r, Vec2 p)
{
    return p.x >= r.x0 - kEps && p.x <= r.x1 + kEps && p.y >= r.y0 - kEps && p.y <= r.y1 + kEps;
}

// Whether the segment a-b meets the rectangle (Liang-Barsky clipping, edges included).
static bool segment_meets_rect(Vec2 a, Vec2 b, const Rect& r)
{
    // Narrows the segment's parameter range [t0, t1] against each of the four widened edges; a
    // parallel edge rejects at once when the segment lies outside it. From (-1, 0.5) to (2, 0.5)
    // against the unit square, t0 becomes about 1/3 and t1 about 2/3, so the segment meets it.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - (r.x0 - kEps), (r.x1 + kEps) - a.x, a.y - (r.y0 - kEps), (r.y1 + kEps) - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Twice the signed area of the triangle; positive when c lies left of the line from a to b.
static double orient(Vec2 a, Vec2 b, Vec2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

static double point_segment_distance(Vec2 p, Vec2 a, Vec2 b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

static bool segments_meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
    // The slack grows with the longer segment, with a floor of 1, since the orient products grow
    // with length.
    const double scale = std::max({std::hypot(b.x - a.x, b.y - a.y), std::hypot(d.x - c.x, d.y - c.y), 1.0});
    const double eps = kEps * scale;
    const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    // A proper crossing needs the ends of each segment strictly on opposite sides of the other,
    // beyond that slack.
    if (((o1 > eps && o2 < -eps) || (o1 < -eps && o2 > eps)) &&
        ((o3 > eps && o4 < -eps) || (o3 < -eps && o4 > eps)))
        return true;
    // Touching and collinear cases: an end lies on the other segment.
    return point_segment_distance(c, a, b) <= kEps || point_segment_distance(d, a, b) <= kEps ||
           point_segment_distance(a, c, d) <= kEps || point_segment_distance(b, c, d) <= kEps;
}

// Tests whether the segment reaches the circle's curve: its nearest point must lie within the
// radius and its farther end beyond it. A segment wholly inside fails, as (-0.5, 0) to (0.5, 0) in
// the unit circle does: nearest 0, farthest 0.5.
static bool circle_meets_segment(const Circle& c, Vec2 a, Vec2 b)
{
    const double near = point_segment_distance(c.centre, a, b);
    const double far = std::max(std::hypot(a.x - c.centre.x, a.y - c.centre.y),
                                std::hypot(b.x - c.centre.x, b.y - c.centre.y));
    return near <= c.radius + kEps && far >= c.radius - kEps;
}

bool shape_in_window(const Shape& s, const Rect& r)
{
    // An empty shape is never inside. Regions need no check because their outlines are among the
    // paths too; a circle counts by its bounding square.
    if (s.empty()) return false;
    for (const auto& path : s.paths)
        for (Vec2 p : path)
            if (!inside(r, p)) return false;
    for (Vec2 p : s.points)
        if (!inside(r, p)) return false;
    for (const Circle& c : s.circles)
        if (!inside(r, {c.centre.x - c.radius, c.centre.y - c.radius}) ||
            !inside(r, {c.centre.x + c.radius, c.centre.y + c.radius}))
            return false;
    return true;
}

bool shape_crosses_window(const Shape& s, const Rect& r)
{
    if (shape_in_window(s, r)) return true;
    for (const auto& path : s.paths) {
        if (path.size() == 1 && inside(r, path[0])) return true;
        for (size_t i = 1; i < path.size(); ++i)
            if (segment_meets_rect(path[i - 1], path[i], r)) return true;
    }
    for (Vec2 p : s.points)
        if (inside(r, p)) return true;
    const Vec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    for (const Circle& c : s.circles) {
        // The circle's curve meets the rectangle unless the rectangle lies wholly
        // inside it or wholly apart from it.
        for (int i = 0; i < 4; ++i)
            if (circle_meets_segment(c, corners[i], corners[(i + 1) % 4])) return true;
    }
    // When no edge, point or curve meets the window, one corner inside a filled region means the
    // whole window lies inside it.
    for (const auto& region : s.regions)
        if (ring_holds(region, corners[0].x, corners[0].y))
            return true;  // the window lies inside a filled shape
    return false;
}

bool shape_crosses_fence(const Shape& s, const std::vector<Vec2>& fence)
{
    // The fence is a line through consecutive points, and with fewer than two it meets nothing.
    // Regions are not consulted, so a fence lying wholly inside a solid hatch does not cross it.
    for (size_t f = 1; f < fence.size(); ++f) {
        const Vec2 a = fence[f - 1], b = fence[f];
        for (const auto& path : s.paths) {
            if (path.size() == 1 && point_segment_distance(path[0], a, b) <= kEps) return true;
            for (size_t i = 1; i < path.size(); ++i)
                if (segments_meet(a, b, path[i - 1], path[i])) return true;
        }
        for (Vec2 p : s.points)
            if (point_segment_distance(p, a, b) <= kEps) return true;
        for (const Circle& c : s.circles)
            if (circle_meets_segment(c, a, b)) return true;
    }
    return false;
}

double shape_distance(const Shape& s, Vec2 p)
{
    // A point inside a region measures 0, and a circle measures to its curve, so its centre lies
    // one radius away. An empty shape gives INFINITY.
    double best = INFINITY;
    for (const auto& region : s.regions)
        if (ring_holds(region, p.x, p.y)) return 0;
    for (const auto& path : s.paths) {
        if (path.size() == 1) best = std::min(best, std::hypot(p.x - path[0].x, p.y - path[0].y));
        for (size_t i = 1; i < path.size(); ++i)
            best = std::min(best, point_segment_distance(p, path[i - 1], path[i]));
    }
    for (Vec2 q : s.points) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    for (const Circle& c : s.circles)
        best = std::min(best, std::fabs(std::hypot(p.x - c.centre.x, p.y - c.centre.y) - c.radius));
    return best;
}

namespace {

constexpr double kEverywhere = DBL_MAX;

struct Extent {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool any = false;
    bool wild = false;  // a coordinate that is not finite
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            wild = true;
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
        any = true;
    }
    void add(Vec2 p) { add(p.x, p.y); }
    void add(const Point3& p) { add(p.x, p.y); }
    std::optional<Rect> result() const
    {
        // Any non-finite coordinate gives a box covering everything, so a search by extents always
        // finds the entity. No coordinates at all gives nullopt.
        if (wild) return Rect{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
        if (!any) return std::nullopt;
        return Rect{x0, y0, x1, y1};
    }
};

}  // namespace

std::optional<Rect> shape_box(const Shape& s)
{
    if (s.empty()) return std::nullopt;
    Extent extent;
    for (const auto& path : s.paths)
        for (Vec2 p : path) extent.add(p);
    for (Vec2 p : s.points) extent.add(p);
    for (const Circle& c : s.circles) {
        // The radius is taken absolute so that a negative one still gives an ordered box.
        extent.add(c.centre.x - std::fabs(c.radius), c.centre.y - std::fabs(c.radius));
        extent.add(c.centre.x + std::fabs(c.radius), c.centre.y + std::fabs(c.radius));
    }
    return extent.result();
}

std::optional<Rect> entity_box(const Drawing& drawing, const Entity& e)
{
    // The plain entities of large drawings, without building their shapes; the
    // same points that shape_of takes.
    if (has_own_ocs(e)) return shape_box(shape_of(drawing, e));
    const std::string& type = e.type;
    Extent extent;
    if (type == "POINT" || type == "INSERT" || type == "MTEXT") {
        extent.add(e.point(10));
    } else if (type == "LINE") {
        extent.add(e.point(10));
        extent.add(e.point(11));
    } else if (type == "3DFACE" || type == "SOLID" || type == "TRACE") {
        for (int code : {10, 11, 12, 13}) extent.add(e.point(code));
    } else {
        return shape_box(shape_of(drawing, e));
    }
    return extent.result();
}

}  // namespace host
