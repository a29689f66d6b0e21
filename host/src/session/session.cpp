// The running host: the one current session, its documents and the top level of
// the command line, where a script's or a terminal's lines are LISP expressions or
// top-level commands.
#include "session/session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "db/entities.h"
#include "db/names.h"
#include "db/notices.h"
#include "session/input.h"
#include "session/plugins.h"

#ifndef ORVIK_INSTALL_TREE
// Empty unless the build defines it; a non-empty CADHOST_INSTALL environment variable takes
// precedence when the session is built.
#define ORVIK_INSTALL_TREE ""
#endif
#ifndef ORVIK_PLUGIN_DIR
#define ORVIK_PLUGIN_DIR ""
#endif

namespace host {

namespace {

// The running session: each constructor points it at itself, and only the destructor of the
// session it points to sets it back to null.
Session* g_session = nullptr;

// A function-local static is built on first use, so setups can be added from other files' static
// initialisers without depending on their order; each constructor runs them in the order added.
std::vector<SessionSetup>& session_setups()
{
    static std::vector<SessionSetup> setups;
    return setups;
}

// With a trailing slash added; if current_path fails, the error is dropped and the result is just
// "/".
std::string working_folder()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// Host commands are stored and found under this key: "_.Line" loses its leading "_." to give
// "Line", then goes through lower_text; a name made only of underscores and dots gives the empty
// key.
std::string command_key(const std::string& name)
{
    std::string key = trimmed(name);
    size_t start = key.find_first_not_of("_.");
    return lower_text(start == std::string::npos ? "" : key.substr(start));
}

bool add_session_setup(SessionSetup setup)
{
    // Always succeeds, so the true it returns carries no information.
    session_setups().push_back(std::move(setup));
    return true;
}

// The global is set before anything else so that the notice listener and each setup can reach this
// session through get or current_or_null.
Session::Session()
{
    g_session = this;
    const char* install = std::getenv("CADHOST_INSTALL");
    install_folder = (install && *install) ? install : ORVIK_INSTALL_TREE;
    plugin_folder = ORVIK_PLUGIN_DIR;
    reset_input_state();
    // What the drawing database refuses is said on the running session's command line.
    set_notice_listener([](const std::string& message) {
        // Looked up at notice time, so a notice goes to whichever session is then running, and is
        // dropped when none is.
        if (Session* running = Session::current_or_null()) running->print(message);
    });
    for (const SessionSetup& setup : session_setups()) setup(*this);
}

Session::~Session()
{
    // Plug-ins go while the documents still exist; the global is cleared only if it still points
    // here, so a later session stays registered.
    unload_plugins();
    documents_.clear();
    if (g_session == this) g_session = nullptr;
}

Session& Session::get()
{
    // Aborts rather than throws, so a missing session cannot be caught.
    if (!g_session) {
        std::fprintf(stderr, "cadhost: a host function was called with no session running\n");
        std::abort();
    }
    return *g_session;
}

Session* Session::current_or_null()
{
    return g_session;
}

Document& Session::current()
{
    // current_ is -1 once the last drawing closes.
    if (current_ < 0 || current_ >= static_cast<int>(documents_.size()))
        throw std::logic_error("no drawing is open");
    return *documents_[current_];
}

Document& Session::new_document()
{
    auto document = std::make_unique<Document>();
    // new_count_ only grows, so names are not reused: after Drawing1 and Drawing2, closing
    // Drawing2 and opening a new one gives Drawing3.
    int number = ++new_count_;
    document->drawing.prefix = working_folder();
    document->drawing.name = "Drawing" + std::to_string(number) + ".dwg";
    return add_document(std::move(document));
}

Document& Session::add_document(std::unique_ptr<Document> document)
{
    documents_.push_back(std::move(document));
    // The new document is already current when the plug-ins receive kLoadDwgMsg.
    current_ = static_cast<int>(documents_.size()) - 1;
    Document& added = *documents_.back();
    for (auto& app : apps_) send_message(*app, AcRx::kLoadDwgMsg, &added);
    return added;
}

void Session::switch_to(int index)
{
    if (index < 0 || index >= static_cast<int>(documents_.size())) {
        // The index is zero-based but the message counts from one: index 4 reports drawing 5.
        fail("\nThere is no drawing " + std::to_string(index + 1) + ".");
        return;
    }
    current_ = index;
}

void Session::close_document(int index)
{
    if (index < 0 || index >= static_cast<int>(documents_.size())) {
        fail("\nThere is no drawing " + std::to_string(index + 1) + ".");
        return;
    }
    // The closing drawing is current while the plug-ins take their leave of it.
    int before = current_;
    current_ = index;
    Document* closing = documents_[index].get();
    // Each app receives kUnloadDwgMsg before the document is erased.
    for (auto& app : apps_) send_message(*app, AcRx::kUnloadDwgMsg, closing);
    documents_.erase(documents_.begin() + index);
    if (documents_.empty()) {
        current_ = -1;
    } else if (before == index) {
        // With A, B, C and C current, closing C gives min(2, 1) = 1, so B becomes current; closing
        // A while C is current shifts current_ from 2 to 1, still C.
        current_ = std::min(index, static_cast<int>(documents_.size()) - 1);
    } else {
        current_ = before > index ? before - 1 : before;
    }
}

void Session::set_input(std::unique_ptr<Input> input)
{
    input_ = std::move(input);
}

void Session::register_command(const std::string& name, HostCommand command)
{
    commands_[command_key(name)] = std::move(command);
}

int Session::run_command(const std::string& name, CommandArgs& args)
{
    auto found = commands_.find(command_key(name));
    if (found == commands_.end()) {
        print("\nUnknown command \"" + name + "\": the host has no such command.");
        // Unknown names are reported here and return RTERROR; they are not counted as failures.
        return RTERROR;
    }
    return found->second(args);
}

void Session::register_script_command(const std::string& name, ScriptCommand command, std::string help)
{
    // Keyed by lower_text alone, without the underscore and dot stripping that command_key
    // applies.
    script_commands_[lower_text(name)] = {name, std::move(help), std::move(command)};
}

std::vector<Session::ScriptCommandHelp> Session::script_command_list() const
{
    std::vector<ScriptCommandHelp> list;
    for (const auto& [key, entry] : script_commands_) list.push_back({upper_text(entry.name), entry.help});
    return list;
}

void Session::fail(const std::string& message)
{
    print(message);
    failure_shown(message);
}

// Every failure is counted, but the stop request and its message happen only once, guarded by
// stopping_.
void Session::failure_shown(const std::string& shown)
{
    ++failures_;
    if (errors_to_stderr) {
        std::string text = trimmed(shown, kWhiteSpace);
        std::string where = input_ ? input_->where() : "";
        std::fprintf(stderr, "cadhost: %s%s\n", where.empty() ? "" : (where + ": ").c_str(), text.c_str());
        std::fflush(stderr);
    }
    if (stop_at_first_failure && !stopping_) {
        stopping_ = true;
        quit_requested_ = true;
        print("\nThe session ends at its first failure.");
    }
}

void Session::input_ended_while_asking(const std::string& prompt)
{
    // During a stop, a script running out of input is expected, so it is neither counted nor
    // reported as a failure.
    if (stopping_) {
        print("\n*Cancel*");
        return;
    }
    // At a terminal no script runs: the person ended the input (Ctrl-D).
    const char* ended = input_ && input_->interactive() ? "the input ended" : "the script ended";
    fail(std::string("\n*Cancel* ") + ended + " while the command was asking: " + prompt);
}

bool Session::run_script_command(const std::string& line)
{
    std::string text = trimmed(line, kWhiteSpace);
    size_t blank = text.find_first_of(" \t");
    std::string word = lower_text(text.substr(0, blank));
    std::string argument = blank == std::string::npos ? "" : trimmed(text.substr(blank), kWhiteSpace);
    auto found = script_commands_.find(word);
    // A false return lets run report the word as unknown.
    if (found == script_commands_.end()) return false;
    found->second.command(argument);
    return true;
}

void Session::run()
{
    quit_requested_ = false;
    while (!quit_requested_ && input_) {
        // An interactive prompt is printed before reading; for a script it is printed only after a
        // line proves to be neither blank nor a ';' comment, so those lines leave no trace.
        if (input_->interactive()) print("\nCommand: ");
        std::optional<std::string> line = input_->next_line();
        if (!line) break;
        std::string text = trimmed(*line, kWhiteSpace);
        if (text.empty() || text.front() == ';') continue;
        if (!input_->interactive()) print("\nCommand: ");
        transcript_.answer(text, !input_->interactive());
        if (text == "^C") {
            print("\n*Cancel*");
            continue;
        }
        if (text.front() == '(' || text.front() == '!') {
            // Lines starting with '(' or '!' go to the LISP hook and are silently skipped when
            // none is set.
            if (lisp.run_lines) lisp.run_lines(*this, text);
            continue;
        }
        bool known = false;
        try {
            known = run_script_command(text);
        } catch (const InputExhausted& exhausted) {
            input_ended_while_asking(exhausted.what());
            known = true;
        } catch (const std::exception& error) {
            fail(std::string("\n") + text + " failed: " + error.what());
            known = true;
        }
        if (!known) {
            std::string word = text.substr(0, text.find_first_of(" \t"));
            fail("\nUnknown command \"" + word +
                 "\". Type a LISP expression in parentheses or a command; HELP lists the commands.");
        }
    }
}

bool Session::eval_and_print(const std::string& expression)
{
    // False both when no evaluator is set and when the evaluation yields no value.
    return lisp.eval && lisp.eval(*this, expression, true).has_value();
}

std::optional<LispValue> Session::eval(const std::string& expression)
{
    return lisp.eval ? lisp.eval(*this, expression, false) : std::nullopt;
}

}  // namespace host
