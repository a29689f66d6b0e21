// The host API's symbol tables: acdbTblNext, acdbTblSearch, acdbTblObjName,
// acdbRegApp, and the layer classes of acdbclasses.h over the same LAYER table.
#include <cstring>

#include "acdbclasses.h"
#include "db/entities.h"
#include "db/names.h"
#include "db/resbuf_convert.h"
#include "dbapi/current_drawing.h"
#include "session/session.h"

namespace host {

namespace {

// The table a name given to the API means ("layer", "Block"...); empty when none.
std::string table_of(const char* name)
{
    // A null name means no table.
    if (!name) return "";
    // The match ignores case: "layer" becomes "LAYER" and is then compared with each entry of
    // kTables.
    std::string key = upper_text(name);
    for (const char* table : kTables)
        if (key == table) return key;
    return "";
}

// Records a listing leaves out: model and paper space are not blocks a user sees.
bool hidden_record(const Entity& record)
{
    if (record.type != "BLOCK") return false;
    const std::string name = upper_text(record.text(2));
    // rfind(prefix, 0) == 0 tests for a prefix, so "*Paper_Space0" is hidden as well as
    // "*PAPER_SPACE".
    return name.rfind("*MODEL_SPACE", 0) == 0 || name.rfind("*PAPER_SPACE", 0) == 0;
}

resbuf* record_list(const Drawing& drawing, const Entity& record)
{
    // The list handed back is built from the record's type and the groups that shown_groups picks
    // for it.
    return entity_list_rb(0, record.type, shown_groups(drawing, record));
}

}  // namespace

}  // namespace host

using namespace host;

extern "C" {

resbuf* acdbTblNext(const char* table_name, int rewind)
{
    const std::string table = table_of(table_name);
    Drawing* open = current_drawing_or_null();
    if (table.empty() || !open) return nullptr;
    Drawing& drawing = *open;
    // Each table name has one cursor stored on the drawing; operator[] creates it at 0 on first
    // use, and acdbTblSearch with setnext moves it too.
    size_t& cursor = drawing.table_cursor[table];
    if (rewind) cursor = 0;
    const std::vector<long>& records = drawing.tables[table];
    while (cursor < records.size()) {
        // The cursor steps past every record it looks at, including erased and hidden ones, so the
        // next call resumes after the one returned; once past the end, each call returns nullptr
        // until it is rewound.
        const Entity* record = drawing.get(records[cursor++]);
        if (record && !record->erased && !hidden_record(*record)) return record_list(drawing, *record);
    }
    return nullptr;
}

resbuf* acdbTblSearch(const char* table_name, const char* name, int setnext)
{
    const std::string table = table_of(table_name);
    Drawing* open = current_drawing_or_null();
    if (table.empty() || !name || !open) return nullptr;
    Drawing& drawing = *open;
    const long id = drawing.find_record(table, name);
    const Entity* record = drawing.get(id);
    if (!record || record->erased) return nullptr;
    if (setnext) {
        // The cursor is placed one past the found record, so the next acdbTblNext without rewind
        // gives the record after it; if index_in_table finds no place, the cursor stays as it was.
        if (const std::optional<size_t> place = drawing.index_in_table(table, id))
            drawing.table_cursor[table] = *place + 1;
    }
    return record_list(drawing, *record);
}

int acdbTblObjName(const char* table_name, const char* name, ads_name result)
{
    const std::string table = table_of(table_name);
    const Drawing* drawing = current_drawing_or_null();
    if (table.empty() || !name || !result || !drawing) return RTERROR;
    const long id = drawing->find_record(table, name);
    // An id of 0 means find_record found no record.
    if (!id) return RTERROR;
    set_name(result, id);
    return RTNORM;
}

int acdbRegApp(const char* app)
{
    Drawing* open = current_drawing_or_null();
    if (!app || !valid_record_name(app) || !open) return RTERROR;
    Drawing& drawing = *open;
    if (drawing.find_record("APPID", app)) return RTERROR;  // already registered ("ACAD" always is)
    Entity record;
    record.type = "APPID";
    // A new APPID record holds the name in group 2 and flags 0 in group 70.
    record.groups = {Group::of_text(2, app), Group::of_int(70, 0)};
    drawing.add_record("APPID", std::move(record));
    return RTNORM;
}

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    // This is a function-local static, so every caller gets the same instance, created on the
    // first call.
    static AcDbHostApplicationServices services;
    return &services;
}

}  // extern "C"

Acad::ErrorStatus AcCmColor::setColorIndex(unsigned short index)
{
    // Indexes 0 to 256 are accepted; anything above leaves index_ unchanged.
    if (index > 256) return Acad::eInvalidInput;
    index_ = index;
    return Acad::eOk;
}

AcDbLayerTableRecord::AcDbLayerTableRecord() = default;
AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;

Acad::ErrorStatus AcDbLayerTableRecord::setName(const char* name)
{
    // A name of sizeof name_ characters or more is refused, so strcpy always has room for the
    // terminating null.
    if (!name || std::strlen(name) >= sizeof name_ || !host::valid_record_name(name))
        return Acad::eInvalidInput;
    std::strcpy(name_, name);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::close()
{
    // The database owns a record once it was added: closing releases it.
    if (added_) delete this;
    return Acad::eOk;
}

bool AcDbLayerTable::has(const char* name) const
{
    if (!name || !drawing_) return false;
    return static_cast<Drawing*>(drawing_)->find_record("LAYER", name) != 0;
}

Acad::ErrorStatus AcDbLayerTable::add(AcDbLayerTableRecord* record)
{
    if (!drawing_) return Acad::eNoDatabase;
    // An empty name, or a record already added, counts as invalid input; this is checked before
    // the write lock, so a read-only table given a bad record reports eInvalidInput.
    if (!record || !record->name_[0] || record->added_) return Acad::eInvalidInput;
    if (!for_write_) return Acad::eLockViolation;
    Drawing& drawing = *static_cast<Drawing*>(drawing_);
    if (drawing.find_record("LAYER", record->name_)) return Acad::eDuplicateRecordName;
    long flags = 0;
    // Frozen sets bit 1 and locked sets bit 4 of group 70; a frozen, locked layer stores 5.
    if (record->frozen_) flags |= 1;
    if (record->locked_) flags |= 4;
    const long colour = record->colour_.colorIndex();
    Entity layer;
    layer.type = "LAYER";
    layer.groups = {Group::of_text(2, record->name_), Group::of_int(70, flags),
                    Group::of_int(62, record->off_ ? -colour : colour), Group::of_text(6, "CONTINUOUS")};
    drawing.add_record("LAYER", std::move(layer));
    // The layer data was copied into a new entity; added_ makes a second add fail and makes close
    // delete the record.
    record->added_ = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTable::close()
{
    // Tables come from new in getLayerTable, so the table must not be used after close.
    delete this;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode)
{
    // On failure the caller is left holding null.
    table = nullptr;
    if (!drawing_) return Acad::eNoDatabase;
    table = new AcDbLayerTable(drawing_);
    // Only kForWrite permits add; a table opened in any other mode gets eLockViolation from add.
    table->for_write_ = mode == AcDb::kForWrite;
    return Acad::eOk;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase()
{
    // The working database is always the current document's drawing.
    Session* session = Session::current_or_null();
    if (!session || !session->has_document()) return nullptr;
    // database_ is pointed again at the current document's drawing on each call, so a pointer kept
    // from earlier follows whichever document was current at the latest call.
    database_.drawing_ = &session->current().drawing;
    return &database_;
}
