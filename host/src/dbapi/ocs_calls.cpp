// The host API's acdbTrans: points between the world, the user's and the
// view's systems and an entity's own.
#include "ads.h"
#include "db/ocs.h"
#include "db/resbuf_convert.h"
#include "dbapi/current_drawing.h"

extern "C" {

// Points between the world (0), the user's system (1) and the view (2), which
// are one here, and an entity's own system (an entity name or its extrusion
// as an RT3DPOINT). A displacement (disp not 0) turns without moving, the same
// thing for these systems, which share their origin.
int acdbTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp, ads_point result)
{
    (void)disp;
    if (!point || !from || !to || !result) return RTERROR;
    auto system_of = [](const resbuf* rb, host::Ocs& ocs) {
        switch (rb->restype) {
            case RTSHORT:
                return rb->resval.rint >= 0 && rb->resval.rint <= 3;
            case RT3DPOINT:
            case RTPOINT:
                ocs = host::ocs_of_extrusion(
                    {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
                return true;
            case RTENAME: {
                const host::Drawing* drawing = host::current_drawing_or_null();
                host::Entity scratch, parent;
                const host::Entity* e =
                    drawing ? drawing->look(host::id_of(rb->resval.rlname), scratch) : nullptr;
                if (!e) return false;
                // A VERTEX lies in its polyline's plane.
                if (e->type == "VERTEX" && e->parent) e = drawing->look(e->parent, parent);
                if (!e) return false;
                ocs = host::ocs_of(*e);
                return true;
            }
            default:
                return false;
        }
    };
    host::Ocs source, target;
    if (!system_of(from, source) || !system_of(to, target)) return RTERROR;
    const host::Point3 world = host::ocs_to_world(source, {point[0], point[1], point[2]});
    const host::Point3 out = host::world_to_ocs(target, world);
    result[0] = out.x;
    result[1] = out.y;
    result[2] = out.z;
    return RTNORM;
}

}  // extern "C"
