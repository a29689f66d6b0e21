// The BLOCKS section: the layouts' blocks (the file's own, or the host's
// *Model_Space and *Paper_Space with the paper-space entities the file kept),
// then each block definition with its entities, its BLOCK and ENDBLK keeping
// the layer, line-type scale and extended data their file gave them.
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

void Writer::block_begin(const std::string& handle, const std::string& owner, const std::string& name,
                         const Entity* entry, bool paper)
{
    tag(0, "BLOCK");
    tag(5, handle);
    tag(330, owner);
    tag(100, "AcDbEntity");
    if (paper) tag(67, 1L);
    block_entity_common(entry, 0);
    tag(100, "AcDbBlockBegin");
    tag(2, name);
    if (entry) {
        dxf::Layout layout = dxf::record_layout(*entry, "BLOCK");
        auto value = [&](int code) -> const Group* {
            for (const auto& placed : layout.groups)
                if (placed.group.code == code) return &placed.group;
            return nullptr;
        };
        group(*value(70));
        // A base point its file gave in 2D stays so while its z is 0.
        const FlatPoints::Form* flat = kept_ ? kept_->flat_points.find(entry->id) : nullptr;
        group(*value(10), flat && value(10)->point.z == 0);
        tag(3, name);
        const Group* path = value(1);
        tag(1, path ? path->text : std::string());
        if (const Group* description = value(4)) group(*description);
        block_entity_xdata(entry, 0);
    } else {
        tag(70, 0L);
        point(10, {});
        tag(3, name);
        tag(1, "");
    }
}

void Writer::block_end(const std::string& handle, const std::string& owner, bool paper, const Entity* entry)
{
    tag(0, "ENDBLK");
    tag(5, handle);
    tag(330, owner);
    tag(100, "AcDbEntity");
    if (paper) tag(67, 1L);
    block_entity_common(entry, 1);
    tag(100, "AcDbBlockEnd");
    block_entity_xdata(entry, 1);
}

void Writer::block_entity_common(const Entity* entry, int which)
{
    // The kept groups hold a layer (the reader gives them "0" when the file had none).
    const DxfKept::BlockEntityGroups* kept = block_entity_groups(entry);
    if (kept && !kept->common[which].empty())
        kept_lines(kept->common[which]);
    else
        tag(8, "0");
}

void Writer::block_entity_xdata(const Entity* entry, int which)
{
    if (const DxfKept::BlockEntityGroups* kept = block_entity_groups(entry)) kept_lines(kept->xdata[which]);
}

void Writer::write_blocks()
{
    tag(0, "SECTION");
    tag(2, "BLOCKS");
    if (kept_structure_) {
        for (const KeptLayoutBlock& layout : kept_->layout_blocks) {
            write_kept(layout.begin, "");
            for (const KeptObject& entity : layout.entities) write_kept(entity, "");
            write_kept(layout.end, "");
        }
    } else {
        const KeptLayoutBlock* model = kept_layout_block("MODEL_SPACE");
        const KeptLayoutBlock* paper = kept_layout_block("PAPER_SPACE");
        block_begin(h_.model_begin, h_.model_record, "*Model_Space", nullptr, false);
        if (model) kept_lines(kept_xdata(model->begin));
        block_end(h_.model_end, h_.model_record, false);
        block_begin(h_.paper_begin, h_.paper_record, "*Paper_Space", nullptr, true);
        if (paper) {
            kept_lines(kept_xdata(paper->begin));
            for (const KeptObject& entity : paper->entities) write_kept(entity, h_.paper_record);
        }
        block_end(h_.paper_end, h_.paper_record, true);
    }
    for (long id : block_ids()) {
        const Entity* entry = drawing_.get(id);
        const std::string& record = h_.of[id];
        block_begin(h_.block_ends[id].first, record, entry->text(2), entry, false);
        auto members = drawing_.block_entities.find(id);
        write_entities(members != drawing_.block_entities.end() ? members->second : std::vector<long>{},
                       record, id);
        block_end(h_.block_ends[id].second, record, false, entry);
    }
    tag(0, "ENDSEC");
}

}  // namespace host::dxf
