// Writing back what the file kept as it had it: its lines in the file's code
// page, an object given a handle and owner where it had none, and the handles
// of the records and layouts the file named.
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

void Writer::kept_lines(const std::string& lines)
{
    if (!page_ || is_ascii(lines)) {
        out_ += lines;
        return;
    }
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        std::string_view line(lines.data() + at, end - at);
        if (is_ascii(line)) {
            out_ += line;
        } else {
            std::string encoded = text_for_file(line, page_);
            if (encoded.find("\\U+FFFD") != std::string::npos) ++characters_replaced_;
            out_ += encoded;
        }
        out_ += '\n';
        at = end + 1;
    }
}

void Writer::write_kept(const KeptObject& object, const std::string& owner, bool give_handle,
                        std::uint64_t handle)
{
    if (object.legacy) {  // a version with subclass markers cannot hold it as it is
        ++legacy_left_out_[object.type];
        return;
    }
    out_ += "0\n";
    out_ += is_ascii(object.type) ? object.type : text_for_file(object.type, page_);
    out_ += '\n';
    if (!object.handle && object.type != "CLASS" && give_handle) {
        // A dimension style's 5 is its arrow block.
        tag(object.type == "DIMSTYLE" ? 105 : 5, handle ? hex(handle) : new_handle());
        if (!owner.empty() && object.groups.rfind("330\n", 0) != 0) tag(330, owner);
    }
    kept_lines(object.groups);
}

std::string Writer::layout_naming(const std::string& record) const
{
    const std::uint64_t wanted = parse_handle(record);
    for (const KeptObject& object : kept_->objects) {
        if (object.type != "LAYOUT") continue;
        // The block record is the 330 of the layout's own part.
        bool own = false, named = false;
        for_each_kept_group(object.groups, [&](const KeptLine& line) {
            if (line.code == "100") own = line.value == "AcDbLayout";
            named = own && line.code == "330" && parse_handle(line.value) == wanted;
            return !named;
        });
        if (named) return hex(object.handle);
    }
    return "0";
}

std::uint64_t Writer::kept_record_handle(const std::string& table, const std::string& name) const
{
    // A record of an old file that is left out of the save stands for none.
    if (const auto* list = kept_records(table))
        for (const KeptObject& record : *list)
            if (!record.legacy && upper_text(kept_value(record, 2)) == upper_text(name)) return record.handle;
    return 0;
}

}  // namespace host::dxf
