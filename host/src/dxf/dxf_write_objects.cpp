// The OBJECTS section: the file's own objects when the file gave the
// structure a save can write back (with what AC1015 needs added,
// dxf_write_layouts.cpp), else the host's root dictionary and layouts.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/text_encoding.h"
#include "dxf/dxf_writer.h"

namespace host::dxf {

void Writer::layout_object(const std::string& handle, const std::string& name, int order,
                           const std::string& record, const std::string& owner)
{
    tag(0, "LAYOUT");
    tag(5, handle);
    tag(330, owner);
    tag(100, "AcDbPlotSettings");
    tag(1, "");
    tag(2, "none_device");
    tag(4, "");
    tag(6, "");
    for (int code = 40; code <= 49; ++code) real(code, 0.0);
    real(140, 0.0);
    real(141, 0.0);
    real(142, 1.0);
    real(143, 1.0);
    tag(70, 688L);
    tag(72, 0L);
    tag(73, 0L);
    tag(74, 5L);
    tag(7, "");
    tag(75, 16L);
    real(147, 1.0);
    real(148, 0.0);
    real(149, 0.0);
    tag(100, "AcDbLayout");
    tag(1, name);
    tag(70, 1L);
    tag(71, long(order));
    point(10, {0, 0, 0}, true);
    point(11, {12, 9, 0}, true);
    point(12, {0, 0, 0});
    point(14, {1e20, 1e20, 1e20});
    point(15, {-1e20, -1e20, -1e20});
    real(146, 0.0);
    point(13, {0, 0, 0});
    point(16, {1, 0, 0});
    point(17, {0, 1, 0});
    tag(76, 0L);
    tag(330, record);
}

void Writer::write_objects()
{
    tag(0, "SECTION");
    tag(2, "OBJECTS");
    if (kept_structure_) {
        write_kept_objects();
        tag(0, "ENDSEC");
        return;
    }
    tag(0, "DICTIONARY");
    tag(5, h_.root);
    tag(330, "0");
    tag(100, "AcDbDictionary");
    tag(281, 1L);
    tag(3, "ACAD_GROUP");
    tag(350, h_.groups);
    tag(3, "ACAD_LAYOUT");
    tag(350, h_.layouts);
    tag(0, "DICTIONARY");
    tag(5, h_.groups);
    tag(330, h_.root);
    tag(100, "AcDbDictionary");
    tag(281, 1L);
    tag(0, "DICTIONARY");
    tag(5, h_.layouts);
    tag(330, h_.root);
    tag(100, "AcDbDictionary");
    tag(281, 1L);
    tag(3, "Layout1");
    tag(350, h_.paper_layout);
    tag(3, "Model");
    tag(350, h_.model_layout);
    layout_object(h_.model_layout, "Model", 0, h_.model_record, h_.layouts);
    layout_object(h_.paper_layout, "Layout1", 1, h_.paper_record, h_.layouts);
    tag(0, "ENDSEC");
}

}  // namespace host::dxf
