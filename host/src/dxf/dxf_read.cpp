// The DXF reader: text DXF of this host or of another program (any version
// that writes the usual sections) into a drawing. Entities and table records
// of the kinds the host models go into the drawing; everything else the file
// holds (other entity types, paper space, objects, classes, header variables,
// the groups the host does not model, handles and reactors) is kept beside it
// as the file has it, so that a save writes it back (dxf_kept.h).
//
// The text is read once, front to back, one object (a group 0 and the groups
// up to the next one) at a time, so the time grows with the file and the
// memory with the drawing. Reading stops at "0 EOF": what follows it is not
// part of the drawing. This file reads the sections in order and holds the
// entry points; each part of the file has a file of its own (dxf_reader.h).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "db/names.h"
#include "dxf/dxf_reader.h"

namespace host::dxf {

std::string Reader::value_of(const Object& o, int code)
{
    for (const Tag& tag : o.tags)
        if (tag.code == code) return std::string(tag.value);
    return "";
}

void Reader::say_what_a_save_leaves_out()
{
    const std::string version = saved_version(*kept_);
    if (version != kept_->version)
        for (const auto& [type, first] : kept_->legacy)
            note(at_line(first.second) + "the file holds " + std::to_string(first.first) + " " +
                 (type.empty() ? "records without a type" : type) +
                 " of a version before AC1015 (the first here), " + "which an " + version +
                 " file cannot hold as they are: a save leaves them out");
    for (const std::string& what : what_structure_leaves_out(*kept_, version))
        note("a save leaves out " + what);
}

std::uint64_t Reader::handle_value(std::string_view text)
{
    const std::uint64_t value = parse_handle(text);
    kept_->max_handle = std::max(kept_->max_handle, value);
    return value;
}

DxfReadResult Reader::read(size_t size_hint)
{
    // Room for as many entities as the file could hold (one takes 60 bytes or
    // more), so that model space's list is never copied as it grows; what is
    // not used is never touched.
    drawing_->model.reserve(size_hint / 60);
    const Object* first = peek();
    if (!first || first->type != "SECTION") throw ReadError("the file does not start with a section");
    bool any_section = false;
    std::string section;  // the last one started
    while (const Object* o = peek()) {
        if (o->type == "EOF") break;
        if (o->type != "SECTION") {
            read_outside_sections();
            continue;
        }
        next();
        any_section = true;
        // A name is a text of the file, read in its code page before it is put in capitals.
        std::string name = upper_text(code_page_text(trimmed(value_of(*o, 2)), page_));
        section = name;
        if (name == "HEADER") {
            read_header(*o);
        } else if (name == "CLASSES") {
            kept_->classes_section = true;
            keep_section(kept_->classes);
        } else if (name == "TABLES") {
            read_tables();
        } else if (name == "BLOCKS") {
            read_blocks();
        } else if (name == "ENTITIES") {
            read_entities(0, false, nullptr);
            if (const Object* end = peek(); end && end->type == "ENDSEC")
                next();
            else if (end && !section_ends_early())  // which says so itself
                note(at_line(end->line) + "a section ends without its ENDSEC");
        } else if (name == "OBJECTS") {
            keep_section(kept_->objects);
        } else {
            // THUMBNAILIMAGE, ACDSDATA, ...: the groups after the name, then the objects.
            Object head;
            bool named = false;
            for (const Tag& tag : o->tags) {
                if (tag.code == 2 && !named)
                    named = true;
                else
                    head.tags.push_back(tag);
            }
            kept_->sections.push_back({name, {}, keep(head, false).groups});
            keep_section(kept_->sections.back().objects);
        }
    }
    if (!any_section) throw ReadError("the file holds no section");
    root_dictionary_first();
    for (const KeptLayoutBlock* layout : layout_blocks_without_record(*kept_))
        note("the file lacks the block record (handle " + trimmed_upper(kept_value(layout->begin, 330)) +
             ") of the block \"" + kept_value(layout->begin, 2) + "\"; it is made anew from the block");
    for (const KeptLayoutLink& layout : layouts_without_record(*kept_))
        note("the file lacks the block record (handle " + hex_text(layout.record) + ") of the layout \"" +
             layout.name + "\"; it is made anew for the layout");
    say_what_a_save_leaves_out();
    for (const auto& [owner, waiting] : waiting_for_layout_) {
        note("the block of the layout record (handle " + hex_text(owner) + ") is missing; " +
             std::to_string(waiting.entities.size()) + " entities that name it as their owner are left out");
        for (const KeptObject& entity : waiting.entities)
            ++skipped_[entity.type + " of a missing layout block"];
    }
    if (!objects_.reached_eof()) note_cut_short(section);
    complete();
    if (const long repeated = kept_->handles.drop_repeated())
        note(std::to_string(repeated) +
             (repeated == 1 ? " record or entity has" : " records or entities have") +
             " the handle of one read before it; a save gives " +
             (repeated == 1 ? "it a new one" : "each a new one"));
    resolve_hatch_links();
    for (const auto& [what, count] : skipped_) result_.skipped.push_back(std::to_string(count) + " " + what);
    result_.drawing = std::move(drawing_);
    result_.kept = std::move(kept_);
    return std::move(result_);
}

}  // namespace host::dxf

namespace host {

using namespace dxf;

namespace {

bool looks_like_dxf_text(std::string_view text)
{
    try {
        TagReader tags(text);
        Tag tag;
        return tags.next(tag) && tag.code == 0 && trimmed_upper(tag.value) == "SECTION";
    } catch (const ReadError&) {
        return false;
    }
}

DxfReadResult read_text(std::string_view text)
{
    DxfReadResult result;
    if (text.substr(0, 18) == "AutoCAD Binary DXF") {
        result.error = "binary DXF files cannot be read; save it as text DXF";
        return result;
    }
    if (!looks_like_dxf_text(text)) {
        result.error = "it is not a DXF file";
        return result;
    }
    try {
        return Reader(text).read(text.size());
    } catch (const ReadError& error) {
        result.error = error.what();
        return result;
    }
}

// A file's text as the reader sees it: the file mapped into memory, read once
// front to back, so that reading it costs neither a copy nor memory of its own.
class MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            size_ = size_t(st.st_size);
            void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (at != MAP_FAILED) {
                data_ = static_cast<const char*>(at);
                ::madvise(at, size_, MADV_SEQUENTIAL);
            }
        }
        readable_ = data_ || (::fstat(fd, &st) == 0 && st.st_size == 0);
        ::close(fd);
    }
    ~MappedFile()
    {
        if (data_) ::munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool readable() const { return readable_; }
    std::string_view text() const { return data_ ? std::string_view(data_, size_) : std::string_view(); }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
    bool readable_ = false;
};

}  // namespace

bool looks_like_dxf(const std::string& text)
{
    return looks_like_dxf_text(text);
}

DxfReadResult dxf_read(const std::string& text)
{
    return read_text(text);
}

DxfReadResult dxf_read_file(const std::string& path)
{
    DxfReadResult result;
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        result.error = "no such file";
        return result;
    }
    if (std::filesystem::is_directory(path, code)) {
        result.error = "it is a folder";
        return result;
    }
    const MappedFile file(path);
    if (!file.readable()) {
        result.error = "cannot read it";
        return result;
    }
    return read_text(file.text());
}

std::string resolve_drawing_file(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    const std::string extension = lower_text(p.extension().string());
    if (extension != ".dwg") return path;
    std::error_code code;
    if (fs::exists(p, code)) {
        std::ifstream file(p, std::ios::binary);
        std::string start(4096, '\0');
        file.read(start.data(), std::streamsize(start.size()));
        start.resize(size_t(file.gcount()));
        if (looks_like_dxf(start)) return path;
    }
    fs::path beside = p;
    beside.replace_extension(".dxf");
    if (fs::exists(beside, code)) return beside.string();
    beside.replace_extension(".DXF");
    if (fs::exists(beside, code)) return beside.string();
    return path;
}

}  // namespace host
