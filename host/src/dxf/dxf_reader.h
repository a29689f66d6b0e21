// The DXF reader's state as it reads one file front to back, one object at a
// time: the drawing it builds, what it keeps of the file beside the drawing
// (dxf_kept.h), and the notes of what it mended or left out. Its work is
// spread over one file per part of a DXF file: dxf_read.cpp (the sections in
// order, and the entry points), dxf_read_header.cpp, dxf_read_tables.cpp,
// dxf_read_blocks.cpp, dxf_read_entities.cpp, dxf_read_objects.cpp,
// dxf_read_mends.cpp (damaged files) and dxf_read_kept.cpp (what the host
// does not model).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf/dxf.h"
#include "dxf/dxf_kept.h"
#include "dxf/dxf_layout.h"
#include "dxf/dxf_tags.h"

namespace host::dxf {

// True when the text holds a line that is not ASCII and every such line is
// well-formed UTF-8: a file whose texts are UTF-8 whatever its code page says.
bool texts_are_utf8(std::string_view text);

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text), objects_(text)
    {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);  // a byte-order mark
    }
    DxfReadResult read(size_t size_hint);

private:
    std::string_view text_;  // the whole file
    ObjectReader objects_;
    std::unique_ptr<Drawing> drawing_ = std::make_unique<Drawing>();
    std::shared_ptr<DxfKept> kept_ = std::make_shared<DxfKept>();
    DxfReadResult result_;
    std::map<std::string, int> skipped_;
    std::set<long> from_file_;  // records the file gave (a later record of the same name is a duplicate)
    const CodePage* page_ = &default_code_page();  // of the file's texts; nullptr for UTF-8
    bool code_page_chosen_ = false;                // by the file's first header
    // The code page has characters of two bytes, and a byte alone that reads
    // as a character of its number may be written back otherwise.
    bool double_byte_ = false;
    // Of the object convert() read last: its handle and its reactor groups.
    std::uint64_t handle_ = 0;
    std::string reactors_;
    // Where in reactors_ the 102 groups begin that the file gave after the
    // owner or a subclass marker (npos: none): a table record keeps those in
    // their place.
    size_t late_reactors_ = std::string::npos;
    // How the object convert() read last was written, for its ReadForm: its
    // type and codes with its subclass markers (code 100) in the file's
    // order, then its points given in 2D (or given with their z, of a kind
    // the writer writes in 2D); where its markers stood among its groups;
    // and the texts and z it spelt otherwise than the writer would.
    std::string signature_;
    std::vector<size_t> marker_at_;
    std::vector<std::pair<int, int>> flat_, full_;
    KeptAsRead as_read_;
    // How many groups of each code the object has so far (a few codes each).
    std::vector<std::pair<int, int>> code_counts_;
    void count_code(int code)
    {
        for (auto& [counted, count] : code_counts_)
            if (counted == code) {
                ++count;
                return;
            }
        code_counts_.emplace_back(code, 1);
    }
    int count_of(int code) const
    {
        for (const auto& [counted, count] : code_counts_)
            if (counted == code) return count;
        return 0;
    }
    // What follows from a signature: the plan of an entity's groups (for the
    // types whose layout follows from their codes) and its form; by
    // signature, as met so far. The form of the object normalized last.
    struct Known {
        std::optional<dxf::LayoutPlan> plan;
        std::uint32_t form = 0;
    };
    std::unordered_map<std::string, Known> known_;
    std::uint32_t form_ = 0;
    const Known& known(const Entity& given, const std::string& table);
    ReadForm make_form(const Entity& given, const std::string& table) const;
    void take_text_spelling(const Tag& raw, const Group& read);
    // A number of the signature: one byte below 255, else 255 and its four bytes.
    void add_to_signature(int number)
    {
        if (number >= 0 && number < 255) {
            signature_ += char(number);
            return;
        }
        signature_ += char(255);
        signature_.append(reinterpret_cast<const char*>(&number), sizeof number);
    }
    // The signatures found last: a file's entities mostly take turns among a
    // few forms, which are found here without hashing.
    std::array<std::pair<std::string, const Known*>, 8> recent_;
    size_t recent_next_ = 0;
    // Of a HATCH that convert() read last: the handles of each path's source objects.
    std::vector<std::vector<std::uint64_t>> hatch_links_;
    std::string own_subclass_;  // the last subclass marker of the object, but AcDbEntity

    const Object* next() { return objects_.next(); }
    const Object* peek() { return objects_.peek(); }
    static std::string value_of(const Object& o, int code);
    void note(const std::string& text) { result_.notes.push_back(text); }
    void choose_code_page(const std::vector<Tag>& tags);

    // The object's groups; false (with the reason noted) when a number in it
    // cannot go into the drawing.
    bool convert(const Object& o, Entity& entity);
    void take_hatch_link(const Tag& tag);
    void take_application_group(GroupReader& groups, size_t line);
    // What the file gave of a HATCH or INSERT of the host beside its groups:
    // a HATCH's counts that differ from what it holds are named, and its
    // links to its source objects kept; an INSERT's multiple-insert marker.
    void keep_entity_extras(const Object& o, Entity& entity);
    void after_added(const Object& o, long id);
    std::string subclass_given_;  // of an INSERT, when its rows and columns call for the other
    // Resolves the links of associative hatches once every entity is read.
    void resolve_hatch_links();
    Group read_colour(GroupReader& groups, const Object& o);
    // The object as the file has it, for writing back; its handle is taken
    // unless it is a header variable's value.
    KeptObject keep(const Object& o, bool handle = true);
    // An entity or table record as it is kept: one of a file before AC1015
    // gets the subclass markers later versions need, or is marked as one the
    // writer cannot place.
    KeptObject keep_entity_object(const Object& o);
    KeptObject keep_record_object(const Object& o);
    KeptObject keep_legacy(const Object& o);
    // Names at OPEN what a save cannot keep of the file: what its version
    // cannot hold, and what goes with a structure the save cannot write back.
    void say_what_a_save_leaves_out();
    bool legacy_file() const { return kept_->version.empty() || kept_->version < "AC1015"; }
    std::uint64_t handle_value(std::string_view text);
    // The file's handle, reactors and form of what convert() read last go with the host's id.
    void remember(long id);
    void remember_record(long id);
    void note_point(const Entity& entity, int code, bool z_given, double z, bool flat_kind);
    long last_in(long owner) const;
    void keep_entity(long owner, const Object& o, const std::string& kind);

    void read_header(const Object& section);
    void read_tables();
    void read_record(const Object& o, const std::string& table);
    void keep_table_head(const Object& o, const std::string& table);
    // The groups of a table record that the host does not model; with
    // all_but_name, every group of it but its name (a block record's).
    void keep_record_groups(const Object& o, long id, bool all_but_name);
    void read_blocks();
    void read_outside_blocks();
    void read_outside_sections();
    void root_dictionary_first();
    // The file's BLOCK_RECORD handles: of a block the host keeps (its id), of a
    // layout's block (its place in kept_->layout_blocks).
    std::unordered_map<std::uint64_t, long> block_of_record_;
    std::unordered_map<std::uint64_t, size_t> layout_of_record_;
    std::map<std::uint64_t, KeptLayoutBlock> waiting_for_layout_;
    // The names of the layouts' records the tables kept, by handle, as far as indexed.
    std::unordered_map<std::uint64_t, std::string> layout_record_names_;
    size_t layout_records_indexed_ = 0;
    void take_waiting_entities(std::uint64_t owner, KeptLayoutBlock* layout);
    void keep_block_entity_groups(const Object& o, int which, bool xdata_taken,
                                  DxfKept::BlockEntityGroups& out);
    // Reads entities up to ENDSEC, or in a block definition up to ENDBLK (not
    // taken); into the layout block when one is given.
    void read_entities(long owner, bool in_block, KeptLayoutBlock* layout);
    void keep_section(std::vector<KeptObject>& objects);
    bool section_ends_early();
    void note_cut_short(const std::string& section);
    void complete();
    void drop(long id, long before, long owner);
    // Puts an entity's or table record's groups into their normal form, those
    // of the types whose layout follows from their codes by the plan of their
    // codes, and finds how the file wrote it (form_).
    void normalize(Entity& entity);
    void normalize_record(Entity& record, const std::string& table);
};

}  // namespace host::dxf
