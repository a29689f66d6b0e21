// The host API's result-buffer lists: acutNewRb, acutRelRb and acutBuildList.
#include <cstdarg>
#include <cstdlib>

#include "ads.h"
#include "db/resbuf_convert.h"

using namespace host;

extern "C" {

resbuf* acutNewRb(int type)
{
    return new_node(type);
}

int acutRelRb(resbuf* list)
{
    free_chain(list);
    return RTNORM;
}

// Pairs of (type, value) ended by 0. The value's C type follows the type: text
// types a const char*, reals a double, RTSHORT and 16-bit codes an int, RTLONG and
// 32-bit codes a long (an int is taken too), points a const ads_real*, names a
// const long*; markers (RTLB, RTLE, RTNIL, RTT, RTDOTE, -3) take no value. RTDXF0
// stands for group 0, which would otherwise end the list.
resbuf* acutBuildList(int rtype, ...)
{
    va_list args;
    va_start(args, rtype);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (int type = rtype; type != 0; type = va_arg(args, int)) {
        resbuf* node = new_node(type == RTDXF0 ? 0 : type);
        switch (restype_value(type)) {
            case RbValue::Text: {
                const char* text = va_arg(args, const char*);
                node->resval.rstring = copy_string(text ? text : "");
                break;
            }
            case RbValue::Real:
                node->resval.rreal = va_arg(args, double);
                break;
            case RbValue::Int16:
                node->resval.rint = static_cast<short>(va_arg(args, int));
                break;
            case RbValue::Int32:
                // Read as long and cut to 32 bits, which gives the same value whether
                // the caller passed an int or a long.
                node->resval.rlong = static_cast<std::int32_t>(va_arg(args, long));
                break;
            case RbValue::Point: {
                const ads_real* p = va_arg(args, const ads_real*);
                if (p) {
                    node->resval.rpoint[0] = p[0];
                    node->resval.rpoint[1] = p[1];
                    node->resval.rpoint[2] = type == RTPOINT ? 0.0 : p[2];
                }
                break;
            }
            case RbValue::Name: {
                const long* n = va_arg(args, const long*);
                if (n) {
                    node->resval.rlname[0] = n[0];
                    node->resval.rlname[1] = n[1];
                }
                break;
            }
            case RbValue::None:
                break;
        }
        *tail = node;
        tail = &node->rbnext;
    }
    va_end(args);
    return head;
}

}  // extern "C"
