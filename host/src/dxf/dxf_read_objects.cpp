// Sections read as a list of objects kept as the file has them: CLASSES,
// OBJECTS (dictionaries, layouts, the georeference, ...) and the sections the
// host does not know; the paper-space layouts among the objects are counted
// for the report at OPEN.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/entities.h"
#include "db/text_encoding.h"
#include "dxf/dxf_reader.h"

namespace host::dxf {

void Reader::keep_section(std::vector<KeptObject>& objects)
{
    while (peek() && !section_ends_early()) {
        const Object* o = next();
        if (o->type == "ENDSEC") return;
        objects.push_back(keep(*o));
        if (o->type != "LAYOUT") continue;
        // A paper-space layout: its name is the 1 of its AcDbLayout part.
        bool layout_part = false;
        for (const Tag& tag : o->tags) {
            if (tag.code == 100) layout_part = trimmed(tag.value) == "AcDbLayout";
            if (tag.code != 1 || !layout_part) continue;
            if (trimmed_upper(tag.value) != "MODEL") ++kept_->counts["layout"];
            break;
        }
    }
}

}  // namespace host::dxf
