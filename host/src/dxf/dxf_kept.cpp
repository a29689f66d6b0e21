/*
 * Keeps the bookkeeping for what a drawing file held beyond the host's model. HandleRuns maps host
 * ids to file handles as runs of consecutive ids and handles: find sorts the runs by id only when
 * it needs to, and id_of searches a copy sorted by handle that any add throws away. ReadForms
 * stores each distinct form once and gives every id a form number, counted from the first id that
 * has one. The free functions read groups from kept objects' code and value lines and decide which
 * layouts, records and objects a save can write back.
 */
#include "dxf/dxf_kept.h"

#include <algorithm>
#include <charconv>

#include "db/entities.h"
#include "db/names.h"

namespace host {

void HandleRuns::add(long id, std::uint64_t handle)
{
    // The copy sorted by handle is out of date after any add; clearing it makes the next id_of
    // rebuild it.
    by_handle_.clear();
    if (!runs_.empty()) {
        Run& last = runs_.back();
        // A run grows only when both the id and the handle follow it by one: a run at id 10,
        // handle 0x2A, count 2 takes id 12 with handle 0x2C and its count becomes 3.
        if (id == last.first_id + last.count && handle == last.first_handle + std::uint64_t(last.count)) {
            ++last.count;
            return;
        }
        // An id below the last run's end breaks the id order, so the next find sorts the runs
        // first.
        if (id < last.first_id + last.count) sorted_ = false;
    }
    runs_.push_back({id, handle, 1});
}

std::uint64_t HandleRuns::find(long id) const
{
    if (!sorted_) {
        // The sort happens inside a const method, which is why runs_ and sorted_ are mutable.
        std::sort(runs_.begin(), runs_.end(),
                  [](const Run& a, const Run& b) { return a.first_id < b.first_id; });
        sorted_ = true;
    }
    // upper_bound finds the first run that starts after the id, so only the run before it can hold
    // the id. With runs at ids 10 (count 3) and 20, id 12 gives first_handle + 2, and id 15 gives
    // 0.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), id,
                                  [](long value, const Run& run) { return value < run.first_id; });
    if (after == runs_.begin()) return 0;
    const Run& run = *(after - 1);
    return id < run.first_id + run.count ? run.first_handle + std::uint64_t(id - run.first_id) : 0;
}

long HandleRuns::drop_repeated()
{
    // Runs that share no handle need no more than a sort of the runs; only a
    // file that repeats handles is looked at id by id.
    std::vector<Run> by_handle = runs_;
    std::sort(by_handle.begin(), by_handle.end(),
              [](const Run& a, const Run& b) { return a.first_handle < b.first_handle; });
    bool shared = false;
    // Once sorted by first handle, the runs share a handle only if some run starts before the one
    // before it ends.
    for (size_t i = 1; i < by_handle.size() && !shared; ++i)
        shared =
            by_handle[i].first_handle < by_handle[i - 1].first_handle + std::uint64_t(by_handle[i - 1].count);
    if (!shared) return 0;
    std::vector<std::pair<std::uint64_t, long>> pairs;  // handle, id
    for (const Run& run : runs_)
        for (long k = 0; k < run.count; ++k)
            pairs.emplace_back(run.first_handle + std::uint64_t(k), run.first_id + k);
    // Sorting by handle and then by id puts the lowest id first among equal handles, and that id
    // keeps the handle.
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<long, std::uint64_t>> kept;  // id, handle
    for (size_t i = 0; i < pairs.size(); ++i)
        if (i == 0 || pairs[i].first != pairs[i - 1].first)
            kept.emplace_back(pairs[i].second, pairs[i].first);
    // For example, if ids 5 and 9 both hold handle 0x30, id 5 keeps it and id 9 is dropped, giving
    // 1.
    const long dropped = long(pairs.size() - kept.size());
    // Sorted by id, the kept pairs come in rising order, so add merges them back into runs and the
    // order stays sorted.
    std::sort(kept.begin(), kept.end());
    runs_.clear();
    by_handle_.clear();
    sorted_ = true;
    for (const auto& [id, handle] : kept) add(id, handle);
    return dropped;
}

long HandleRuns::id_of(std::uint64_t handle) const
{
    // The copy is built at the first call after an add. When there are no runs it stays empty and
    // is looked at again on each call.
    if (by_handle_.empty()) {
        by_handle_ = runs_;
        std::sort(by_handle_.begin(), by_handle_.end(),
                  [](const Run& a, const Run& b) { return a.first_handle < b.first_handle; });
    }
    auto after =
        std::upper_bound(by_handle_.begin(), by_handle_.end(), handle,
                         [](std::uint64_t value, const Run& run) { return value < run.first_handle; });
    if (after == by_handle_.begin()) return 0;
    const Run& run = *(after - 1);
    // A handle past the end of the nearest run belongs to no id, so 0 is returned.
    return handle < run.first_handle + std::uint64_t(run.count)
               ? run.first_id + long(handle - run.first_handle)
               : 0;
}

std::uint32_t ReadForms::add(ReadForm form)
{
    // A form that asks nothing gets number 0, the empty form already stored at index 0.
    if (form.order.empty() && form.added.empty() && form.flat.empty() && form.full.empty()) return 0;
    // A file has few forms, and the last ones are met again most.
    for (size_t i = forms_.size(); i-- > 1 && forms_.size() - i <= 8;)
        if (forms_[i] == form) return std::uint32_t(i);
    forms_.push_back(std::move(form));
    return std::uint32_t(forms_.size() - 1);
}

void ReadForms::set(long id, std::uint32_t form)
{
    // Form 0 is what find reports for any id that has no entry, so it is not stored.
    if (!form) return;
    if (index_.empty()) first_ = id;
    if (id < first_) {  // ids are given out rising; this keeps any other order right
        // With first_ at 100, id 97 puts three zeros at the front and moves first_ to 97, so the
        // id sits at index 0.
        index_.insert(index_.begin(), size_t(first_ - id), 0);
        first_ = id;
    }
    const size_t at = size_t(id - first_);
    // Ids skipped between entries get 0, the writer's way.
    if (at >= index_.size()) index_.resize(at + 1, 0);
    index_[at] = form;
}

std::string kept_value(const KeptObject& object, int code)
{
    // The code lines are written as plain numbers when an object is kept.
    const std::string wanted = std::to_string(code);
    std::string found;
    // Returning false stops the walk, so the first group with the code is the one taken.
    for_each_kept_group(object.groups, [&](const KeptLine& line) {
        if (line.code != wanted) return true;
        found = line.value;
        return false;
    });
    return found;
}

std::string kept_xdata(const KeptObject& object)
{
    std::string found;
    for_each_kept_group(object.groups, [&](const KeptLine& line) {
        if (line.code != "1001") return true;
        // Everything from the first 1001 group's start to the end of the lines is the extended
        // data.
        found = object.groups.substr(line.begin);
        return false;
    });
    return found;
}

std::uint64_t parse_handle(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    std::uint64_t value = 0;
    // The text is read as hex and must be used up completely after trimming: "1F" gives 31, while
    // "1G" and "" give 0.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

std::vector<const KeptLayoutBlock*> layout_blocks_without_record(const DxfKept& kept)
{
    std::vector<const KeptLayoutBlock*> list;
    std::set<std::uint64_t> records;
    // A block whose owner names no record but whose name a record holds has
    // that record: a second record of one name would make the file one that
    // other programs refuse.
    std::set<std::string> names;
    auto name_of = [](const KeptObject& object) { return upper_text(kept_value(object, 2)); };
    if (auto found = kept.records.find("BLOCK_RECORD"); found != kept.records.end())
        for (const KeptObject& record : found->second)
            if (!record.legacy) records.insert(record.handle), names.insert(name_of(record));
    for (const KeptLayoutBlock& layout : kept.layout_blocks) {
        const std::uint64_t owner = parse_handle(kept_value(layout.begin, 330));
        // records.insert turns down an owner it has seen before, so only one block is listed for
        // each missing record.
        if (owner && !names.count(name_of(layout.begin)) && records.insert(owner).second)
            list.push_back(&layout);
    }
    return list;
}

std::string kept_layout_value(const KeptObject& layout, int code)
{
    const std::string wanted = std::to_string(code);
    bool own = false;
    std::string found;
    for_each_kept_group(layout.groups, [&](const KeptLine& line) {
        // Only the part after an AcDbLayout marker is searched (the marker may have one more
        // character). Groups under any other 100 marker are skipped.
        if (line.code == "100") own = line.value.substr(0, 10) == "AcDbLayout" && line.value.size() <= 11;
        if (!own || line.code != wanted) return true;
        found = line.value;
        return false;
    });
    return found;
}

std::vector<KeptLayoutLink> layouts_without_record(const DxfKept& kept)
{
    std::set<std::uint64_t> records;
    if (auto found = kept.records.find("BLOCK_RECORD"); found != kept.records.end())
        for (const KeptObject& record : found->second)
            if (!record.legacy && record.handle) records.insert(record.handle);
    // The records that layout blocks make anew count as present, so their LAYOUTs are not listed
    // again.
    for (const KeptLayoutBlock* layout : layout_blocks_without_record(kept))
        records.insert(parse_handle(kept_value(layout->begin, 330)));
    std::vector<KeptLayoutLink> list;
    for (const KeptObject& object : kept.objects) {
        if (object.type != "LAYOUT") continue;
        const std::uint64_t record = parse_handle(kept_layout_value(object, 330));
        // A second LAYOUT that names the same missing record is not listed.
        if (record && records.insert(record).second) list.push_back({record, kept_layout_value(object, 1)});
    }
    return list;
}

bool keeps_file_structure(const DxfKept& kept)
{
    if (auto found = kept.records.find("BLOCK_RECORD"); found != kept.records.end())
        for (const KeptObject& record : found->second)
            if (!record.legacy && upper_text(kept_value(record, 2)) == "*MODEL_SPACE") return true;
    for (const KeptLayoutBlock* layout : layout_blocks_without_record(kept))
        if (upper_text(kept_value(layout->begin, 2)) == "*MODEL_SPACE") return true;
    for (const KeptLayoutLink& layout : layouts_without_record(kept))
        if (upper_text(layout.name) == "MODEL") return true;
    // A file with no layout blocks keeps its structure only if its objects begin with a
    // DICTIONARY.
    return kept.layout_blocks.empty() && !kept.objects.empty() && kept.objects.front().type == "DICTIONARY";
}

std::string saved_version(const DxfKept& kept)
{
    // Only these versions are written as they are; an empty, older or unknown version gives
    // AC1015.
    for (const char* version : {"AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})
        if (kept.version == version) return version;
    return "AC1015";
}

std::vector<std::string> what_structure_leaves_out(const DxfKept& kept, const std::string& written_version)
{
    std::vector<std::string> left_out;
    if (keeps_file_structure(kept)) return left_out;
    const std::string own =
        ", which this host writes as " + written_version + " with its own dictionaries and layouts";
    // substr(2) drops the leading ", " so the text can open the reason.
    std::string why = kept.version.empty() ? own.substr(2) + ", as the file names no version"
                                           : "of version " + kept.version + own;
    // When the version is kept, the file's age is not the reason; the missing model-space record
    // is.
    if (written_version == kept.version)
        why =
            "which this host cannot write back without the file's model space record; it writes its own "
            "dictionaries and layouts";
    if (!kept.objects.empty()) {
        std::map<std::string, long> types;
        for (const KeptObject& object : kept.objects) ++types[object.type];
        std::string list;
        // The map lists the types alphabetically, e.g. "2 DICTIONARY, 1 LAYOUT".
        for (const auto& [type, count] : types)
            list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + type;
        left_out.push_back("the objects of the file (" + list + ") " + why);
    }
    // The first paper space's block goes into the host's own *Paper_Space.
    bool first_paper = true;
    for (const KeptLayoutBlock& layout : kept.layout_blocks) {
        const std::string name = upper_text(kept_value(layout.begin, 2));
        // Only a 12-character name such as "*PAPER_SPACE" counts; "*PAPER_SPACE0" has 13
        // characters and is named as left out when it holds entities.
        const bool paper = name.size() == 12 && name.compare(1, 11, "PAPER_SPACE") == 0;
        if (paper && first_paper) {
            first_paper = false;
            continue;
        }
        // A layout block with no entities loses nothing, so it is not named.
        if (layout.entities.empty()) continue;
        left_out.push_back("the layout block " + kept_value(layout.begin, 2) + " with its " +
                           std::to_string(layout.entities.size()) + " entities, " + why);
    }
    return left_out;
}

}  // namespace host
