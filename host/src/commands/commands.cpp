// The host's command interpreter: acedCommand and acedCmd hand a command its
// answers as texts; the host commands Layer and redraw; the top-level script
// commands that open, switch and close drawings and load plug-ins; and the host
// LISP functions that acedInvoke reaches.
#include "commands/commands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <map>

#include "commands/cmd_misc.h"
#include "db/names.h"
#include "db/resbuf_convert.h"
#include "db/sysvars.h"
#include "db/wildcard.h"
#include "session/input.h"
#include "session/plugins.h"

namespace host {

namespace {

// The table is a function-local static, so it is built on the first call and exists for any
// caller. Keys are the lower-cased names that register_lisp_function stores.
std::map<std::string, HostLispFunction>& lisp_functions()
{
    static std::map<std::string, HostLispFunction> table;
    return table;
}

// Returns the record's group with this code, or appends an integer group holding the given value
// when there is none. Either way the caller can change the group in place.
Group& group_or_add(Entity& record, int code, long absent)
{
    if (Group* group = record.find(code)) return *group;
    record.groups.push_back(Group::of_int(code, absent));
    return record.groups.back();
}

// One option of the Layer command on one layer record.
void change_layer(Entity& layer, const std::string& option)
{
    // Group 70 carries the freeze flag (1) and the lock flag (4). The sign of colour group 62
    // tells on or off, and a record without these groups gets them with 0 and 7.
    Group& flags = group_or_add(layer, 70, 0);
    Group& colour = group_or_add(layer, 62, 7);
    // Colour 0 has no sign to flip (-labs(0) is 0), so OFF would be lost; it becomes 7 first.
    if (colour.integer == 0) colour.integer = 7;
    if (option == "Thaw") flags.integer &= ~1L;
    if (option == "Freeze") flags.integer |= 1;
    if (option == "Unlock") flags.integer &= ~4L;
    if (option == "LOck") flags.integer |= 4;
    // ON and OFF use the absolute value, so repeating an option keeps its state. For example,
    // colour 3 turns OFF to -3, and a second OFF leaves -3.
    if (option == "ON") colour.integer = std::labs(colour.integer);
    if (option == "OFF") colour.integer = -std::labs(colour.integer);
}

// The Layer command: options each followed by a layer name (or a comma list of
// names and patterns), repeated until an empty answer.
int layer_command(CommandArgs& args)
{
    Session& session = Session::get();
    // Unlike the other commands, this one returns without a message when no drawing is open.
    if (!session.has_document()) return RTERROR;
    Document& document = session.current();
    Drawing& drawing = document.drawing;
    const char* options = "ON OFF Freeze Thaw LOck Unlock";
    // Option and name answers are taken in pairs from args. Whatever stays in args is reported as
    // unused by run_called_command.
    for (;;) {
        std::optional<std::string> answer = take_arg(args);
        // Running out of answers, or a blank answer, ends the command as a success, so "layer"
        // with no answers does nothing.
        if (!answer || trimmed(*answer).empty()) return RTNORM;
        std::optional<std::string> option = match_keyword(*answer, options);
        if (!option) {
            session.print("\nLayer: \"" + *answer +
                          "\" is no option of this host's Layer command (it knows "
                          "ON, OFF, Freeze, Thaw, LOck and Unlock).");
            return RTERROR;
        }
        std::optional<std::string> names = take_arg(args);
        if (!names || trimmed(*names).empty()) {
            session.print("\nLayer: the option " + *option + " needs a layer name.");
            return RTERROR;
        }
        // The current layer is read again for each option, and only the Freeze option checks it.
        const std::string current = sysvar_string(drawing, "CLAYER", "0");
        // Each name or pattern of the list is said when no layer matches it.
        for (std::string_view alternative : wildcard_alternatives(*names)) {
            // "A*,Walls" gives the patterns "A*" and "Walls", and each is reported on its own when
            // nothing matches. Empty pieces, as in "A,,B", are skipped.
            const std::string pattern = trimmed(alternative);
            if (pattern.empty()) continue;
            bool found = false;
            for (long id : drawing.tables["LAYER"]) {
                Entity* layer = drawing.get(id);
                if (!layer || !wildcard_match(layer->text(2), pattern)) continue;
                found = true;
                // A refused freeze still sets found, so the pattern is not also reported as
                // matching no layer.
                if (*option == "Freeze" && same_text(layer->text(2), current)) {
                    session.print("\nCannot freeze layer \"" + layer->text(2) +
                                  "\": it is the current layer.");
                    continue;
                }
                change_layer(*layer, *option);
                // The document is marked modified for each matching layer, even when the option
                // changes nothing, as with Thaw on a thawed layer.
                document.modified = true;
            }
            if (!found) session.print("\nNo layer matches \"" + pattern + "\".");
        }
    }
}

int redraw_command(CommandArgs&)
{
    Session& session = Session::get();
    // redraw, redrawall and regen all only clear the current document's temporary vectors, and
    // they always succeed.
    if (session.has_document()) session.current().temp_vectors.clear();
    return RTNORM;
}

// A document number typed after SWITCH, DOCUMENT or CLOSE (counted from 1).
std::optional<int> document_index(Session& session, const std::string& argument)
{
    // There are three outcomes: nullopt for an empty argument, -1 after a message, or a 0-based
    // index. With three drawings, "2" gives 1, while "0", "4" or "2x" give -1.
    std::string text = trimmed(argument);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // The check on end rejects text after the digits, and the range check counts from 1 up to the
    // number of open drawings.
    if (*end != '\0' || number < 1 || number > static_cast<long>(session.documents().size())) {
        session.fail("\nThere is no drawing \"" + text + "\"; DOCUMENTS lists the open ones.");
        return -1;
    }
    return static_cast<int>(number - 1);
}

// A file name as a top-level command takes it: the rest of the line, in double
// quotes when it has blanks at either end (blanks inside need none).
std::string file_argument(const std::string& argument)
{
    std::string text = trimmed(argument);
    // Only one pair of enclosing quotes is removed, so "\"  a.dll \"" keeps its blanks. A lone
    // quote character is left as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

void help_command(Session& session)
{
    std::string text = "\nA line in parentheses is a LISP expression; !name shows a variable. Commands:";
    for (const Session::ScriptCommandHelp& entry : session.script_command_list())
        text += "\n  " + entry.name + (entry.help.empty() ? "" : " " + entry.help);
    // The functions of the loaded plug-ins, as many to a line as fit in 100 columns.
    constexpr size_t kWidth = 100;
    for (const Session::PluginFunctions& plugin : session.plugin_functions()) {
        if (plugin.functions.empty()) continue;
        text += "\nLISP functions of " + plugin.plugin + " (call one in parentheses: (" +
                plugin.functions.front() + ")):";
        // Each function adds a blank and its name after a one-blank start, so the lines begin with
        // two blanks. A line is written out before a name that would take it past 100 columns.
        std::string line = " ";
        for (const std::string& function : plugin.functions) {
            if (line.size() + 1 + function.size() > kWidth) {
                text += "\n" + line;
                line = " ";
            }
            line += " " + function;
        }
        // This writes out the last, partly filled line of each plug-in.
        text += "\n" + line;
    }
    session.print(text);
}

void register_script_commands(Session& session)
{
    session.register_script_command(
        "NEW",
        [&session](const std::string&) {
            Document& document = session.new_document();
            session.print("\n" + document.drawing.name + " is the current drawing.");
        },
        ": starts a new drawing, which becomes current");
    auto switch_command = [&session](const std::string& argument) {
        // An empty argument gets the SWITCH-specific message. A -1 result was already reported by
        // document_index, so it only returns.
        std::optional<int> index = document_index(session, argument);
        if (!index) {
            session.fail("\nSWITCH needs the number of a drawing; DOCUMENTS lists them.");
            return;
        }
        if (*index < 0) return;
        session.switch_to(*index);
        session.print("\n" + session.current().drawing.name + " is the current drawing.");
    };
    session.register_script_command("SWITCH", switch_command, "n: makes drawing n (from 1) current");
    session.register_script_command("DOCUMENT", switch_command, "n: the same as SWITCH n");
    session.register_script_command(
        "CLOSE",
        [&session](const std::string& argument) {
            // This check comes first, so current_index and the documents() lookup below refer to
            // an open drawing.
            if (!session.has_document()) {
                session.fail("\nNo drawing is open.");
                return;
            }
            std::optional<int> index = document_index(session, argument);
            if (index && *index < 0) return;
            // With no number given, the current drawing is closed. The name is read before
            // close_document, so the message does not depend on the closed document.
            int closing = index ? *index : session.current_index();
            std::string name = session.documents()[closing]->drawing.name;
            session.close_document(closing);
            session.print("\n" + name + " closed.");
        },
        "[n]: closes drawing n, or the current one, without saving");
    session.register_script_command(
        "DOCUMENTS",
        [&session](const std::string&) {
            if (session.documents().empty()) session.print("\nNo drawing is open.");
            // Numbers are shown from 1, the counting that document_index expects.
            for (size_t i = 0; i < session.documents().size(); ++i) {
                const Drawing& drawing = session.documents()[i]->drawing;
                session.print("\n" +
                              std::string(static_cast<int>(i) == session.current_index() ? "* " : "  ") +
                              std::to_string(i + 1) + " " + drawing.name + "  (" + drawing.prefix + ")");
            }
        },
        ": lists the open drawings; * marks the current one");
    session.register_script_command(
        "LOAD",
        [&session](const std::string& argument) {
            std::string name = file_argument(argument);
            if (name.empty()) {
                session.fail(
                    "\nLOAD needs a plug-in: a path, or a name of the plug-in folder such as Kestrom.");
                return;
            }
            std::string path = resolve_plugin(session, name);
            // A plug-in loaded already is said so by load_plugin, and only that.
            const bool loaded_before = session.plugin_loaded(path);
            if (session.load_plugin(path) && !loaded_before) session.print("\nLoaded " + path + ".");
        },
        "path-or-name: loads a plug-in (Kestrom, Brenvel, or the path of one)");
    session.register_script_command(
        "HELP", [&session](const std::string&) { help_command(session); }, ": lists these commands");
    session.register_script_command(
        "QUIT", [&session](const std::string&) { session.quit(); }, ": ends the session");
}

}  // namespace

std::optional<std::string> take_arg(CommandArgs& args)
{
    // nullopt means the answers are exhausted, which callers tell apart from an empty answer; they
    // treat an empty answer as a default or as the end.
    if (args.empty()) return std::nullopt;
    std::string next = args.front();
    args.erase(args.begin());
    return next;
}

std::string entity_name_text(long id)
{
    // Entity ids travel through command answers as text, for example 42 as "@ename:42", which
    // entity_id_from_text reads back.
    return "@ename:" + std::to_string(id);
}

std::optional<long> entity_id_from_text(const std::string& text)
{
    const std::string prefix = "@ename:";
    if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    char* end = nullptr;
    long id = std::strtol(text.c_str() + prefix.size(), &end, 10);
    // This rejects "@ename:" with no digits and "@ename:42x". Because strtol is used, a sign such
    // as "@ename:-5" passes.
    if (end == text.c_str() + prefix.size() || *end != '\0') return std::nullopt;
    return id;
}

std::optional<std::string> command_value_text(const resbuf* value)
{
    // Each value becomes one answer text. RTPOINT gives only "x,y", RTENAME uses only its first
    // long, a null string becomes an empty answer, and any other type gives nullopt.
    switch (value->restype) {
        case RTSTR:
            return std::string(value->resval.rstring ? value->resval.rstring : "");
        case RTREAL:
        case RTANG:
        case RTORINT:
            return real_text(value->resval.rreal);
        case RTSHORT:
            return std::to_string(value->resval.rint);
        case RTLONG:
            return std::to_string(value->resval.rlong);
        case RTPOINT:
            return real_text(value->resval.rpoint[0]) + "," + real_text(value->resval.rpoint[1]);
        case RT3DPOINT:
            return point_text({value->resval.rpoint[0], value->resval.rpoint[1], value->resval.rpoint[2]});
        case RTENAME:
            return entity_name_text(value->resval.rlname[0]);
    }
    return std::nullopt;
}

int run_called_command(Session& session, const std::string& name, CommandArgs& args, bool counts_as_failure)
{
    // The echo appears unless CMDECHO is 0; a drawing without CMDECHO counts as 1.
    if (session.has_document() && sysvar_short(session.current().drawing, "CMDECHO", 1) != 0) {
        std::string echo = "\nCommand: " + name;
        for (const std::string& arg : args) echo += " " + arg;
        session.print(echo);
    }
    const std::string& shown = session.transcript().text();
    // The transcript length is taken before the command runs, so the text the command prints
    // afterwards becomes the failure message. std::min guards against a transcript that got
    // shorter.
    const size_t before = shown.size();
    const int result = session.run_command(name, args);
    // The command has said why it failed; that is the failure's message.
    if (counts_as_failure && result == RTERROR)
        session.failure_shown(shown.substr(std::min(before, shown.size())));
    // In the real host, answers a command leaves unused would reach the command
    // line as new commands; here they are reported, never dropped silently.
    std::string unused;
    // Commands consume args by reference, so what is left here is unused. Empty answers, which act
    // like pressing Enter, are not reported.
    for (const std::string& arg : args) {
        if (!arg.empty()) unused += " \"" + arg + "\"";
    }
    if (!unused.empty()) session.print("\nAnswers left unused by " + name + ":" + unused);
    return result;
}

void register_lisp_function(const std::string& name, HostLispFunction function)
{
    // Names are lower-cased, so a later registration under any case replaces the earlier one.
    lisp_functions()[lower_text(name)] = std::move(function);
}

int host_lisp_function_call(const std::string& name, const resbuf* args, resbuf** result)
{
    *result = nullptr;
    auto& table = lisp_functions();
    auto found = table.find(lower_text(name));
    if (found == table.end()) return kNoHostLispFunction;
    return found->second(args, result);
}

void register_builtin_commands(Session& session)
{
    session.register_command("layer", layer_command);
    session.register_command("redraw", redraw_command);
    session.register_command("redrawall", redraw_command);
    session.register_command("regen", redraw_command);
    register_script_commands(session);
    register_text_command(session);   // Text (cmd_text.cpp)
    register_misc_commands(session);  // Donut, _zoom (cmd_misc.cpp)
}

namespace {

// Initialising this namespace-scope bool calls add_session_setup during static initialization,
// which puts the built-in commands on the session's setup list.
const bool builtin_commands_added = add_session_setup(register_builtin_commands);

}  // namespace

}  // namespace host

namespace {

// Runs a command from its values: the first a string naming it, the rest its answers.
int run_values(const resbuf* values)
{
    host::Session* session = host::Session::current_or_null();
    // Without a session the call fails silently, since there is nowhere to print.
    if (!session) return RTERROR;
    // An empty call cancels a pending command; the host leaves none pending.
    if (!values) return RTNORM;
    if (values->restype != RTSTR || !values->resval.rstring) {
        session->print("\nThe host's command call must start with the command's name as a string.");
        return RTERROR;
    }
    std::string name = values->resval.rstring;
    host::CommandArgs args;
    // Conversion stops at the first value that has no text form, and the message names its type
    // number.
    for (const resbuf* value = values->rbnext; value; value = value->rbnext) {
        std::optional<std::string> text = host::command_value_text(value);
        if (!text) {
            session->print("\nThe command " + name + " cannot take a value of result type " +
                           std::to_string(value->restype) + ".");
            return RTERROR;
        }
        args.push_back(*text);
    }
    return host::run_called_command(*session, name, args);
}

}  // namespace

extern "C" {

int acedCommand(int rtype, ...)
{
    va_list list;
    va_start(list, rtype);
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    bool bad = false;
    // The list ends at 0 or RTNONE. Each type code tells va_arg how to read the argument that
    // follows it.
    for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(list, int)) {
        resbuf* node = acutNewRb(type);
        switch (type) {
            case RTSTR: {
                const char* text = va_arg(list, const char*);
                node->resval.rstring = host::copy_string(text ? text : "");
                break;
            }
            case RTREAL:
            case RTANG:
            case RTORINT:
                node->resval.rreal = va_arg(list, double);
                break;
            case RTSHORT:
                // Variadic shorts arrive promoted to int, so the value is read as int and then
                // narrowed.
                node->resval.rint = static_cast<short>(va_arg(list, int));
                break;
            case RTLONG:
                node->resval.rlong = static_cast<std::int32_t>(va_arg(list, long));
                break;
            case RTPOINT:
            case RT3DPOINT: {
                const double* p = va_arg(list, const double*);
                for (int i = 0; i < 3; ++i)
                    node->resval.rpoint[i] = p && (i < 2 || type == RT3DPOINT) ? p[i] : 0.0;
                break;
            }
            case RTENAME: {
                const long* n = va_arg(list, const long*);
                node->resval.rlname[0] = n ? n[0] : 0;
                node->resval.rlname[1] = n ? n[1] : 0;
                break;
            }
            default:
                // An unknown type has an argument of unknown size, so reading stops here. The node
                // is still linked, so tail names the type in the message and acutRelRb frees the
                // node along with the rest.
                bad = true;
                break;
        }
        if (!head)
            head = tail = node;
        else
            tail = tail->rbnext = node;
        if (bad) break;
    }
    va_end(list);
    int status;
    if (bad) {
        if (host::Session* session = host::Session::current_or_null())
            session->print("\nacedCommand: result type " + std::to_string(tail->restype) +
                           " cannot be given to a command.");
        status = RTERROR;
    } else {
        status = run_values(head);
    }
    // The list built here is released whether or not the command ran.
    if (head) acutRelRb(head);
    return status;
}

int acedCmd(const resbuf* args)
{
    // The caller's list is used as it is; this function neither copies nor releases it.
    return run_values(args);
}

int acedInvoke(const resbuf* args, resbuf** result)
{
    if (result) *result = nullptr;
    if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
    // When the caller passes no result pointer, this local pointer receives any result, which is
    // then released.
    resbuf* ignored = nullptr;
    int status =
        host::host_lisp_function_call(args->resval.rstring, args->rbnext, result ? result : &ignored);
    if (ignored) acutRelRb(ignored);
    // A name with no host function gets a LISP-style error line and RTERROR.
    if (status == host::kNoHostLispFunction) {
        if (host::Session* session = host::Session::current_or_null())
            session->print(std::string("\n; error: no function definition: ") + args->resval.rstring);
        return RTERROR;
    }
    return status;
}

}  // extern "C"
