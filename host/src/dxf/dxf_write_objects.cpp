// The OBJECTS section: the file's own objects when the file gave the
// structure a save can write back, else the host's root dictionary and
// layouts, with what of the file's that leaves out named.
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
                           const std::string& record)
{
    tag(0, "LAYOUT");
    tag(5, handle);
    tag(330, h_.layouts);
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
        for (const KeptObject& object : kept_->objects) write_kept(object, "");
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
    layout_object(h_.model_layout, "Model", 0, h_.model_record);
    layout_object(h_.paper_layout, "Layout1", 1, h_.paper_record);
    tag(0, "ENDSEC");
}

// Without the file's model space record and root dictionary the writer makes
// its own layouts, and the file's objects and the blocks of its other
// layouts cannot go with them: each kind is named.
void Writer::say_structure_left_out()
{
    const std::string own =
        ", which this host writes as " + version_ + " with its own dictionaries and layouts";
    std::string why = "of version " + kept_->version + own;
    if (kept_->version.empty()) why = own.substr(2) + ", as the file names no version";
    if (version_ == kept_->version)
        why =
            "which this host cannot write back without the file's model space record and root dictionary; it "
            "writes its own dictionaries and layouts";
    if (!kept_->objects.empty()) {
        std::map<std::string, long> types;
        for (const KeptObject& object : kept_->objects) ++types[object.type];
        std::string list;
        for (const auto& [type, count] : types)
            list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + type;
        left_out.push_back("the objects of the file (" + list + ") " + why);
    }
    for (const KeptLayoutBlock& layout : kept_->layout_blocks) {
        const std::string name = upper_text(kept_value(layout.begin, 2));
        if (layout.entities.empty() || &layout == kept_layout_block("PAPER_SPACE")) continue;  // written
        left_out.push_back("the layout block " + kept_value(layout.begin, 2) + " with its " +
                           std::to_string(layout.entities.size()) + " entities, " + why);
    }
}

}  // namespace host::dxf
