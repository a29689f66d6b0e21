// The host command "area": the area and perimeter of an entity ("e" or "o"
// followed by the entity) or of a polygon given as points ended by "". The
// results go to the system variables AREA and PERIMETER; a measurement that
// cannot be made leaves both as they were and returns RTERROR.
#include <cmath>
#include <optional>
#include <vector>

#include "ads.h"
#include "commands/cmd_misc.h"
#include "commands/commands.h"
#include "db/entities.h"
#include "db/names.h"
#include "db/plane.h"
#include "db/sysvars.h"
#include "session/input.h"
#include "session/session.h"

namespace host {

namespace {

struct Measure {
    double area = 0;
    double perimeter = 0;
};

int fail(const std::string& message)
{
    Session::get().print("\narea: " + message);
    return RTERROR;
}

// Area of the outline taken as closed (an open outline closes with a straight
// chord); perimeter with the closing leg only when the outline is closed.
Measure outline_measure(std::vector<BulgeVertex> vertices, bool closed)
{
    Measure result;
    // For an open outline, the last vertex's bulge is zeroed so that the closing chord used for
    // the area is straight, and one fewer leg is counted toward the perimeter.
    if (!closed) vertices.back().bulge = 0;
    // With four vertices, an open outline has three legs; a closed one has four, and the modulo
    // makes the last leg run back to vertex 0.
    const size_t legs = closed ? vertices.size() : vertices.size() - 1;
    for (size_t i = 0; i < legs; ++i)
        result.perimeter +=
            bulge_leg_length(vertices[i].at, vertices[(i + 1) % vertices.size()].at, vertices[i].bulge);
    // Only the magnitude is kept, so AREA is never negative, whichever way the vertices run.
    result.area = std::fabs(closed_path_area(vertices));
    return result;
}

std::optional<Measure> entity_measure(const Drawing& drawing, const Entity& entity)
{
    // The radius is group 40; for r = 2 this gives an area and a perimeter that are both 4π, about
    // 12.57.
    if (entity.type == "CIRCLE") {
        const double r = entity.real(40);
        return Measure{kPi * r * r, 2 * kPi * r};
    }
    std::vector<BulgeVertex> vertices;
    if (entity.type == "LWPOLYLINE") {
        // Each group 10 starts a vertex and a following 42 sets that vertex's bulge; a 42 that
        // comes before any 10 is ignored.
        for (const Group& group : entity.groups) {
            if (group.code == 10) vertices.push_back({flat(group.point), 0});
            if (group.code == 42 && !vertices.empty()) vertices.back().bulge = group.real;
        }
    } else if (entity.type == "POLYLINE") {
        for (long id : polyline_vertices(drawing, entity)) {
            const Entity* vertex = drawing.get(id);
            // Vertex ids that are missing or erased are passed over rather than failing the
            // measurement.
            if (!vertex || vertex->erased) continue;
            vertices.push_back({flat(vertex->point(10)), vertex->real(42)});
        }
    } else {
        return std::nullopt;
    }
    // Fewer than two vertices make no outline, and the caller reports that the type has no area.
    // Bit 1 of group 70 decides whether the outline is closed.
    if (vertices.size() < 2) return std::nullopt;
    return outline_measure(vertices, (entity.integer(70) & 1) != 0);
}

void store(Drawing& drawing, const Measure& measure)
{
    set_sysvar_real(drawing, "AREA", measure.area);
    set_sysvar_real(drawing, "PERIMETER", measure.perimeter);
}

int area_of_entity(Drawing& drawing, CommandAnswers& answers)
{
    const std::optional<std::string> answer = answers.take();
    if (!answer) return fail("no entity was given.");
    const std::optional<long> id = entity_id_from_text(*answer);
    const Entity* entity = id ? drawing.get(*id) : nullptr;
    // An erased entity is refused in the same way as an id that the drawing does not hold.
    if (!entity || entity->erased) return fail("\"" + *answer + "\" is no entity of the drawing.");
    const std::optional<Measure> measure = entity_measure(drawing, *entity);
    if (!measure) return fail("a " + entity->type + " has no area.");
    store(drawing, *measure);
    return RTNORM;
}

int area_of_points(Drawing& drawing, CommandAnswers& answers, std::string first)
{
    std::vector<BulgeVertex> vertices;
    std::optional<std::string> answer = std::move(first);
    // The answer already taken by area_command is the first point. Reading stops at an empty
    // answer or when no answers remain.
    for (; answer && !answer->empty(); answer = answers.take()) {
        // Object-snap words may stand before a point and are skipped without counting as vertices.
        if (is_osnap_override(*answer)) continue;
        Point3 point;
        if (!parse_point_text(*answer, point)) return fail("\"" + *answer + "\" is not a point.");
        vertices.push_back({flat(point), 0});
    }
    // The point polygon is always treated as closed, so it needs three points to enclose an area.
    if (vertices.size() < 3) return fail("a polygon needs at least three points.");
    store(drawing, outline_measure(vertices, true));
    return RTNORM;
}

}  // namespace

int area_command(CommandArgs& args)
{
    Session& session = Session::get();
    if (!session.has_document()) return fail("no drawing is open.");
    Drawing& drawing = session.current().drawing;
    CommandAnswers answers(args);
    const std::optional<std::string> answer = answers.take();
    if (!answer) return fail("no option was given.");
    // The option is matched in lowercase, and any other answer is passed on as the polygon's first
    // point.
    const std::string option = lower_text(*answer);
    if (option == "e" || option == "_e" || option == "o" || option == "_o" || option == "object")
        return area_of_entity(drawing, answers);
    return area_of_points(drawing, answers, *answer);
}

namespace {

void register_area_command(Session& session)
{
    session.register_command("area", area_command);
}

// The command is added during session setup through this static initializer.
const bool area_command_added = add_session_setup(register_area_command);

}  // namespace

}  // namespace host
