// The BLOCKS section: block definitions into the drawing with their entities,
// the layouts' blocks (model and paper space) kept as the file has them, and
// the groups of a definition's BLOCK and ENDBLK beyond what the host models.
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

void Reader::read_blocks()
{
    Entity begin;
    while (!section_ends_early()) {
        const Object* ahead = peek();
        if (!ahead) return;
        if (ahead->type == "ENDSEC") {
            next();
            return;
        }
        if (ahead->type != "BLOCK") {
            read_outside_blocks();
            continue;
        }
        const Object* o = next();
        const size_t line = o->line;
        KeptObject begin_object = keep(*o);
        if (!convert(*o, begin)) begin = Entity();
        const std::vector<std::pair<int, int>> flat_base = flat_;
        std::string name = begin.text(2);
        if (name.empty() || is_layout_block(upper_text(name))) {
            KeptLayoutBlock layout;
            layout.begin = std::move(begin_object);
            read_entities(0, true, &layout);
            if (const Object* end = peek(); end && end->type == "ENDBLK")
                layout.end = keep(*next());
            else
                note(at_line(line) + "the block \"" + name + "\" ends without its ENDBLK");
            const std::uint64_t record = handle_value(kept_value(layout.begin, 330));
            take_waiting_entities(record, &layout);
            layout_of_record_[record] = kept_->layout_blocks.size();
            if (layout.end.type.empty()) {  // the one it lacked, owned as its BLOCK is
                layout.end.type = "ENDBLK";
                layout.end.groups = "330\n" + kept_value(layout.begin, 330) + "\n100\nAcDbEntity\n" +
                                    (kept_value(layout.begin, 67).empty() ? "" : "67\n1\n") +
                                    "8\n0\n100\nAcDbBlockEnd\n";
            }
            if (upper_text(name).find("PAPER_SPACE") != std::string::npos)
                kept_->counts["paper space entity"] += long(layout.entities.size());
            kept_->layout_blocks.push_back(std::move(layout));
            continue;
        }
        const std::uint64_t begin_handle = handle_;
        long id = drawing_->find_record("BLOCK", name);
        // A block the tables named has its extended data there; the BLOCK's own stays with the BLOCK.
        const bool record_given = id != 0;
        if (!id) {
            Entity record;
            record.type = "BLOCK";
            id = drawing_->add_record("BLOCK", record).id;
        }
        Entity* record = drawing_->get(id);
        std::vector<Group> groups = {Group::of_text(2, record->text(2, name)),
                                     Group::of_int(70, begin.integer(70, 0)),
                                     Group::of_point(10, begin.point(10))};
        if (!begin.text(1).empty()) groups.push_back(Group::of_text(1, begin.text(1)));
        if (begin.find(4)) groups.push_back(Group::of_text(4, begin.text(4)));
        record->groups = groups;
        if (!record_given && record->xdata.empty()) record->xdata = begin.xdata;
        DxfKept::BlockEntityGroups own;
        keep_block_entity_groups(*o, 0, !record_given, own);
        // A base point given in 2D is written so again.
        if (std::find(flat_base.begin(), flat_base.end(), std::pair{10, 0}) != flat_base.end()) {
            ReadForm base;
            base.flat = {{10, 0}};
            kept_->forms.set(id, kept_->forms.add(std::move(base)));
        }
        read_entities(id, true, nullptr);
        std::uint64_t end_handle = 0;
        if (const Object* end = peek(); end && end->type == "ENDBLK") {
            end_handle = handle_value(value_of(*end, 5));
            keep_block_entity_groups(*end, 1, false, own);
            next();
        } else {
            note(at_line(line) + "the block \"" + name + "\" ends without its ENDBLK");
        }
        if (begin_handle || end_handle) kept_->block_ends[id] = {begin_handle, end_handle};
        if (!own.common[0].empty() || !own.common[1].empty() || !own.xdata[0].empty() ||
            !own.xdata[1].empty())
            kept_->block_entity_groups[id] = std::move(own);
    }
}

// The common groups and extended data of a BLOCK (which 0) or ENDBLK (1) as
// the file had them, when they are more than the layer "0" that the writer
// gives; extended data that went to the block's record is not kept twice.
void Reader::keep_block_entity_groups(const Object& o, int which, bool xdata_taken,
                                      DxfKept::BlockEntityGroups& out)
{
    Object common, xdata;
    bool layer = false, plain = true;
    for (const Tag& tag : o.tags) {
        if (tag.code >= 1000) {
            if (!xdata_taken) xdata.tags.push_back(tag);
        } else if (dxf::is_common_entity_code(tag.code)) {
            common.tags.push_back(tag);
            layer = layer || tag.code == 8;
            plain = plain && tag.code == 8 && trimmed(tag.value) == "0";
        }
    }
    if (!layer) common.tags.insert(common.tags.begin(), Tag{8, "0", o.line});
    if (!plain) out.common[which] = keep(common, false).groups;
    if (!xdata.tags.empty()) out.xdata[which] = keep(xdata, false).groups;
}

}  // namespace host::dxf
