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
#include "db/names.h"
#include "db/text_encoding.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_write_values.h"

namespace host::dxf {

KeptObject Reader::keep(const Object& o, bool handle)
{
    KeptObject kept;
    // A type is a text of the file like any other, in its code page, and
    // in capitals once read (the reader of objects leaves a type that is not
    // ASCII as the file spells it).
    kept.type = is_ascii(o.type) ? o.type : upper_text(code_page_text(o.type, page_));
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
    if (!dxf::legacy_subclasses(o.type, flags, spec)) return keep_legacy(o);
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

// An object of a file before AC1015 that a later version cannot hold as it
// is: kept (a save in the file's version would write it), and counted for OPEN to name.
KeptObject Reader::keep_legacy(const Object& o)
{
    KeptObject kept = keep(o);
    kept.legacy = true;
    auto& [count, line] = kept_->legacy[o.type];
    if (count++ == 0) line = o.line;
    return kept;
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
    if (!marker) return keep_legacy(o);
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

// A text whose value line the writer would write otherwise is kept as the
// file has it: one with "\U+XXXX" escapes or "^" pairs, or, in a code page of
// two-byte characters, with a byte alone that reads as the character of its
// number. Any other text reads back from what the writer writes byte for byte.
void Reader::take_text_spelling(const Tag& raw, const Group& read)
{
    const std::string_view value = raw.value;
    bool doubt = value.find('^') != std::string_view::npos;
    for (size_t at = value.find('\\'); !doubt && at != std::string_view::npos; at = value.find('\\', at + 1))
        doubt = at + 2 < value.size() &&
                (value[at + 1] == 'U' || value[at + 1] == 'u' || value[at + 1] == 'M') &&
                value[at + 2] == '+';
    if (!doubt && double_byte_)
        for (char c : read.text) doubt = doubt || c == '\xC2' || c == '\xC3';
    if (!doubt || text_as_written(read.text, page_) == value) return;
    as_read_.texts.push_back({read.code, count_of(read.code) - 1, std::string(value)});
}

const Reader::Known& Reader::known(const Entity& given, const std::string& table)
{
    for (const auto& [signature, known] : recent_)
        if (known && signature == signature_) return *known;
    auto [found, fresh] = known_.try_emplace(signature_);
    if (fresh) {
        Known& made = found->second;
        if (table.empty()) {
            std::vector<int> codes;
            codes.reserve(given.groups.size());
            for (const Group& g : given.groups) codes.push_back(g.code);
            made.plan = entity_plan(given.type, codes);
        }
        made.form = kept_->forms.add(make_form(given, table));
    }
    recent_[recent_next_] = {signature_, &found->second};
    recent_next_ = (recent_next_ + 1) % recent_.size();
    return found->second;
}

namespace {

// Counts the writer makes whatever was stored: of an LWPOLYLINE's vertices
// and of a line type's dashes.
bool is_made_count(const std::string& type, int code)
{
    return (type == "LWPOLYLINE" && code == 90) || (type == "LTYPE" && code == 73);
}

}  // namespace

// The groups of the file's object (given, as convert() read them, with its
// markers at marker_at_) are followed through their normal form: each takes
// its index into its name, which no layout changes, so that where each one
// went is seen, and a group the layout added has none.
ReadForm Reader::make_form(const Entity& given, const std::string& table) const
{
    ReadForm form;
    form.flat = flat_;
    form.full = full_;
    // An object without subclass markers is of a file before AC1015: it gets
    // them, with its groups under them in the writer's order.
    Entity tracked = given;
    for (size_t i = 0; i < tracked.groups.size(); ++i) tracked.groups[i].name = long(i + 1);
    if (!table.empty()) tracked.type = table;
    const Layout layout =
        table.empty() ? entity_layout(tracked, *drawing_) : record_layout(tracked, tracked.groups, table);
    const std::vector<PlacedGroup>& placed = layout.groups;
    for (const PlacedGroup& p : placed) {
        if (p.group.kind() == ValueKind::Name) return form;  // none such is read; no form for it
        form.codes.push_back(p.group.code);
    }
    std::vector<int> normal_of(given.groups.size(), -1);
    std::vector<bool> added(placed.size(), false);
    for (size_t j = 0; j < placed.size(); ++j) {
        const long from = placed[j].group.name;
        if (from > 0 && size_t(from) <= given.groups.size())
            normal_of[size_t(from - 1)] = int(j);
        else
            added[j] = true;
    }
    // A group the layout made anew (a count) stands for the file's of its code.
    for (size_t i = 0; i < given.groups.size(); ++i)
        for (size_t k = 0; normal_of[i] < 0 && k < placed.size(); ++k)
            if (added[k] && placed[k].group.code == given.groups[i].code) {
                added[k] = false;
                normal_of[i] = int(k);
            }
    // The file's order: its markers where they stood, its groups where the
    // layout put them.
    std::vector<int> order;
    bool whole = !marker_at_.empty() && marker_at_.size() == layout.subclasses.size();
    size_t marker = 0;
    auto markers_before = [&](size_t i) {
        for (; marker < marker_at_.size() && marker_at_[marker] <= i; ++marker)
            order.push_back(ReadForm::kMarker - int(marker));
    };
    for (size_t i = 0; i < given.groups.size() && whole; ++i) {
        markers_before(i);
        const int j = normal_of[i];
        if (j >= 0)
            order.push_back(j);
        else if (given.type == "INSERT" && given.groups[i].code == 66)
            order.push_back(ReadForm::kAttributesMark);
        else
            whole = false;  // a group the layout leaves out: its place cannot be kept
    }
    markers_before(given.groups.size());
    // The groups the file lacked go where the writer puts them: after the
    // group before them, or first in their subclass.
    for (size_t j = 0; j < placed.size() && whole; ++j) {
        if (!added[j]) continue;
        const int before = j == 0 || placed[j - 1].subclass != placed[j].subclass
                               ? ReadForm::kMarker - placed[j].subclass
                               : int(j - 1);
        auto at = std::find(order.begin(), order.end(), before);
        if (at == order.end()) at = order.end() - 1;
        order.insert(at + 1, int(j));
    }
    // The writer's own order: each marker, then the groups of its subclass; an
    // INSERT's mark first after its own marker.
    std::vector<int> writer;
    for (size_t k = 0; k < layout.subclasses.size(); ++k) {
        writer.push_back(ReadForm::kMarker - int(k));
        if (k == 1 && std::find(order.begin(), order.end(), ReadForm::kAttributesMark) != order.end())
            writer.push_back(ReadForm::kAttributesMark);
        for (size_t j = 0; j < placed.size(); ++j)
            if (placed[j].subclass == int(k)) writer.push_back(int(j));
    }
    if (whole && order != writer) form.order = std::move(order);
    for (size_t j = 0; j < placed.size(); ++j)
        if (added[j])
            form.added.push_back({j, placed[j].group, is_made_count(layout.dxf_type, placed[j].group.code)});
    if (form.order.empty() && form.added.empty() && form.full.empty()) form.codes.clear();
    return form;
}

void Reader::keep_entity(long owner, const Object& o, const std::string& kind)
{
    kept_->entities[owner][last_in(owner)].push_back(keep_entity_object(o));
    ++kept_->counts[kind];
}

}  // namespace host::dxf
