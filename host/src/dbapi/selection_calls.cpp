// The host API's selections: acedSSGet (the user's selection through the
// input, and the modes "X", "C", "W", "F", ":S", "L", "P"), acedSSName,
// acedSSLength, acedSSAdd, acedSSDel, acedSSFree and acedEntSel, over the
// current document's drawing.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ads.h"
#include "db/entities.h"
#include "db/names.h"
#include "db/resbuf_convert.h"
#include "db/selection.h"
#include "db/sysvars.h"
#include "dbapi/current_drawing.h"
#include "session/input.h"
#include "session/session.h"

namespace host {

namespace {

// Every point answer in this file, the picks, the corners and the fence points alike, is read
// through this one call.
bool parse_point_answer(const std::string& text, Point3& point)
{
    return parse_point_text(text, point);
}

// What the user has chosen so far, in the order chosen, each entity once.
// Each answer finds every entity once, so the first one is taken as it is
// ("ALL" of a large drawing then costs no hashing); the hash of the members
// is made when a second answer adds to them or takes from them.
struct Chosen {
    // The chosen entities in order, and the only list read out at the end; members mirrors it only
    // once hash() has run and stays empty until then.
    std::vector<long> ids;
    std::unordered_set<long> members;
    bool hashed = false;

    // Runs at most once: after it, add and remove keep members and ids in step, so building the
    // set again is never needed.
    void hash()
    {
        if (hashed) return;
        members.reserve(ids.size());
        members.insert(ids.begin(), ids.end());
        hashed = true;
    }
    void add(std::vector<long>&& found)
    {
        // The first answer that finds anything is moved in whole, unhashed; an earlier empty
        // answer leaves ids empty, so the next one is taken whole too.
        if (ids.empty() && !hashed) {
            ids = std::move(found);
            return;
        }
        hash();
        // insert reports true only for an id not yet chosen, so an entity found again keeps its
        // first place and is not listed twice.
        for (long id : found)
            if (members.insert(id).second) ids.push_back(id);
    }
    void remove(const std::vector<long>& found)
    {
        // Nothing is chosen, so nothing can be removed and no hashing is paid for.
        if (ids.empty()) return;
        hash();
        size_t removed = 0;
        // erase counts 0 or 1 per id, so removed stays 0 when none of the found entities were
        // chosen, and the single pass over ids that keeps the order is skipped.
        for (long id : found) removed += members.erase(id);
        if (removed) std::erase_if(ids, [&](long id) { return !members.count(id); });
    }
};

enum class Ask { Done, Cancel };

// Asks for one point, re-asking on an answer that is not one; nullopt on an
// empty answer, or (with cancelled set) on Esc.
std::optional<Point3> ask_point(Session& session, const std::string& prompt, bool& cancelled)
{
    for (;;) {
        const std::string answer = session.ask(prompt);
        // "^C" is how the answer reports Esc; it ends the whole selection, unlike an empty answer,
        // which only ends this question.
        if (answer == "^C") {
            cancelled = true;
            return std::nullopt;
        }
        if (answer.empty()) return std::nullopt;
        Point3 p;
        if (parse_point_answer(answer, p)) return p;
        session.print("\nInvalid point.");
    }
}

// The user's selection through the input: picks, windows, fences and the
// keywords, until an empty answer (or after one round with single set).
Ask user_selection(Session& session, const SelectionCandidates& candidates, Drawing& drawing, bool single,
                   Chosen& chosen)
{
    // Set by "R" and cleared by "A"; it stays across answers and decides whether what later
    // answers find is added or taken away.
    bool removing = false;
    for (;;) {
        const std::string answer = session.ask(removing ? "\nRemove objects: " : "\nSelect objects: ");
        if (answer == "^C") return Ask::Cancel;
        if (answer.empty()) return Ask::Done;
        // Keywords are compared in upper case, so "window" and "Window" both work; the point is
        // read from the answer as typed.
        const std::string key = upper_text(answer);
        std::vector<long> found;
        bool understood = true;
        bool cancelled = false;
        Point3 p;
        // A point is tried before any keyword, so an answer that reads as a point is always a
        // pick.
        if (parse_point_answer(answer, p)) {
            const long id = entity_at_point(drawing, p, pick_tolerance(drawing));
            Entity scratch;
            const Entity* e = drawing.look(id, scratch);
            // A pick adds the entity only when the candidates accept it, so a filter applies to
            // picks as it does to windows.
            if (e && candidates.accepts(*e)) found.push_back(id);
        } else if (key == "W" || key == "WINDOW" || key == "C" || key == "CROSSING") {
            auto a = ask_point(session, "\nSpecify first corner: ", cancelled);
            if (cancelled) return Ask::Cancel;
            // The opposite corner is asked for only after a first one; an empty answer at either
            // corner leaves found empty, and "0 found" is printed.
            auto b = a ? ask_point(session, "\nSpecify opposite corner: ", cancelled) : std::nullopt;
            if (cancelled) return Ask::Cancel;
            // The last argument is true for W and WINDOW and false for C and CROSSING.
            if (a && b) found = candidates.window(rect_of(*a, *b), key[0] == 'W');
        } else if (key == "F" || key == "FENCE") {
            std::vector<Vec2> fence;
            auto first = ask_point(session, "\nSpecify first fence point: ", cancelled);
            if (cancelled) return Ask::Cancel;
            if (first) fence.push_back(flat(*first));
            // Fence points are gathered until an empty answer; with fewer than two, nothing is
            // found.
            while (first) {
                auto next = ask_point(session, "\nSpecify next fence point: ", cancelled);
                if (cancelled) return Ask::Cancel;
                if (!next) break;
                fence.push_back(flat(*next));
            }
            if (fence.size() >= 2) found = candidates.fence(fence);
        } else if (key == "ALL") {
            found = candidates.all();
        } else if (key == "L" || key == "LAST") {
            Entity scratch;
            const Entity* e = drawing.look(drawing.last_main(), scratch);
            if (e && candidates.accepts(*e)) found.push_back(e->id);
        } else if (key == "P" || key == "PREVIOUS") {
            found = candidates.among(previous_selection(drawing));
        } else if (key == "R" || key == "REMOVE") {
            // R and A only switch the mode: nothing is found or counted, and no count is printed.
            removing = true;
            continue;
        } else if (key == "A" || key == "ADD") {
            removing = false;
            continue;
        } else {
            understood = false;
        }
        // An answer not understood changes nothing in chosen; the help is printed and the same
        // question asked again.
        if (!understood) {
            session.print(
                "\n*Invalid selection*\nExpects a point or "
                "Window/Last/Crossing/Fence/ALL/Previous/Add/Remove");
            continue;
        }
        // Counted before found is moved into chosen, which may leave it empty.
        const size_t count = found.size();
        if (removing)
            chosen.remove(found);
        else
            chosen.add(std::move(found));
        // The count is what this answer found, not how many were new: picking an entity already
        // chosen still prints "1 found".
        session.print("\n" + std::to_string(count) + " found");
        // With single, an answer that finds nothing asks again; the first one that finds something
        // ends the selection.
        if (single && count != 0) return Ask::Done;
    }
}

int finish_set(std::vector<long>&& ids, ads_name ss)
{
    // ss is written only when a set was made, so a caller's name stays as it was on failure.
    if (ids.empty()) return RTERROR;  // nothing found: no set is made
    const long id = selection_set_create(std::move(ids));
    if (!id) return RTERROR;
    set_name(ss, id);
    return RTNORM;
}

}  // namespace

}  // namespace host

using namespace host;

extern "C" {

int acedSSGet(const char* mode, const void* p1, const void* p2, const resbuf* filter_list, ads_name ss)
{
    if (!ss) return RTERROR;
    std::optional<Filter> filter;
    if (filter_list) {
        // A filter list that does not parse is refused before the session is even looked at.
        filter = parse_filter(filter_list);
        if (!filter) return RTERROR;
    }
    Session* running = Session::current_or_null();
    if (!running || !running->has_document()) return RTERROR;
    Session& session = *running;
    Document& document = session.current();
    Drawing& drawing = document.drawing;
    std::string key = mode ? upper_text(mode) : "";
    // A leading "_" is dropped, so "_X" works as "X".
    if (!key.empty() && key[0] == '_') key.erase(0, 1);
    // ":S" (and ":S:E", "+.:S") is a single selection by the user.
    const bool single = key.find(":S") != std::string::npos;
    // Every mode holding ":S" becomes just ":S", so the other letters (the "E" of ":S:E") never
    // pick a branch below.
    if (single) key = ":S";
    const bool user = key.empty() || single;
    // The third argument is false only for mode "X"; every branch below takes its entities through
    // these same candidates.
    SelectionCandidates candidates{drawing, filter ? &*filter : nullptr, key != "X"};
    std::vector<long> ids;

    if (user) {
        Chosen chosen;
        // Esc gives RTCAN with no set made, even when entities were already chosen.
        if (user_selection(session, candidates, drawing, single, chosen) == Ask::Cancel) return RTCAN;
        ids = std::move(chosen.ids);
    } else if (key == "X" || key == "A") {
        ids = candidates.all();
    } else if (key == "W" || key == "C") {
        if (!p1 || !p2) return RTERROR;
        const double* a = static_cast<const double*>(p1);
        const double* b = static_cast<const double*>(p2);
        // p1 and p2 are each read as two doubles; their z is ignored and 0 is used.
        ids = candidates.window(rect_of({a[0], a[1], 0}, {b[0], b[1], 0}), key == "W");
    } else if (key == "F") {
        std::vector<Vec2> fence;
        // For "F", p1 is a result-buffer list; its nodes that are not points are skipped, and
        // fewer than two points are refused.
        for (const resbuf* node = static_cast<const resbuf*>(p1); node; node = node->rbnext)
            if (node->restype == RTPOINT || node->restype == RT3DPOINT)
                fence.push_back({node->resval.rpoint[0], node->resval.rpoint[1]});
        if (fence.size() < 2) return RTERROR;
        ids = candidates.fence(fence);
    } else if (key == "L") {
        Entity scratch;
        const Entity* e = drawing.look(drawing.last_main(), scratch);
        if (e && candidates.accepts(*e)) ids.push_back(e->id);
    } else if (key == "P") {
        ids = candidates.among(previous_selection(drawing));
    } else {
        return RTERROR;
    }

    // The set takes the ids; the user's selection is kept also as the previous one.
    std::vector<long> chosen = user ? ids : std::vector<long>();
    // The copy for the previous selection is taken above because finish_set consumes ids.
    const int status = finish_set(std::move(ids), ss);
    // Only a selection the user made becomes the previous selection and the document's previous
    // set; sets made by "X", "W" and the other modes leave both as they were.
    if (status == RTNORM && user) {
        keep_previous_selection(drawing, std::move(chosen));
        document.previous_set[0] = ss[0];
        document.previous_set[1] = ss[1];
    }
    return status;
}

int acedSSFree(const ads_name ss)
{
    return selection_set_free(id_of(ss)) ? RTNORM : RTERROR;
}

int acedSSLength(const ads_name ss, long* length)
{
    const std::vector<long>* members = selection_set_members(id_of(ss));
    if (!members || !length) return RTERROR;
    *length = static_cast<long>(members->size());
    return RTNORM;
}

int acedSSName(const ads_name ss, long index, ads_name entity)
{
    const std::vector<long>* members = selection_set_members(id_of(ss));
    // index counts from 0; a negative one or one at the size is refused.
    if (!members || !entity || index < 0 || index >= static_cast<long>(members->size())) return RTERROR;
    set_name(entity, (*members)[index]);
    return RTNORM;
}

int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result)
{
    if (!result) return RTERROR;
    // A nil entity is allowed: with a nil ss it makes an empty set, and with an existing one it
    // leaves it as it is.
    const bool has_entity = entity && !ads_name_nil(entity);
    if (has_entity) {
        const Drawing* drawing = current_drawing_or_null();
        // The entity must still be in the drawing and not erased; otherwise neither a set is made
        // nor one changed.
        if (!drawing || !drawing->store.contains(id_of(entity)) || drawing->store.erased(id_of(entity)))
            return RTERROR;
    }
    // A missing or nil ss makes a new set, which may be empty, unlike the sets acedSSGet makes.
    if (!ss || ads_name_nil(ss)) {
        std::vector<long> ids;
        if (has_entity) ids.push_back(id_of(entity));
        const long id = selection_set_create(ids);
        if (!id) return RTERROR;
        set_name(result, id);
        return RTNORM;
    }
    // A set name that is no set is refused; otherwise result names the same set, whether or not
    // the entity was new to it.
    if (!selection_set_members(id_of(ss))) return RTERROR;
    if (has_entity) selection_set_add(id_of(ss), id_of(entity));
    set_name(result, id_of(ss));
    return RTNORM;
}

int acedSSDel(const ads_name entity, const ads_name ss)
{
    if (!entity) return RTERROR;
    return selection_set_remove(id_of(ss), id_of(entity)) ? RTNORM : RTERROR;
}

int acedEntSel(const char* prompt, ads_name entity, ads_point picked)
{
    Session* running = Session::current_or_null();
    if (!running || !running->has_document()) return RTERROR;
    Session& session = *running;
    Drawing& drawing = session.current().drawing;
    // The pick uses up a pending acedInitGet; one of its keywords answers RTKWORD.
    const std::string keywords = take_initget_keywords();
    const std::string answer = session.ask(prompt ? prompt : "\nSelect object: ");
    if (answer == "^C") return RTCAN;
    // A keyword is matched before a point is tried, and the matched keyword becomes the last
    // input.
    if (std::optional<std::string> keyword = match_keyword(answer, keywords)) {
        set_last_input(*keyword);
        return RTKWORD;
    }
    Point3 p;
    if (answer.empty() || !parse_point_answer(answer, p)) return RTERROR;
    // Unlike a pick in acedSSGet, no filter is applied: any entity within the tolerance is
    // returned, and an id of 0 is refused.
    const long id = entity_at_point(drawing, p, pick_tolerance(drawing));
    if (!id) return RTERROR;
    if (entity) set_name(entity, id);
    // picked receives the point the user typed, not a point on the entity; both outputs may be
    // null.
    if (picked) {
        picked[0] = p.x;
        picked[1] = p.y;
        picked[2] = p.z;
    }
    return RTNORM;
}

}  // extern "C"
