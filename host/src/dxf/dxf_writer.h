// The DXF writer's state as it writes one drawing: the file's version and
// code page, the handles of what it writes (the file's own where the drawing
// came from one, new ones for the rest), and what the file kept beside the
// drawing, written back in its places. Its work is spread over one file per
// part of a DXF file: dxf_write.cpp (the sections in order, handles, and the
// entry points), dxf_write_header.cpp, dxf_write_tables.cpp,
// dxf_write_blocks.cpp, dxf_write_entities.cpp, dxf_write_objects.cpp,
// dxf_write_layouts.cpp (a file's own layouts, with what AC1015 needs added)
// and dxf_write_kept.cpp (what the host does not model). An entity or record
// the drawing keeps is written as its file wrote it (ReadForm) while it holds
// the groups it was read with.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/text_encoding.h"
#include "dxf/dxf.h"
#include "dxf/dxf_kept.h"
#include "dxf/dxf_layout.h"
#include "dxf/dxf_write_values.h"

namespace host::dxf {

class Writer {
public:
    Writer(const Drawing& drawing, const DxfKept* kept, Sink& out) : drawing_(drawing), kept_(kept), out_(out)
    {
    }

    void write(const std::vector<DxfHeaderVariable>& header);
    std::vector<std::string> left_out;

private:
    const Drawing& drawing_;
    const DxfKept* kept_;  // what the file the drawing came from held beside it; null for none
    Sink& out_;
    // Where the value of $HANDSEED goes once the last handle is given out, and
    // how many digits it has there.
    size_t handseed_at_ = 0;
    size_t handseed_digits_ = 0;
    unsigned long next_handle_ = 0x20;
    std::string version_ = "AC1015";
    const CodePage* page_ = &default_code_page();  // texts of the file; nullptr for UTF-8
    // The file's own layout records, blocks and objects are written back (a
    // file of this host or of another program of AC1015 or later); else the
    // writer makes its own.
    bool kept_structure_ = false;
    long characters_replaced_ = 0;
    // What held a number that is no finite value, which no file can hold and
    // OPEN would not read: entities left out by type, record groups and header
    // variables left out, and numbers that still came to be written, as 0.
    std::map<std::string, long> not_finite_left_out_;
    long not_finite_zeroed_ = 0;
    // Writes 0 for a number that is no finite value (and counts it); false then.
    bool finite_or_zero(char*& at, double value)
    {
        if (std::isfinite(value)) return true;
        for (char c : {'0', '.', '0'}) *at++ = c;
        ++not_finite_zeroed_;
        return false;
    }
    // True when every number of the entity's groups and extended data is a
    // finite value, its angles in degrees too.
    bool finite_values(const Entity& entity) const;
    std::map<std::string, long> legacy_left_out_;  // kept objects of an old file not written, by type

    std::string new_handle() { return hex(next_handle_++); }
    static std::string hex(std::uint64_t handle)
    {
        char buffer[32];
        char* end = std::to_chars(buffer, buffer + sizeof buffer, handle, 16).ptr;
        std::transform(buffer, end, buffer, [](char c) { return char(std::toupper((unsigned char)c)); });
        return std::string(buffer, end);
    }
    // The file's handle of a record or entity, or a new one.
    std::uint64_t handle_value_for(long id)
    {
        if (kept_)
            if (std::uint64_t kept = kept_->handles.find(id)) return kept;
        return next_handle_++;
    }
    std::string handle_for(long id) { return hex(handle_value_for(id)); }
    // The handle written for a record or entity; "0" for one the file does not hold.
    std::string handle_of(long id) const
    {
        if (auto found = h_.of.find(id); found != h_.of.end()) return found->second;
        if (std::optional<size_t> place = model_place(id)) return hex(model_handles_[*place]);
        return "0";
    }
    std::optional<size_t> model_place(long id) const
    {
        const IdList& model = drawing_.model;
        if (model.ascending()) {
            auto at = std::lower_bound(model.begin(), model.end(), id);
            if (at == model.end() || *at != id) return std::nullopt;
            return size_t(at - model.begin());
        }
        auto at = std::find(model.begin(), model.end(), id);
        return at == model.end() ? std::nullopt : std::optional<size_t>(size_t(at - model.begin()));
    }

    void text_value(const std::string& value)
    {
        if (is_ascii(value)) {
            append_caret_encoded(out_, value);
            return;
        }
        // Carets first: a trail byte of a double-byte code page may be a caret.
        std::string encoded = text_as_written(value, page_);
        if (encoded.find("\\U+FFFD") != std::string::npos && value.find("\xEF\xBF\xBD") == std::string::npos)
            ++characters_replaced_;
        out_ += encoded;
    }
    void code_line(int code)
    {
        char* at = out_.room(16);
        at = std::to_chars(at, at + 15, code).ptr;
        *at++ = '\n';
        out_.commit(at);
    }
    void tag(int code, const std::string& value)
    {
        code_line(code);
        text_value(value);
        out_ += '\n';
    }
    void tag(int code, long value)
    {
        char* at = out_.room(48);
        at = std::to_chars(at, at + 15, code).ptr;
        *at++ = '\n';
        at = std::to_chars(at, at + 31, value).ptr;
        *at++ = '\n';
        out_.commit(at);
    }
    void real(int code, double value)
    {
        char* at = out_.room(96);
        at = std::to_chars(at, at + 15, code).ptr;
        *at++ = '\n';
        if (finite_or_zero(at, value)) at = real_chars(at, at + 64, value);
        *at++ = '\n';
        out_.commit(at);
    }
    // An angle the drawing keeps in radians, as the file's degrees.
    void degrees(int code, double radians)
    {
        char* at = out_.room(96);
        at = std::to_chars(at, at + 15, code).ptr;
        *at++ = '\n';
        at = finite_or_zero(at, dxf::radians_to_degrees(radians)) ? degrees_chars(at, at + 64, radians) : at;
        *at++ = '\n';
        out_.commit(at);
    }
    void point(int code, const Point3& p, bool flat = false)
    {
        real(code, p.x);
        real(code + 10, p.y);
        if (!flat) real(code + 20, p.z);
    }
    void group(const Group& g, bool flat = false);
    // The groups of a laid-out entity or record, subclass by subclass; a
    // HATCH's paths with the links to their source objects given.
    void body(const dxf::Layout& layout, bool attributes = false, const DxfKept::HatchLinks* links = nullptr);
    // A HATCH path's count of source objects and its links to those the file
    // still holds.
    void hatch_sources(const std::vector<DxfKept::HatchLink>& links);
    // An entity's reactor groups as the file had them, but for the host's
    // entities erased since (an associative hatch that is gone, for one).
    void entity_reactors(const std::string& lines);
    void xdata(const std::vector<XDataApp>& apps);
    // Code and value lines kept from a file, in the texts' encoding of this one.
    void kept_lines(const std::string& lines);
    // A group whose value is kept as the file had it (a kept header variable's or
    // section's name): written as it was, as the kept groups are.
    void kept_tag(int code, const std::string& value)
    {
        kept_lines(std::to_string(code) + "\n" + value + "\n");
    }
    // An object kept from a file; one without a handle of its own gets one
    // (but for a CLASS, which has none, or when give_handle is false): the
    // handle given, or a new one; and the owner given.
    void write_kept(const KeptObject& object, const std::string& owner, bool give_handle = true,
                    std::uint64_t handle = 0);

    // Handles given out before writing, so references can point forward.
    struct Handles {
        std::map<std::string, std::string> table;  // table name -> head handle
        std::unordered_map<long, std::string> of;  // record or block entity id -> handle
        std::string model_record, paper_record, model_begin, model_end, paper_begin, paper_end;
        std::unordered_map<long, std::pair<std::string, std::string>>
            block_ends;  // BLOCK record -> begin, end
        std::string root, groups, layouts, model_layout, paper_layout, dimstyle;
        std::string vport;
    } h_;
    std::vector<std::uint64_t> model_handles_;  // of model space's entities, in its order

    // Records the file lists, defaults of the format added to the drawing's.
    std::map<std::string, std::vector<Entity>> extra_records_;

    const std::vector<KeptObject>* kept_records(const std::string& table) const
    {
        if (!kept_) return nullptr;
        auto found = kept_->records.find(table);
        if (found == kept_->records.end()) return nullptr;
        // None when the file's version cannot hold any of them: the writer makes its own.
        for (const KeptObject& record : found->second)
            if (!record.legacy) return &found->second;
        return nullptr;
    }
    std::uint64_t kept_record_handle(const std::string& table, const std::string& name) const;
    // The file's block of model space or of the first paper space ("*" or, in
    // older files, "$" and the name given); null for none.
    const KeptLayoutBlock* kept_layout_block(const std::string& name) const
    {
        if (!kept_) return nullptr;
        for (const KeptLayoutBlock& layout : kept_->layout_blocks) {
            const std::string found = upper_text(kept_value(layout.begin, 2));
            if (found.size() == name.size() + 1 && found.compare(1, name.size(), name) == 0) return &layout;
        }
        return nullptr;
    }
    // The name of the host's own block of model or paper space ("MODEL_SPACE"):
    // as the file's block spells it where that begins with "*", else as AC1015
    // names it.
    std::string own_layout_name(const std::string& name) const
    {
        const KeptLayoutBlock* given = kept_layout_block(name);
        const std::string spelt = given ? kept_value(given->begin, 2) : "";
        if (!spelt.empty() && spelt[0] == '*') return spelt;
        return name == "MODEL_SPACE" ? "*Model_Space" : "*Paper_Space";
    }
    // The handle of the LAYOUT whose block record is the one given; "0" for none.
    std::string layout_naming(const std::string& record) const;

    void choose_version();
    void assign_handles();
    void add_format_records();
    std::vector<const Entity*> records(const std::string& table) const;
    std::vector<long> block_ids() const;

    void write_header(const std::vector<DxfHeaderVariable>& header);
    size_t handles_yet_to_give() const;
    void write_handseed();
    void write_tables();
    void table_head(const std::string& name, size_t count);
    bool file_gave_table(const std::string& name) const
    {
        return kept_ && std::find(kept_->table_order.begin(), kept_->table_order.end(), name) !=
                            kept_->table_order.end();
    }
    void write_record(const Entity& entry, const std::string& table);
    // A record's body with the groups the file gave it beyond the host's own.
    void record_body(const dxf::Layout& layout, long id);
    void placed_group(const dxf::Layout& layout, const dxf::PlacedGroup& placed);
    void write_vport();
    void write_blocks();
    void block_begin(const std::string& handle, const std::string& owner, const std::string& name,
                     const Entity* entry, bool paper);
    void block_end(const std::string& handle, const std::string& owner, bool paper,
                   const Entity* entry = nullptr);
    // The common part of a block definition's BLOCK (0) or ENDBLK (1): the
    // file's groups (layer, line-type scale, ...) when it had them.
    void block_entity_common(const Entity* entry, int which);
    void block_entity_xdata(const Entity* entry, int which);
    const DxfKept::BlockEntityGroups* block_entity_groups(const Entity* entry) const
    {
        if (!kept_ || !entry) return nullptr;
        auto found = kept_->block_entity_groups.find(entry->id);
        return found == kept_->block_entity_groups.end() ? nullptr : &found->second;
    }
    // The entities of model space (container 0) or of a block definition, with
    // what the file kept among them.
    void write_entities(std::span<const long> ids, const std::string& owner, long container);
    void write_entity(const Entity& entity, const std::string& handle, const std::string& owner);
    void planned_body(const dxf::LayoutPlan& plan, const Entity& entity);
    // How the file wrote the entity or record being written (null: as the
    // writer does), what of its texts and z it spelt so, whether the form's
    // order and groups left out hold for its groups now, and how many groups
    // of each code have been written of it.
    const ReadForm* form_ = nullptr;
    const KeptAsRead* as_read_ = nullptr;
    bool form_holds_ = false;
    std::vector<std::pair<int, int>> seen_;
    void begin_object(long id);
    void end_object() { form_ = nullptr, as_read_ = nullptr, form_holds_ = false; }
    template <class Code>
    void check_form(size_t count, Code code_of, size_t subclasses)
    {
        form_holds_ =
            form_ && !form_->codes.empty() && form_->holds_for(count, code_of) && form_->fits(subclasses);
    }
    bool left_out_as_read(size_t index, const Group& g) const
    {
        return form_holds_ && form_->left_out(index, g);
    }
    // Writes the places of the file's order: markers from the subclasses
    // (after_marker(k) after the k-th), groups through write_group(index), an
    // INSERT's mark that attributes follow.
    template <class WriteGroup, class AfterMarker>
    void write_in_file_order(const std::vector<std::string>& subclasses, bool attributes,
                             WriteGroup write_group, AfterMarker after_marker);
    // A group of the entity or record being written, in 2D, with its z or in
    // the spelling its file gave it where it did.
    void group_as_read(const Group& g, bool flat);
    int which_of(int code);
    dxf::PlanCache plans_;  // of the types whose layout follows from their codes
    void write_objects();
    void layout_object(const std::string& handle, const std::string& name, int order,
                       const std::string& record, const std::string& owner);
    void dictionary(const std::string& handle, const std::string& owner,
                    const std::vector<std::pair<std::string, std::string>>& entries);

    // A layout of a file whose structure is kept: its block record (the
    // file's, or made anew from its block), its block and its LAYOUT, with
    // what AC1015 needs that the file lacked (dxf_write_layouts.cpp).
    struct Sheet {
        std::string name;  // of its record, as the file spells it
        std::uint64_t record = 0;
        bool kept_record = false;                // the file's record, not one made anew
        const KeptObject* given = nullptr;       // that record
        bool handle_given = false;               // which had no handle, and is given one
        bool link_added = false;                 // the file's record lacks its link (340) to its layout
        std::uint64_t link = 0;                  // that link where it has one
        const KeptLayoutBlock* block = nullptr;  // null: its block is added
        bool paper = false;
        std::string layout;       // the handle of its LAYOUT
        std::string layout_name;  // of a LAYOUT added; empty when the file has one
        std::string title;        // its LAYOUT's name
        int tab = 0;
    };
    std::vector<Sheet> sheets_;
    // The root dictionary and the layouts' dictionary, and what of them is added.
    std::string root_, groups_dictionary_, layouts_dictionary_;
    bool root_added_ = false, root_entry_added_ = false, root_entry_mended_ = false,
         layouts_dictionary_added_ = false;
    bool layouts_added_ = false;
    void plan_sheets();
    size_t sheet_records() const;
    void write_sheet_records(const std::function<void(const Sheet&)>& made_record);
    void write_sheet_blocks();
    void write_kept_objects();
};

template <class WriteGroup, class AfterMarker>
void Writer::write_in_file_order(const std::vector<std::string>& subclasses, bool attributes,
                                 WriteGroup write_group, AfterMarker after_marker)
{
    for (int place : form_->order) {
        if (place == ReadForm::kAttributesMark) {
            if (attributes) tag(66, 1L);
        } else if (place < 0) {
            const size_t k = size_t(ReadForm::kMarker - place);
            tag(100, subclasses[k]);
            after_marker(k);
        } else {
            write_group(size_t(place));
        }
    }
}

inline void Writer::group(const Group& g, bool flat)
{
    switch (g.kind()) {
        case ValueKind::Text:
            tag(g.code, g.text);
            break;
        case ValueKind::Real:
            real(g.code, g.real);
            break;
        case ValueKind::Int16:
        case ValueKind::Int32:
            tag(g.code, g.integer);
            break;
        case ValueKind::Point:
            point(g.code, g.point, flat);
            break;
        case ValueKind::Name:
            tag(g.code, handle_of(g.name));
            break;
    }
}

}  // namespace host::dxf
