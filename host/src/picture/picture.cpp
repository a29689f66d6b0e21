// Pictures of a drawing: the script command PICTURE path [x1,y1 x2,y2] writes
// the current drawing, or that window of it, as PNG or PDF (by the file's
// extension) on white. Entities take their layer's colour (colour 7 is drawn
// black), texts use the host's one font model (textmetrics.h) for their box,
// justification and rotation, and the temporary vectors of acedGrDraw are
// drawn dashed over the drawing. Layers that are off or frozen are not drawn.
// Of the entities the drawing keeps as its file had them, DIMENSIONs (through
// their blocks), ELLIPSEs, SPLINEs, MTEXTs and attributes are drawn; any other
// kind is named after the picture is written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "db/entities.h"
#include "db/ocs.h"
#include "db/textmetrics.h"
#include "dxf/dxf_commands.h"
#include "dxf/dxf_kept.h"
#include "picture/kept_shapes.h"
#include "platform/file_replace.h"
#include "session/input.h"

#ifdef HOST_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>

#include <cstdlib>
#endif

namespace host {

namespace {

// Lines without a width of their own, in pixels (points for PDF).
constexpr double kThinLine = 2.0;

struct Rgb {
    double r, g, b;
};

// The colour of an index of the 256-colour table, on a white page.
Rgb aci_colour(int index)
{
    // Entry 7 is black rather than white so that the default colour stays visible on the white
    // page; entries 8 and 9 are mid and light grey.
    static const Rgb kFirst[10] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},       {0, 1, 1},
                                   {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}};
    // A negative index takes the entry of its magnitude, so -3 gives the same green as 3.
    index = std::abs(index);
    if (index < 10) return kFirst[index];
    // Indexes 250 to 255 are six greys; anything above 255 is clamped to the last entry, white, so
    // 300 gives {1, 1, 1} and 252 gives 0.41 on each channel.
    if (index >= 250) {
        static const double kGrey[6] = {0.2, 0.31, 0.41, 0.51, 0.75, 1.0};
        double g = kGrey[std::min(index, 255) - 250];
        return {g, g, g};
    }
    // 10-249: 24 hues of 15 degrees, each in five shades, bright and pastel.
    double hue = ((index / 10) - 1) * 15.0;
    // The last digit picks the shade. Even digits are full saturation and odd digits half
    // saturation, in value pairs 1.0, 0.8, 0.6, 0.5, 0.3.
    int shade = index % 10;
    static const double kValue[10] = {1.0, 1.0, 0.8, 0.8, 0.6, 0.6, 0.5, 0.5, 0.3, 0.3};
    double value = kValue[shade];
    double saturation = shade % 2 ? 0.5 : 1.0;
    // A standard HSV to RGB step: c is the chroma and x the second channel within the 60-degree
    // sector. For index 10 (hue 0, value 1, saturation 1): c=1, x=0, m=0, giving pure red. For
    // index 11 (saturation 0.5): c=0.5, m=0.5, giving {1, 0.5, 0.5}.
    double c = value * saturation;
    double h = hue / 60.0;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // h lies in [0, 6) because the hue never reaches 360, so exactly one of the six sectors
    // applies.
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    // m lifts every channel so that the largest one equals the value.
    double m = value - c;
    return {r + m, g + m, b + m};
}

// A plane transformation: p' = origin + (a x + b y, c x + d y).
struct Transform {
    // The default values make the identity, which is what a top-level Context starts with.
    double a = 1, b = 0, c = 0, d = 1, ox = 0, oy = 0;
    // z is carried through untouched; only the plan position is transformed.
    Point3 apply(const Point3& p) const { return {a * p.x + b * p.y + ox, c * p.x + d * p.y + oy, p.z}; }
    // Composes two transforms: the result applies this one first and then outer, so t.apply(p) ==
    // outer.apply(apply(p)). draw_insert relies on this to map block coordinates through every
    // enclosing insert.
    Transform then(const Transform& outer) const
    {
        Transform t;
        t.a = outer.a * a + outer.b * c;
        t.b = outer.a * b + outer.b * d;
        t.c = outer.c * a + outer.d * c;
        t.d = outer.c * b + outer.d * d;
        t.ox = outer.a * ox + outer.b * oy + outer.ox;
        t.oy = outer.c * ox + outer.d * oy + outer.oy;
        return t;
    }
    // The square root of the absolute determinant is the geometric mean of the two axis scales: x
    // scale 2 with y scale 8 gives 4. Text heights and line widths use this single figure.
    double scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
    // The angle of the transformed x axis, added to text rotations so that text turns with its
    // insert.
    double angle() const { return std::atan2(c, a); }
    bool mirrored() const { return a * d - b * c < 0; }
};

// What an entity inherits from the insert it is drawn through.
struct Context {
    // Maps the coordinates of the current block to drawing coordinates.
    Transform transform;
    std::string layer = "0";  // the layer entities on "0" take
    int colour = 7;           // the colour BYBLOCK stands for
    // The number of INSERTs and DIMENSION blocks passed through; nesting stops at 16.
    int depth = 0;
};

// The shapes of a drawing in drawing units, handed to a sink that draws them or
// measures their extent.
class Sink {
public:
    // Points arrive already mapped through every insert, in drawing units. Only the sink converts
    // them to page units.
    virtual ~Sink() = default;
    // width is in drawing units; 0 asks for the sink's thin line.
    virtual void polyline(const std::vector<Point3>& points, bool closed, Rgb colour, double width) = 0;
    // All rings of one hatch come in a single call, so the sink can fill them as one shape with
    // holes.
    virtual void polygon(const std::vector<std::vector<Point3>>& rings, Rgb colour) = 0;
    virtual void dot(const Point3& p, Rgb colour) = 0;
    // angle is in radians, counterclockwise in drawing coordinates.
    virtual void text(const Point3& at, double height, double width_factor, double angle,
                      const std::string& text, Rgb colour) = 0;
    virtual void dashed(const Point3& from, const Point3& to, Rgb colour) = 0;
};

// The points of an arc from a to b with bulge (tan of a quarter of the included angle).
void bulge_points(const Point3& a, const Point3& b, double bulge, std::vector<Point3>& out)
{
    // A straight leg adds only its end point.
    if (std::fabs(bulge) < 1e-12) {
        out.push_back(b);
        return;
    }
    // An arc leg whose two ends coincide adds nothing, because it has no defined centre.
    if (a.x == b.x && a.y == b.y) return;
    const BulgeArc arc = bulge_arc(flat(a), flat(b), bulge);
    // One step per 5 degrees of sweep and never fewer than 4: a half circle (sweep pi) gets 36
    // steps.
    const int steps = std::max(4, int(std::fabs(arc.sweep) / (kPi / 36)));
    for (int i = 1; i <= steps; ++i) {
        const Vec2 p = arc_point(arc, arc.start + arc.sweep * i / steps);
        // The arc's points are put on z 0, like everything drawn in plan.
        out.push_back({p.x, p.y, 0});
    }
    // The last point is set exactly to b, so rounding in arc_point cannot leave a gap before the
    // next leg. The start point a is never appended; the caller has already added it.
    out.back() = b;
}

// Appends a counterclockwise arc with both ends included. Start and end are used directly as
// radians by cos and sin.
void arc_points(const Point3& centre, double radius, double start, double end, std::vector<Point3>& out)
{
    while (end <= start) end += 2 * kPi;
    // One step per 2 degrees and at least 8 steps: a full circle gets 180 steps and 181 points,
    // the last one on the first. If start equals end, the loop above raises end by 2 pi, so the
    // result is a full circle. From 350 to 10 degrees (in radians), end is raised past start and
    // the sweep is 20 degrees through zero.
    int steps = std::max(8, int((end - start) / (kPi / 90)));
    for (int i = 0; i <= steps; ++i) {
        double t = start + (end - start) * i / steps;
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t), 0});
    }
}

// Walks the entities of model space, and of every block reached through INSERTs and DIMENSIONs. It
// works out each entity's layer, colour and transform from the chain of inserts and hands the
// resulting shapes to a Sink. write_picture runs it twice: once to measure the extent and once to
// draw.
class Painter {
public:
    // kept: what the drawing's file held that the host does not model (null
    // when nothing): its DIMENSIONs, ELLIPSEs, SPLINEs and MTEXTs are drawn too.
    Painter(const Drawing& drawing, const DxfKept* kept, Sink& sink)
        : drawing_(drawing), kept_(kept), sink_(sink)
    {
    }

    // Model space is container 0, drawn with the identity transform at depth 0.
    void model()
    {
        Context context;
        draw_list(0, drawing_.model.ids(), context);
    }

    // The kinds of entity met that a picture does not draw, with how many.
    const std::map<std::string, long>& left_out() const { return left_out_; }

private:
    const Drawing& drawing_;
    const DxfKept* kept_;
    Sink& sink_;
    // Counts per entity type, in the map's alphabetical order.
    std::map<std::string, long> left_out_;
    // The addresses of kept objects already counted. A kept object inside a block that is inserted
    // several times is therefore counted only once.
    std::set<const KeptObject*> counted_;

    bool layer_shown(const std::string& layer) const
    {
        return !layer_off(drawing_, layer) && !layer_frozen(drawing_, layer);
    }

    // Inside a block (depth > 0), an entity on layer "0" takes the insert's layer, both for
    // visibility and for BYLAYER colour. At the top level "0" is an ordinary layer.
    std::string effective_layer(const Entity& e, const Context& context) const
    {
        std::string layer = e.layer();
        return context.depth > 0 && layer == "0" ? context.layer : layer;
    }

    int effective_colour(const Entity& e, const Context& context) const
    {
        // Group 62 defaults to 256 (BYLAYER) when absent; 0 is BYBLOCK and takes the colour handed
        // down by the insert.
        int colour = int(e.integer(62, 256));
        if (colour == 0) return context.colour;
        if (colour == 256) {
            // If the layer has no record, the colour is 7. A layer record with 62 = -3 gives 3,
            // green.
            long layer = drawing_.find_record("LAYER", effective_layer(e, context));
            return layer ? std::abs(int(drawing_.get(layer)->integer(62, 7))) : 7;
        }
        return std::abs(colour);
    }

    Rgb rgb(const Entity& e, const Context& context) const
    {
        return aci_colour(effective_colour(e, context));
    }

    // Takes the points by value and returns them transformed, so the caller's vector is left as it
    // was.
    std::vector<Point3> mapped(std::vector<Point3> points, const Context& context) const
    {
        for (auto& p : points) p = context.transform.apply(p);
        return points;
    }

    // The entities of a container (0 model space, else a BLOCK record's id) in
    // the file's order: the host's, each followed by the kept ones that came
    // after it.
    void draw_list(long container, std::span<const long> ids, const Context& context)
    {
        // Stays null when there is nothing kept, or when the container's entry is empty;
        // kept_after then does nothing.
        const std::unordered_map<long, std::vector<KeptObject>>* kept_here = nullptr;
        if (kept_) {
            const auto found = kept_->entities.find(container);
            if (found != kept_->entities.end() && !found->second.empty()) kept_here = &found->second;
        }
        // Draws, with the same context, the kept objects filed after the host entity with this id.
        auto kept_after = [&](long id) {
            if (!kept_here) return;
            const auto found = kept_here->find(id);
            if (found == kept_here->end()) return;
            for (const KeptObject& object : found->second) draw_kept(object, context);
        };
        // Kept objects filed under id 0 are those that came before the first host entity of the
        // container.
        kept_after(0);
        Entity scratch;
        for (size_t i = 0; i < ids.size(); ++i) {
            const Entity* e = drawing_.look(ids[i], scratch);
            // VERTEX and SEQEND entities are skipped here because draw_polyline reads the vertices
            // itself.
            if (e && !e->erased && e->type != "VERTEX" && e->type != "SEQEND" &&
                layer_shown(effective_layer(*e, context)))
                draw(*e, context);
            // Kept objects are drawn after their preceding host entity even when that entity was
            // skipped, so their place in the order holds.
            kept_after(ids[i]);
        }
    }

    // A block's entities, host and kept alike.
    void draw_block(long block, const Context& inner)
    {
        // A block with no host entities still gets a draw_list call with an empty span, so its
        // kept objects are drawn.
        const auto members = drawing_.block_entities.find(block);
        std::span<const long> ids;
        if (members != drawing_.block_entities.end()) ids = members->second;
        draw_list(block, ids, inner);
    }

    void leave_out(const KeptObject& object)
    {
        // The count rises only on the first insertion of this object's address.
        if (counted_.insert(&object).second) ++left_out_[object.type];
    }

    void draw(const Entity& e, const Context& context);
    void draw_kept(const KeptObject& object, const Context& context);
    void draw_mtext(const Entity& e, const Context& context);
    void draw_attributes(const Entity& insert, const Context& context);
    void draw_lwpolyline(const Entity& e, const Context& context);
    void draw_polyline(const Entity& e, const Context& context);
    void draw_text(const Entity& e, const Context& context);
    void draw_insert(const Entity& e, const Context& context);
    void draw_hatch(const Entity& e, const Context& context);
};

void Painter::draw(const Entity& e, const Context& context)
{
    // The entity is converted to world coordinates and dispatched again, so every branch below
    // receives plan coordinates.
    if (has_own_ocs(e)) {
        draw(entity_in_world(e), context);  // points and angles of its plane, seen in plan
        return;
    }
    // The colour is resolved once and shared by every primitive of the entity. Types not named
    // below draw nothing and are not counted as left out.
    Rgb colour = rgb(e, context);
    const std::string& t = e.type;
    if (t == "LINE") {
        sink_.polyline(mapped({e.point(10), e.point(11)}, context), false, colour, 0);
    } else if (t == "POINT") {
        sink_.dot(context.transform.apply(e.point(10)), colour);
    } else if (t == "CIRCLE" || t == "ARC") {
        std::vector<Point3> points;
        double start = t == "ARC" ? e.real(50) : 0;
        double end = t == "ARC" ? e.real(51) : 2 * kPi;
        arc_points(e.point(10), e.real(40), start, end, points);
        sink_.polyline(mapped(points, context), t == "CIRCLE", colour, 0);
    } else if (t == "3DFACE" || t == "SOLID" || t == "TRACE") {
        std::vector<Point3> corners = {e.point(10), e.point(11), e.point(12), e.point(13)};
        // Corners stored in the order 1, 2, 3, 4 are drawn in the order 1, 2, 4, 3, giving an
        // outline instead of a bow tie.
        if (t != "3DFACE") std::swap(corners[2], corners[3]);  // solids list their corners crosswise
        // A fourth corner equal to the third makes a triangle, so three edges are drawn.
        if (corners[3] == corners[2]) corners.pop_back();
        // For 3DFACE, bits 1, 2, 4 and 8 of group 70 hide edges 0 to 3, where edge i runs from
        // corner i to the next corner. SOLID and TRACE show every edge.
        long hidden = t == "3DFACE" ? e.integer(70, 0) : 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            if (hidden & (1L << i)) continue;
            sink_.polyline(mapped({corners[i], corners[(i + 1) % corners.size()]}, context), false, colour,
                           0);
        }
    } else if (t == "LWPOLYLINE") {
        draw_lwpolyline(e, context);
    } else if (t == "POLYLINE") {
        draw_polyline(e, context);
    } else if (t == "TEXT") {
        draw_text(e, context);
    } else if (t == "INSERT") {
        draw_insert(e, context);
    } else if (t == "HATCH") {
        draw_hatch(e, context);
    }
}

void Painter::draw_lwpolyline(const Entity& e, const Context& context)
{
    struct Vertex {
        Point3 p;
        double bulge = 0;
    };
    std::vector<Vertex> vertices;
    // Each group 10 starts a new vertex, and a group 42 after it sets that vertex's bulge.
    for (const Group& g : e.groups) {
        if (g.code == 10) vertices.push_back({g.point, 0});
        if (g.code == 42 && !vertices.empty()) vertices.back().bulge = g.real;
    }
    if (vertices.empty()) return;
    // Bit 1 of group 70 closes the polyline. The extra leg then runs from the last vertex back to
    // the first, using the last vertex's bulge.
    bool closed = e.integer(70, 0) & 1;
    std::vector<Point3> points = {vertices[0].p};
    // Three open vertices make 2 legs; closed, they make 3. A single open vertex makes no legs and
    // leaves one point, which CairoSink does not draw.
    size_t legs = closed ? vertices.size() : vertices.size() - 1;
    for (size_t i = 0; i < legs; ++i)
        bulge_points(vertices[i].p, vertices[(i + 1) % vertices.size()].p, vertices[i].bulge, points);
    // Group 43, the constant width, scales with the inserts, like the geometry.
    double width = e.real(43, 0) * context.transform.scale();
    sink_.polyline(mapped(points, context), closed, rgb(e, context), width);
}

void Painter::draw_polyline(const Entity& e, const Context& context)
{
    // The vertices are the entities that follow the POLYLINE in its container. Without a
    // container, nothing is drawn.
    const auto list = drawing_.container_of(e);
    if (!list) return;
    long flags = e.integer(70, 0);
    // The vertices of a 2D polyline lie in the plane of the polyline as stored.
    Entity stored_scratch, scratch;
    // e may be the plan copy made by draw, so the polyline is looked up again by id. It is the
    // stored entity that says whether the vertices lie in its own coordinate system.
    const Entity* stored = drawing_.look(e.id, stored_scratch);
    const bool polyline_ocs = stored && has_own_ocs(*stored);
    struct Vertex {
        Point3 p;
        double bulge = 0;
    };
    std::vector<Vertex> vertices;
    auto place = drawing_.index_in_container(e);
    // If the polyline's place in its container is not found, the loop starts at the end and finds
    // no vertices.
    for (size_t i = place ? *place + 1 : list->size(); i < list->size(); ++i) {
        const Entity* v = drawing_.look((*list)[i], scratch);
        // Collection stops at the first entity that is not a VERTEX of this polyline, such as its
        // SEQEND.
        if (!v || v->type != "VERTEX" || v->parent != e.id) break;
        long vflags = v->integer(70, 0);
        if ((flags & 4) && (vflags & 16)) continue;    // the frame of a spline-fit polyline
        if (vflags & 128 && !(vflags & 64)) continue;  // face records of a polyface mesh
        if (polyline_ocs) {
            const Entity world = entity_in_world(*v, stored);
            vertices.push_back({world.point(10), world.real(42, 0)});
        } else {
            vertices.push_back({v->point(10), v->real(42, 0)});
        }
    }
    if (vertices.empty()) return;
    bool closed = flags & 1;
    std::vector<Point3> points = {vertices[0].p};
    size_t legs = closed ? vertices.size() : vertices.size() - 1;
    for (size_t i = 0; i < legs; ++i)
        bulge_points(vertices[i].p, vertices[(i + 1) % vertices.size()].p, vertices[i].bulge, points);
    // Vertex widths and the polyline's widths are not used; the result is always a thin line.
    sink_.polyline(mapped(points, context), closed, rgb(e, context), 0);
}

void Painter::draw_text(const Entity& e, const Context& context)
{
    // The height falls back from the entity's group 40, to the style's, to 2.5. The width factor
    // falls back from the entity's 41, to the style's, to 1, and a value that is not positive
    // becomes 1.
    std::string style_name = e.text(7, "Standard");
    long style = drawing_.find_record("STYLE", style_name);
    const Entity* record = style ? drawing_.get(style) : nullptr;
    double height = e.real(40, 0);
    if (height <= 0 && record) height = record->real(40, 0);
    if (height <= 0) height = 2.5;
    double width = e.real(41, record ? record->real(41, 1.0) : 1.0);
    if (width <= 0) width = 1.0;
    double rotation = e.real(50, 0);
    // An attribute keeps its vertical justification in 74.
    int h = int(e.integer(72, 0)), v = int(e.integer(e.type == "ATTRIB" ? 74 : 73, 0));
    const std::string& text = e.text(1);
    Point3 at = e.point(10);
    // Only a justified text that carries an alignment point is placed from that point; a text at
    // the default justification uses group 10 as stored.
    if ((h != 0 || v != 0) && e.find(11))
        at = insertion_from_alignment(e.point(11), text, height, width, rotation, h, v);
    Point3 mapped_at = context.transform.apply(at);
    // The height scales with the inserts. The width factor does not, so a non-uniform scale is
    // reflected only through the mean scale.
    double scale = context.transform.scale();
    double angle = rotation + context.transform.angle();
    sink_.text(mapped_at, height * scale, width, angle, text, rgb(e, context));
}

void Painter::draw_insert(const Entity& e, const Context& context)
{
    // Attributes are drawn with the insert's own context, not the block's transform. They are also
    // drawn before the depth check, so they still show when the block itself is too deep to draw.
    draw_attributes(e, context);
    // A block that inserts itself, directly or through others, stops after 16 levels.
    if (context.depth >= 16) return;
    long block = drawing_.find_record("BLOCK", e.text(2));
    if (!block) return;
    Point3 base = drawing_.get(block)->point(10);
    // Groups 41 and 42 default to 1 and group 50 to 0. The angle goes straight into cos and sin.
    double sx = e.real(41, 1), sy = e.real(42, 1), angle = e.real(50, 0);
    Point3 at = e.point(10);
    Transform local;
    double cs = std::cos(angle), sn = std::sin(angle);
    local.a = cs * sx;
    local.b = -sn * sy;
    local.c = sn * sx;
    local.d = cs * sy;
    // The offset puts the block's base point on the insertion point. With base (1,0), insertion
    // (10,10), angle 0 and scale 2: a=d=2, ox=8, oy=10, so (1,0) maps to (10,10) and (2,0) to
    // (12,10).
    local.ox = at.x - (local.a * base.x + local.b * base.y);
    local.oy = at.y - (local.c * base.x + local.d * base.y);
    Context inner;
    // The block is first placed by this insert, then carried by every enclosing one.
    inner.transform = local.then(context.transform);
    // Entities inside the block on layer "0", or with BYBLOCK colour, resolve to this insert's
    // values.
    inner.layer = effective_layer(e, context);
    inner.colour = effective_colour(e, context);
    inner.depth = context.depth + 1;
    draw_block(block, inner);
}

// The visible attributes that follow an INSERT in its file, as texts.
void Painter::draw_attributes(const Entity& insert, const Context& context)
{
    if (!kept_) return;
    const auto found = kept_->attributes.find(insert.id);
    if (found == kept_->attributes.end()) return;
    for (const KeptObject& object : found->second) {
        if (object.type != "ATTRIB") continue;
        // Each kept ATTRIB is turned into an Entity so that draw_text can read it like a host
        // TEXT.
        const Entity attribute = kept_entity(object);
        if (attribute.integer(70, 0) & 1) continue;  // invisible
        // Uses the insert's layer for an attribute on layer "0", the same rule as for block
        // members.
        if (layer_shown(effective_layer(attribute, context))) draw_text(attribute, context);
    }
}

// An entity kept as its file had it: a DIMENSION through its block, an
// ELLIPSE and a SPLINE as curves, an MTEXT as its lines; any other kind is
// counted as left out.
void Painter::draw_kept(const KeptObject& object, const Context& context)
{
    const std::string& type = object.type;
    // These follow a kept polyline-like entity and belong to it, so they are neither drawn nor
    // counted.
    if (type == "VERTEX" || type == "SEQEND") return;  // parts of the kept entity before them
    const Entity e = kept_entity(object);
    if (!layer_shown(effective_layer(e, context))) return;
    const Rgb colour = rgb(e, context);
    if (type == "ELLIPSE") {
        sink_.polyline(mapped(ellipse_points(e), context), false, colour, 0);
    } else if (type == "SPLINE") {
        const std::vector<Point3> points = spline_points(e);
        // A spline that yields fewer than two points counts as left out instead of vanishing
        // unreported.
        if (points.size() < 2) return leave_out(object);
        // Bit 1 of group 70 marks a closed spline.
        sink_.polyline(mapped(points, context), (e.integer(70, 0) & 1) != 0, colour, 0);
    } else if (type == "MTEXT") {
        draw_mtext(e, context);
    } else if (type == "DIMENSION") {
        // Its block holds what it shows, placed where the dimension lies.
        const long block = drawing_.find_record("BLOCK", e.text(2));
        // A missing block, or a dimension already 16 levels deep, is counted as left out.
        if (!block || context.depth >= 16) return leave_out(object);
        // The transform is kept as it is, because the dimension's block is drawn in the
        // coordinates the dimension lies in. Only layer, colour and depth are handed down, as for
        // an INSERT.
        Context inner = context;
        inner.layer = effective_layer(e, context);
        inner.colour = effective_colour(e, context);
        inner.depth = context.depth + 1;
        draw_block(block, inner);
    } else {
        leave_out(object);
    }
}

void Painter::draw_mtext(const Entity& e, const Context& context)
{
    // The style's height and width factor are passed to mtext_layout as defaults; 0 and 1 are used
    // when the style is missing.
    const long style = drawing_.find_record("STYLE", e.text(7, "Standard"));
    const Entity* record = style ? drawing_.get(style) : nullptr;
    const MTextLayout layout =
        mtext_layout(e, record ? record->real(40, 0) : 0.0, record ? record->real(41, 1.0) : 1.0);
    const double scale = context.transform.scale();
    const double angle = layout.angle + context.transform.angle();
    const Rgb colour = rgb(e, context);
    // Each laid-out line is drawn as its own text at its own point, all sharing one height and
    // angle.
    for (const MTextLine& line : layout.lines)
        sink_.text(context.transform.apply(line.at), layout.height * scale, layout.width_factor, angle,
                   line.text, colour);
}

// The boundary paths of a hatch as rings of points.
void Painter::draw_hatch(const Entity& e, const Context& context)
{
    const auto& g = e.groups;
    size_t i = 0;
    while (i < g.size() && g[i].code != 91) ++i;
    if (i == g.size()) return;
    long paths = g[i++].integer;
    std::vector<std::vector<Point3>> rings;
    auto next_is = [&](int code) { return i < g.size() && g[i].code == code; };
    for (long path = 0; path < paths && i < g.size(); ++path) {
        while (i < g.size() && g[i].code != 92) ++i;
        if (i == g.size()) break;
        long type = g[i++].integer;
        std::vector<Point3> ring;
        if (type & 2) {  // a polyline path: 72 bulges, 73 closed, 93 count, then 10 [42]
            bool bulges = next_is(72) ? g[i++].integer != 0 : false;
            // The closed flag (73) is skipped: the loop below always adds the leg from the last
            // vertex back to the first.
            if (next_is(73)) ++i;
            long count = next_is(93) ? g[i++].integer : 0;
            std::vector<std::pair<Point3, double>> vertices;
            for (long k = 0; k < count && next_is(10); ++k) {
                Point3 p = g[i++].point;
                // A 42 is read only when the path declared bulges in group 72; otherwise the next
                // group is left for the next vertex.
                double bulge = bulges && next_is(42) ? g[i++].real : 0;
                vertices.push_back({p, bulge});
            }
            if (!vertices.empty()) {
                ring.push_back(vertices[0].first);
                for (size_t k = 0; k < vertices.size(); ++k)
                    bulge_points(vertices[k].first, vertices[(k + 1) % vertices.size()].first,
                                 vertices[k].second, ring);
            }
        } else {  // edges: 93 count, each 72 type
            long edges = next_is(93) ? g[i++].integer : 0;
            for (long k = 0; k < edges && next_is(72); ++k) {
                long edge = g[i++].integer;
                if (edge == 1) {
                    Point3 a = next_is(10) ? g[i++].point : Point3{};
                    Point3 b = next_is(11) ? g[i++].point : Point3{};
                    // Line edges are assumed to chain: the first line contributes its start and
                    // every line contributes its end.
                    if (ring.empty()) ring.push_back(a);
                    ring.push_back(b);
                } else if (edge == 2) {
                    Point3 c = next_is(10) ? g[i++].point : Point3{};
                    double r = next_is(40) ? g[i++].real : 0;
                    // Hatch arc angles are in degrees and are converted for arc_points.
                    double a0 = next_is(50) ? g[i++].real * kPi / 180 : 0;
                    double a1 = next_is(51) ? g[i++].real * kPi / 180 : 0;
                    // A missing 73 counts as counterclockwise.
                    bool ccw = next_is(73) ? g[i++].integer != 0 : true;
                    std::vector<Point3> arc;
                    arc_points(c, r, a0, a1, arc);
                    // A clockwise arc keeps the angles of its mirror image in x.
                    if (!ccw)
                        for (auto& p : arc) p.y = 2 * c.y - p.y;
                    ring.insert(ring.end(), arc.begin(), arc.end());
                } else {
                    // Ellipse and spline edges: their listed points, as a rough outline.
                    while (i < g.size() && g[i].code != 72 && g[i].code != 92 && g[i].code != 97 &&
                           g[i].code != 75) {
                        if (g[i].kind() == ValueKind::Point && g[i].code == 10) ring.push_back(g[i].point);
                        ++i;
                    }
                }
            }
        }
        if (next_is(97)) {
            // Group 97 counts the source objects that follow; their Name-kind handles are skipped
            // so that the next path is found.
            long sources = g[i++].integer;
            for (long k = 0; k < sources && i < g.size() && g[i].kind() == ValueKind::Name; ++k) ++i;
        }
        // A path with fewer than three points cannot enclose an area and is dropped.
        if (ring.size() >= 3) rings.push_back(mapped(ring, context));
    }
    // All rings go in one call; even-odd filling in CairoSink turns nested rings into holes.
    if (!rings.empty()) sink_.polygon(rings, rgb(e, context));
}

// Collects the extent of what would be drawn.
class ExtentSink : public Sink {
public:
    // The bounds start inverted, so empty() holds until the first point is added.
    double min_x = std::numeric_limits<double>::max(), min_y = min_x;
    double max_x = std::numeric_limits<double>::lowest(), max_y = max_x;
    bool empty() const { return min_x > max_x; }
    void add(const Point3& p)
    {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    // Line widths are not counted; only the points.
    void polyline(const std::vector<Point3>& points, bool, Rgb, double) override
    {
        for (const auto& p : points) add(p);
    }
    void polygon(const std::vector<std::vector<Point3>>& rings, Rgb) override
    {
        for (const auto& ring : rings)
            for (const auto& p : ring) add(p);
    }
    void dot(const Point3& p, Rgb) override { add(p); }
    void text(const Point3& at, double height, double width_factor, double angle, const std::string& text,
              Rgb) override
    {
        // The four corners of the text's box are rotated about the insertion point. A text turned
        // 90 degrees therefore extends along y.
        TextBox box = text_box(text, height, width_factor);
        double c = std::cos(angle), s = std::sin(angle);
        for (double x : {box.lower_left.x, box.upper_right.x})
            for (double y : {box.lower_left.y, box.upper_right.y})
                add({at.x + x * c - y * s, at.y + x * s + y * c, 0});
    }
    void dashed(const Point3& from, const Point3& to, Rgb) override
    {
        add(from);
        add(to);
    }
};

#ifdef HOST_HAVE_CAIRO

// Text drawing makes cairo and its font library keep caches for the life of the
// process; they are given back at exit, so that leak checkers see none.
void release_font_caches_at_exit()
{
    // The static flag keeps the exit handler from being registered more than once per process.
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit([] {
        // The font library's cleanup is looked up at run time. When the process does not have it,
        // dlsym returns null and the call is skipped.
        cairo_debug_reset_static_data();
        using Fini = void (*)();
        if (auto fini = reinterpret_cast<Fini>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
    });
}

// Draws on a cairo surface; drawing units map to the page by scale and offset.
class CairoSink : public Sink {
public:
    // scale is page units per drawing unit, and (left, top) is the drawing point that lands at the
    // page's origin.
    CairoSink(cairo_t* cr, double scale, double left, double top)
        : cr_(cr), scale_(scale), left_(left), top_(top)
    {
    }

    void polyline(const std::vector<Point3>& points, bool closed, Rgb colour, double width) override
    {
        if (points.size() < 2) return;
        path(points, closed);
        set(colour);
        // Width 0.5 at scale 10 gives 5 units, but nothing is drawn thinner than kThinLine.
        cairo_set_line_width(cr_, std::max(kThinLine, width * scale_));
        cairo_stroke(cr_);
    }
    void polygon(const std::vector<std::vector<Point3>>& rings, Rgb colour) override
    {
        for (const auto& ring : rings) path(ring, true);
        set(colour);
        // With even-odd filling, a ring inside another ring is left unfilled.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
    }
    void dot(const Point3& p, Rgb colour) override
    {
        auto [x, y] = device(p);
        set(colour);
        // A path of its own: an arc added to a path with a current point (where
        // the last text ended) starts with a line from there.
        cairo_new_path(cr_);
        // The dot's radius is in page units, so it keeps its size at any scale.
        cairo_arc(cr_, x, y, 2.0, 0, 2 * kPi);
        cairo_fill(cr_);
    }
    void text(const Point3& at, double height, double width_factor, double angle, const std::string& text,
              Rgb colour) override
    {
        std::string shown = displayed_text(text);
        int glyphs = glyph_count(text);
        // Text whose height would be under half a page unit is skipped, as is text with no glyphs.
        if (glyphs == 0 || height * scale_ < 0.5) return;
        // The width the host's font model gives the text, in page units.
        double box_width = kGlyphAdvance * glyphs * height * width_factor * scale_;
        double box_height = height * scale_;
        release_font_caches_at_exit();
        cairo_save(cr_);
        auto [x, y] = device(at);
        cairo_translate(cr_, x, y);
        // The rotation is negated because the page's y axis points down: a counterclockwise
        // drawing angle is clockwise on the page.
        cairo_rotate(cr_, -angle);
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // Capitals of the font stand as high as the text's height; the run is
        // stretched to the width the font model gives.
        cairo_set_font_size(cr_, box_height / 0.72);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, shown.c_str(), &extents);
        // Stretches horizontally only, so the run's advance matches the model's box width.
        if (extents.x_advance > 0) cairo_scale(cr_, box_width / extents.x_advance, 1.0);
        set(colour);
        // The baseline starts at the insertion point.
        cairo_move_to(cr_, 0, 0);
        cairo_show_text(cr_, shown.c_str());
        cairo_new_path(cr_);  // no current point is left for what is drawn next
        // Restoring undoes the translation, rotation and stretch, so they do not affect later
        // shapes.
        cairo_restore(cr_);
    }
    void dashed(const Point3& from, const Point3& to, Rgb colour) override
    {
        // The pattern is 6 on and 4 off, in page units.
        double dashes[] = {6.0, 4.0};
        cairo_set_dash(cr_, dashes, 2, 0);
        polyline({from, to}, false, colour, 0);
        // The dash is cleared so that later lines are solid.
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

private:
    cairo_t* cr_;
    double scale_, left_, top_;

    std::pair<double, double> device(const Point3& p) const
    {
        // y is flipped: with scale 10, left 0 and top 100, the point (5,40) lands at (50,600).
        return {(p.x - left_) * scale_, (top_ - p.y) * scale_};
    }
    // Needs at least one point. polyline checks for two, and hatch rings reach here only with
    // three or more.
    void path(const std::vector<Point3>& points, bool closed)
    {
        auto [x0, y0] = device(points[0]);
        cairo_move_to(cr_, x0, y0);
        for (size_t i = 1; i < points.size(); ++i) {
            auto [x, y] = device(points[i]);
            cairo_line_to(cr_, x, y);
        }
        if (closed) cairo_close_path(cr_);
    }
    void set(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
};

#endif

std::string lower(std::string text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

}  // namespace

bool write_picture(const Document& document, const std::string& file, const PictureWindow* window,
                   std::string& error, std::map<std::string, long>* left_out)
{
    // The extension is compared without regard to case, so "Plan.PNG" writes a PNG.
    std::string extension = lower(std::filesystem::path(file).extension().string());
    if (extension != ".png" && extension != ".pdf") {
        error = "the picture's name must end in .png or .pdf";
        return false;
    }
#ifndef HOST_HAVE_CAIRO
    error = "this host was built without cairo, so it cannot write pictures";
    return false;
#else
    const Drawing& drawing = document.drawing;
    double left, bottom, right, top;
    // The window's corners may come in any order; they are sorted into bounds, and no margin is
    // added.
    if (window) {
        left = std::min(window->lower_left.x, window->upper_right.x);
        right = std::max(window->lower_left.x, window->upper_right.x);
        bottom = std::min(window->lower_left.y, window->upper_right.y);
        top = std::max(window->lower_left.y, window->upper_right.y);
    } else {
        ExtentSink extent;
        // The extent pass uses its own Painter, so its left-out counts are discarded.
        Painter(drawing, document.file_kept.get(), extent).model();
        for (const GrVector& v : document.temp_vectors) extent.dashed(v.from, v.to, {});
        // An empty drawing gets a 10 by 10 square at the origin.
        if (extent.empty()) {
            left = bottom = 0;
            right = top = 10;
        } else {
            left = extent.min_x, right = extent.max_x, bottom = extent.min_y, top = extent.max_y;
        }
        // The margin is 5% of the longer side, with a tiny floor so that a single point still gets
        // a frame. An extent of 0..200 by 0..100 gets a margin of 10 and becomes -10..210 by
        // -10..110.
        double margin = std::max({right - left, top - bottom, 1e-6}) * 0.05;
        left -= margin, right += margin, bottom -= margin, top += margin;
    }
    double width = std::max(right - left, 1e-9), height = std::max(top - bottom, 1e-9);
    bool pdf = extension == ".pdf";
    double longest = pdf ? 842.0 : 1600.0;  // an A4 page's long side in points; pixels for PNG
    // The longer side fills the page. A PNG of 220 by 120 drawing units gets scale 1600/220 (about
    // 7.27) and a size of 1600 by 873.
    double scale = longest / std::max(width, height);
    int page_width = std::max(1, int(std::lround(width * scale)));
    int page_height = std::max(1, int(std::lround(height * scale)));

    // The picture is made in memory and then replaces the file in one step, so
    // that a picture that cannot be written (a full disk) leaves the former
    // one whole.
    std::string bytes;
    // A lambda that captures nothing converts to cairo's plain function pointer; the target string
    // is passed in through closure.
    cairo_write_func_t collect = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    // A PDF streams into bytes as it is finished. A PNG is drawn on an image surface first and
    // encoded after drawing.
    cairo_surface_t* surface =
        pdf ? cairo_pdf_surface_create_for_stream(collect, &bytes, page_width, page_height)
            : cairo_image_surface_create(CAIRO_FORMAT_RGB24, page_width, page_height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error =
            std::string("cannot make the picture: ") + cairo_status_to_string(cairo_surface_status(surface));
        // On failure cairo returns an error surface, which still has to be destroyed.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    // The page is painted white before anything is drawn, because the PNG surface has no alpha.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    CairoSink sink(cr, scale, left, top);
    Painter painter(drawing, document.file_kept.get(), sink);
    painter.model();
    // The counts come from this drawing pass only.
    if (left_out) *left_out = painter.left_out();
    // Temporary vectors are drawn last, so they lie on top of the drawing.
    for (const GrVector& v : document.temp_vectors) sink.dashed(v.from, v.to, aci_colour(v.colour));
    // The context is released before the surface is finished, and the surface is finished before
    // it is destroyed.
    cairo_destroy(cr);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (pdf) {
        // Finishing the PDF surface writes the rest of the document through collect into bytes.
        cairo_surface_finish(surface);
        status = cairo_surface_status(surface);
    } else {
        status = cairo_surface_write_to_png_stream(surface, collect, &bytes);
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write \"") + file + "\": " + cairo_status_to_string(status);
        return false;
    }
    // The file is touched only once the whole picture is in memory.
    return replace_file_contents(file, bytes, error);
#endif
}

bool picture_supported()
{
#ifdef HOST_HAVE_CAIRO
    return true;
#else
    return false;
#endif
}

bool read_picture_pixels(const std::string& png_file, PixelImage& image)
{
#ifndef HOST_HAVE_CAIRO
    return false;
#else
    // On failure cairo returns an error surface; status is checked before reading anything, and
    // image is left as it was.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png_file.c_str());
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        // Pending drawing is flushed so that the data read below is current.
        cairo_surface_flush(surface);
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        image.pixels.clear();
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // A row may be longer than 4 bytes times the width, so rows are addressed through the
        // stride.
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                uint32_t pixel;
                // Each pixel is a 32-bit word in native byte order with red in bits 16-23, green
                // in 8-15 and blue in 0-7. The alpha byte is ignored, and memcpy avoids reading
                // through a cast pointer.
                std::memcpy(&pixel, data + std::size_t(y) * std::size_t(stride) + 4 * std::size_t(x), 4);
                image.pixels.push_back(
                    {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)});
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
#endif
}

namespace {

void picture_command(const std::string& argument)
{
    Session& session = Session::get();
    if (!session.has_document()) {
        session.fail("\nThere is no drawing to picture.");
        return;
    }
    std::vector<std::string> words;
    size_t at = 0;
    // Words are split at blanks and tabs; a double-quoted word may hold blanks, and an unclosed
    // quote takes the rest of the line. `"my lot.png" 0,0 10,10` gives three words: my lot.png,
    // 0,0 and 10,10.
    while (at < argument.size()) {
        at = argument.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        size_t end;
        if (argument[at] == '"') {
            end = argument.find('"', at + 1);
            words.push_back(
                argument.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            at = end == std::string::npos ? argument.size() : end + 1;
        } else {
            end = argument.find_first_of(" \t", at);
            words.push_back(argument.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? argument.size() : end;
        }
    }
    PictureWindow window;
    // Exactly three words mean a file and a window.
    bool windowed = words.size() == 3;
    const bool corners = windowed && parse_point_text(words[1], window.lower_left) &&
                         parse_point_text(words[2], window.upper_right);
    // "PICTURE my lot.png": a picture's name with blanks, which the corners
    // that may follow it make need its quotes.
    const std::string whole = argument.substr(0, argument.find_last_not_of(" \t") + 1);
    const std::string ending = lower(std::filesystem::path(whole).extension().string());
    // `my lot.png` splits into "my" and "lot.png" but ends in .png as a whole, so it is refused
    // with a hint to quote it, instead of failing as a bad window.
    if (words.size() > 1 && !corners && whole.front() != '"' && (ending == ".png" || ending == ".pdf")) {
        session.fail(
            "\nPICTURE: a file name with blanks needs double quotes, as the window's corners may "
            "follow it: PICTURE \"" +
            whole + "\"");
        return;
    }
    // Only one word (a file) or three (a file and two corners) are accepted.
    if (words.empty() || (words.size() != 1 && words.size() != 3)) {
        session.fail(
            "\nPICTURE needs a file name and, for a window, two corners: PICTURE path [x1,y1 x2,y2]");
        return;
    }
    if (windowed && !corners) {
        session.fail("\nPICTURE: the window's corners must be points x,y: " + words[1] + " " + words[2]);
        return;
    }
    // A window with zero width or height is refused before anything is drawn.
    if (windowed &&
        (window.lower_left.x == window.upper_right.x || window.lower_left.y == window.upper_right.y)) {
        session.fail("\nPICTURE: the window has no area.");
        return;
    }
    std::string file = drawing_file_path(words[0]);
    std::string error;
    std::map<std::string, long> left_out;
    // The window's address is passed only when corners were given; without one, write_picture
    // frames the whole drawing.
    if (!write_picture(session.current(), file, windowed ? &window : nullptr, error, &left_out)) {
        session.fail("\nPICTURE: " + error + ".");
        return;
    }
    session.print("\nPicture written to \"" + file + "\".");
    // What the drawing holds and the picture does not show is named.
    if (!left_out.empty()) {
        std::string kinds;
        // Kinds come in the map's alphabetical order, for example "3 LEADER, 1 WIPEOUT".
        for (const auto& [kind, count] : left_out)
            kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
        session.print("\nThe picture leaves out what it cannot draw: " + kinds + ".");
    }
}

}  // namespace

void register_picture_command(Session& session)
{
    // The third argument is the usage text registered with the command.
    session.register_script_command(
        "PICTURE", picture_command,
        "path [x1,y1 x2,y2]: writes a PNG or PDF of the drawing or of a window of it");
}

}  // namespace host
