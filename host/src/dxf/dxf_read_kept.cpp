// What the reader keeps of a file as the file has it, for the writer to put
// back: an object's groups as lines in UTF-8 with its handle, and an entity or
// table record of a file before AC1015 with the subclass markers later
// versions need (or marked as one the writer cannot place).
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

KeptObject Reader::keep(const Object& o, bool handle)
{
    KeptObject kept;
    kept.type = o.type;
    size_t size = 0;
    for (const Tag& tag : o.tags) size += tag.value.size() + 6;
    kept.groups.reserve(size);
    for (const Tag& tag : o.tags) {
        if (handle && (tag.code == 105 || (tag.code == 5 && o.type != "DIMSTYLE")) && !kept.handle)
            kept.handle = handle_value(tag.value);
        kept.groups += std::to_string(tag.code);
        kept.groups += '\n';
        if (is_ascii(tag.value))
            kept.groups += tag.value;
        else
            kept.groups += code_page_text(tag.value, page_);
        kept.groups += '\n';
    }
    return kept;
}

KeptObject Reader::keep_entity_object(const Object& o)
{
    bool markers = false;
    long flags = 0;
    for (const Tag& tag : o.tags) {
        if (tag.code == 100) markers = true;
        if (tag.code == 70)
            std::from_chars(trimmed(tag.value).data(), trimmed(tag.value).data() + trimmed(tag.value).size(),
                            flags);
    }
    if (markers || !legacy_file()) return keep(o);
    dxf::LegacySubclasses spec;
    if (!dxf::legacy_subclasses(o.type, flags, spec)) {
        KeptObject kept = keep(o);
        kept.legacy = true;
        return kept;
    }
    // The groups under their markers in the file's order: handle first, then
    // the common part, then each subclass.
    auto listed = [&](size_t subclass, int code) {
        const auto& codes = spec.codes[subclass];
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    auto subclass_of = [&](int code) -> size_t {
        // A coordinate goes with its point's x.
        if (code >= 20 && code <= 28) code -= 10;
        if (code >= 30 && code <= 37) code -= 20;
        if (code == 220 || code == 230) code = 210;
        if (dxf::is_common_entity_code(code)) return 0;
        for (size_t i = 1; i < spec.codes.size(); ++i)
            if (listed(i, code)) return i;
        return spec.codes.size() - 1;
    };
    Object ordered;
    ordered.type = o.type;
    ordered.line = o.line;
    std::vector<std::string> markers_text = spec.markers;
    for (const Tag& tag : o.tags)
        if (tag.code == 5) ordered.tags.push_back(tag);
    for (size_t i = 0; i < spec.markers.size(); ++i) {
        ordered.tags.push_back({100, markers_text[i], o.line});
        for (const Tag& tag : o.tags)
            if (tag.code != 5 && tag.code < 1000 && subclass_of(tag.code) == i) ordered.tags.push_back(tag);
    }
    for (const Tag& tag : o.tags)
        if (tag.code >= 1000) ordered.tags.push_back(tag);
    return keep(ordered);
}

// The subclass marker of a table's records; nullptr for a table this host
// does not know.
const char* record_marker(const std::string& type)
{
    static const std::map<std::string, const char*> kMarkers = {
        {"VPORT", "AcDbViewportTableRecord"}, {"LTYPE", "AcDbLinetypeTableRecord"},
        {"LAYER", "AcDbLayerTableRecord"},    {"STYLE", "AcDbTextStyleTableRecord"},
        {"VIEW", "AcDbViewTableRecord"},      {"UCS", "AcDbUCSTableRecord"},
        {"APPID", "AcDbRegAppTableRecord"},   {"DIMSTYLE", "AcDbDimStyleTableRecord"},
    };
    auto found = kMarkers.find(type);
    return found == kMarkers.end() ? nullptr : found->second;
}

KeptObject Reader::keep_record_object(const Object& o)
{
    bool markers = false;
    for (const Tag& tag : o.tags) markers = markers || tag.code == 100;
    if (!legacy_file() || markers) return keep(o);
    // A record of a file before AC1015 gets the markers later versions need:
    // its handle first, then the markers, then its groups as the file has them.
    const char* marker = record_marker(o.type);
    if (!marker) {
        KeptObject kept = keep(o);
        kept.legacy = true;
        return kept;
    }
    Object ordered;
    ordered.type = o.type;
    ordered.line = o.line;
    const int handle_code = o.type == "DIMSTYLE" ? 105 : 5;
    for (const Tag& tag : o.tags)
        if (tag.code == handle_code) ordered.tags.push_back(tag);
    ordered.tags.push_back({100, "AcDbSymbolTableRecord", o.line});
    ordered.tags.push_back({100, marker, o.line});
    for (const Tag& tag : o.tags)
        if (tag.code != handle_code) ordered.tags.push_back(tag);
    return keep(ordered);
}

void Reader::keep_entity(long owner, const Object& o, const std::string& kind)
{
    kept_->entities[owner][last_in(owner)].push_back(keep_entity_object(o));
    ++kept_->counts[kind];
}

}  // namespace host::dxf
