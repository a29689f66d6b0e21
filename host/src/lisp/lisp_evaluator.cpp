// Evaluating what a user or script types: one expression at a time, its value
// shown, an error ending that expression alone; an expression over many lines
// read once its parentheses close.
#include "lisp/lisp_evaluator.h"

#include "db/names.h"
#include "session/plugins.h"

namespace host {

namespace lisp {

// Evaluates one list form. The empty list () is nil, and a dotted form or a head that is not a
// symbol is refused. Special forms are matched first; for any other name, the arguments are all
// evaluated left to right before lookup. Each path clears silent before returning, or before its
// last nested evaluation, except a builtin princ called with no arguments. Hence (progn (princ))
// stays silent while (setq a (princ)) does not.
LispValue Evaluator::apply(const Expr& expr)
{
    if (expr.items.empty()) return LispValue{};
    if (expr.dotted) throw LispError("bad function call: " + quoted_value(expr).printed());
    const Expr& head = expr.items.front();
    if (head.kind != Expr::Sym) throw LispError("bad function: " + quoted_value(head).printed());
    const std::string& name = head.name;
    size_t argc = expr.items.size() - 1;
    const Expr* args = expr.items.data() + 1;

    // Special forms: their arguments are not all evaluated first.
    if (name == "quote") {
        if (argc != 1) throw LispError(argc < 1 ? "too few arguments" : "too many arguments");
        silent = false;
        return quoted_value(args[0]);
    }
    if (name == "setq") {
        // An odd count is refused before anything is set. Pairs are then evaluated and stored one
        // at a time, so (setq a 1 b a) gives b the new a. The result is the last value assigned,
        // or nil for (setq).
        if (argc % 2 != 0) throw LispError("too few arguments");
        LispValue value;
        for (size_t i = 0; i < argc; i += 2) {
            if (args[i].kind != Expr::Sym || args[i].name == "nil" || args[i].name == "t")
                throw LispError("bad argument type: symbolp " + quoted_value(args[i]).printed());
            value = eval(args[i + 1]);
            document().lisp_variables[args[i].name] = value;
        }
        silent = false;
        return value;
    }
    if (name == "progn") {
        LispValue value;
        silent = false;
        for (size_t i = 0; i < argc; ++i) value = eval(args[i]);
        return value;
    }
    if (name == "if") {
        if (argc < 2) throw LispError("too few arguments");
        if (argc > 3) throw LispError("too many arguments");
        silent = false;
        // Only the condition and the chosen branch are evaluated. A condition leaves silent set
        // only when it is (princ) with no arguments, which is nil, so only the else path needs
        // silent cleared again.
        if (!is_nil(eval(args[0]))) return eval(args[1]);
        silent = false;
        return argc == 3 ? eval(args[2]) : LispValue{};
    }
    if (name == "and" || name == "or") {
        bool is_and = name == "and";
        // Stops at the first argument that decides the result: the first nil for and, the first
        // non-nil for or. The result is T or nil, never the deciding value: (or 0 1) is T, (and)
        // is T and (or) is nil.
        for (size_t i = 0; i < argc; ++i) {
            bool truth = !is_nil(eval(args[i]));
            if (truth != is_and) {
                silent = false;
                return make_bool(!is_and);
            }
        }
        silent = false;
        return make_bool(is_and);
    }
    if (name == "repeat") {
        if (argc < 1) throw LispError("too few arguments");
        // The count is evaluated once; zero or a negative count runs nothing and gives nil. Each
        // pass evaluates the body forms in order, and the result is the last value of the last
        // pass.
        long count = int_arg(eval(args[0]));
        LispValue value;
        silent = false;
        for (long n = 0; n < count; ++n)
            for (size_t i = 1; i < argc; ++i) value = eval(args[i]);
        return value;
    }

    std::vector<LispValue> values;
    for (size_t i = 0; i < argc; ++i) values.push_back(eval(args[i]));

    // A function a plug-in defined in this drawing stands before the builtins.
    auto& functions = document().functions;
    auto defined = functions.find(name);
    if (defined != functions.end()) {
        silent = false;
        DefinedFunction function = defined->second;  // the call may change the table
        return invoke_function(function, values);
    }
    auto builtin = builtins().find(name);
    if (builtin == builtins().end()) {
        auto added = added_builtins().find(name);
        if (added != added_builtins().end()) {
            silent = false;
            // Added functions get only the evaluated values, not the evaluator.
            return added->second(values);
        }
        if (std::optional<LispValue> value = call_host_lisp_function(name, values)) {
            silent = false;
            return *value;
        }
        throw LispError("no function definition: " + upper_text(name));
    }
    LispValue value = builtin->second(*this, values);
    silent = name == "princ" && values.empty();
    return value;
}

namespace {

// Starts the value on a fresh line unless the transcript is empty or already ends in a newline.
// That way text the expression printed itself, as with (princ "x"), is not joined to the value.
void print_value(Session& session, const LispValue& value)
{
    const std::string& shown = session.transcript().text();
    std::string line = (shown.empty() || shown.back() == '\n') ? "" : "\n";
    session.print(line + value.printed());
}

void print_error(Session& session, const std::string& message)
{
    // Same fresh-line rule as print_value, applied before the "; error: " text.
    const std::string& shown = session.transcript().text();
    std::string line = (shown.empty() || shown.back() == '\n') ? "" : "\n";
    session.fail(line + "; error: " + message);
}

// Evaluates each expression; prints the values when show is set. nullopt on an error.
std::optional<LispValue> evaluate_all(Session& session, const std::vector<Expr>& exprs, bool show)
{
    // An open drawing is required because the evaluator reads the current document's variables and
    // functions.
    if (!session.has_document()) {
        print_error(session, "no drawing is open (NEW opens one)");
        return std::nullopt;
    }
    // One evaluator serves every expression of the text. Variables live in the document, so they
    // outlast this call.
    Evaluator evaluator(session);
    LispValue value;
    for (const Expr& expr : exprs) {
        try {
            // Reset before each expression, so that an earlier silent (princ) does not hide later
            // values.
            evaluator.silent = false;
            value = evaluator.eval(expr);
            if (show && !evaluator.silent) print_value(session, value);
        } catch (const LispError& error) {
            print_error(session, error.what());
            // The first error stops the whole text: later expressions are not evaluated, and
            // nullopt reaches the caller, so eval_print_text returns false.
            return std::nullopt;
        } catch (const InputExhausted& exhausted) {
            // Running out of input while a prompt was asking is passed to the session rather than
            // shown as a LISP error.
            session.input_ended_while_asking(exhausted.what());
            return std::nullopt;
        } catch (const std::exception& error) {
            // A fault inside a plug-in or a host command ends this expression only.
            print_error(session, error.what());
            return std::nullopt;
        }
        if (!session.has_document()) break;  // the expression closed the drawing
    }
    return value;
}

std::optional<LispValue> read_and_evaluate(Session& session, const std::string& text, bool show)
{
    std::vector<Expr> exprs;
    std::string error;
    // The whole text is read before any of it is evaluated, so a read error anywhere, such as an
    // extra ")", means no expression runs.
    ReadStatus status = read_expressions(text, exprs, error);
    if (status != ReadStatus::Complete) {
        print_error(session, read_error_text(status, error));
        return std::nullopt;
    }
    return evaluate_all(session, exprs, show);
}

// Every session evaluates its LISP here.
const bool lisp_for_every_session = add_session_setup([](Session& session) {
    // Installs the three entry points into each new session's lisp hooks.
    session.lisp = {run_lisp_lines, read_and_evaluate, eval_answer_text};
});

}  // namespace

}  // namespace lisp

using namespace lisp;

std::optional<std::string> eval_answer_text(Session& session, const std::string& text)
{
    // A leading "!" is dropped, as at the command line. Only the last expression's value becomes
    // the answer: (list 1 2) gives the two numbers joined by a comma, and nil gives "" through
    // value_or.
    std::optional<LispValue> value = eval_text(session, text.front() == '!' ? text.substr(1) : text);
    if (!value) return std::nullopt;
    try {
        return command_text(*value).value_or("");
    } catch (const LispError& error) {
        print_error(session, std::string(error.what()) + " (no answer to this prompt)");
        return std::nullopt;
    }
}

// Keeps a ParenScanner over the text gathered so far and reads further input lines while its
// parentheses stay open. read_expressions runs only once they balance, and an Incomplete result
// from it, such as an unclosed string, keeps reading.
void run_lisp_lines(Session& session, const std::string& first_line)
{
    // "!name" shows a variable's (or an expression's) value.
    std::string text = first_line.front() == '!' ? first_line.substr(1) : first_line;
    ParenScanner scanner;
    scanner.feed(text);
    Input* input = session.input();
    for (;;) {
        // Checked on every pass, so a line that opens too many lists is refused before the reader
        // recurses. The rest of the expression is still consumed, so its remaining lines are not
        // taken as new input.
        if (scanner.deepest > kLispNestingLimit) {
            // Refused as soon as it is known, then read past without keeping it.
            std::string where = input ? input->where() : "";
            print_error(session, too_deep_text() + (where.empty() ? "" : " (at " + where + ")"));
            while (!scanner.balanced() && input) {
                std::optional<std::string> more = input->next_line();
                if (!more) break;
                scanner.feed(*more);
            }
            return;
        }
        if (scanner.balanced()) {
            std::vector<Expr> exprs;
            std::string error;
            ReadStatus status = read_expressions(text, exprs, error);
            if (status == ReadStatus::Complete) {
                evaluate_all(session, exprs, true);
                return;
            }
            if (status != ReadStatus::Incomplete) {
                std::string where = input ? input->where() : "";
                if (status == ReadStatus::TooDeep && !where.empty()) error += " (at " + where + ")";
                print_error(session, read_error_text(status, error));
                return;
            }
        }
        // The expression goes on on the next line.
        std::optional<std::string> more = input && !session.stopping() ? input->next_line() : std::nullopt;
        if (!more) {
            print_error(session, read_error_text(ReadStatus::Incomplete, ""));
            return;
        }
        std::string line = *more;
        // A trailing \r from CRLF input is dropped before the line is echoed and added.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        session.print("\n");
        session.transcript().answer(line, !input->interactive());
        // The newline is what ends a ";" comment for the reader. The scanner forgets a line
        // comment at the end of each feed, so both stay in step.
        text += "\n" + line;
        scanner.feed("\n" + line);
    }
}

bool eval_print_text(Session& session, const std::string& text)
{
    return read_and_evaluate(session, text, true).has_value();
}

std::optional<LispValue> eval_text(Session& session, const std::string& text)
{
    return read_and_evaluate(session, text, false);
}

}  // namespace host
