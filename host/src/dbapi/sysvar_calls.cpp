// The host API's acedGetVar and acedSetVar, over the current document's
// drawing by the rules of db/sysvars.h.
#include <cstring>

#include "ads.h"
#include "db/names.h"
#include "db/sysvars.h"
#include "dbapi/current_drawing.h"

using namespace host;

extern "C" {

int acedGetVar(const char* name, resbuf* result)
{
    // A null name or a null result buffer returns RTERROR before any drawing is looked up.
    if (!name || !result) return RTERROR;
    SysVarValue value;
    const Drawing* drawing = current_drawing_or_null();
    // With no open document, or a name that sysvar_get rejects, RTERROR is returned and result is
    // left untouched.
    if (!drawing || !sysvar_get(*drawing, name, value)) return RTERROR;
    result->restype = static_cast<short>(value.type);
    switch (value.type) {
        case RTSHORT:
            result->resval.rint = static_cast<short>(value.integer);
            break;
        case RTREAL:
            result->resval.rreal = value.real;
            break;
        case RTSTR: {
            // The caller owns the copy and frees it (free, or acutRelRb on a list node).
            char* copy = static_cast<char*>(std::malloc(value.text.size() + 1));
            std::memcpy(copy, value.text.c_str(), value.text.size() + 1);
            result->resval.rstring = copy;
            break;
        }
        // Every type other than short, real and string is written as a point; an RTPOINT gets z
        // 0.0, and any other type keeps point.z.
        default:
            result->resval.rpoint[0] = value.point.x;
            result->resval.rpoint[1] = value.point.y;
            result->resval.rpoint[2] = value.type == RTPOINT ? 0.0 : value.point.z;
            break;
    }
    return RTNORM;
}

int acedSetVar(const char* name, const resbuf* given)
{
    if (!name || !given) return RTERROR;
    SysVarValue value;
    // The type is copied before it is checked; any restype the switch does not list returns
    // RTERROR at default.
    value.type = given->restype;
    switch (given->restype) {
        case RTSHORT:
            value.integer = given->resval.rint;
            break;
        case RTLONG:
            // RTSHORT and RTLONG both fill value.integer, just as RTREAL and RTANG both fill
            // value.real.
            value.integer = given->resval.rlong;
            break;
        case RTREAL:
        case RTANG:
            value.real = given->resval.rreal;
            break;
        case RTSTR:
            if (!given->resval.rstring) return RTERROR;
            value.text = given->resval.rstring;
            break;
        case RTPOINT:
        case RT3DPOINT:
            value.point = {given->resval.rpoint[0], given->resval.rpoint[1],
                           given->restype == RTPOINT ? 0.0 : given->resval.rpoint[2]};
            break;
        default:
            return RTERROR;
    }
    Drawing* drawing = current_drawing_or_null();
    // The status that sysvar_set gives is returned as it is; with no open document the result is
    // RTERROR.
    return drawing ? sysvar_set(*drawing, name, value) : RTERROR;
}

}  // extern "C"
