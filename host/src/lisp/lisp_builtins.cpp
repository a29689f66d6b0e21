// The builtins of the host's LISP: arithmetic and comparison, lists, texts and
// numbers, system variables, printing, the drawing's entities and command.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "commands/commands.h"
#include "db/host_numbers.h"
#include "db/names.h"
#include "db/sysvars.h"
#include "lisp/lisp_evaluator.h"
#include "session/input.h"
#include "session/plugins.h"

namespace host {

namespace lisp {

namespace {

// One step of + - * / on integers or reals alike.
template <typename T>
T apply_arithmetic(T result, T n, char op)
{
    // op is one of the four characters the table passes, and any other character leaves result
    // unchanged. With T = long long, division truncates toward zero, so 7/2 gives 3; with doubles
    // it gives 3.5.
    switch (op) {
        case '+':
            return result + n;
        case '-':
            return result - n;
        case '*':
            return result * n;
        case '/':
            // Zero compares equal for an integer and for a real n alike, so both (/ 1 0) and (/
            // 1.0 0.0) raise the error instead of yielding infinity.
            if (n == 0) throw LispError("divide by zero");
            return result / n;
    }
    return result;
}

// Folds the arguments left to right with op: (- 10 3 2) is (10-3)-2 = 5. A single real among
// integers makes the whole result real, so (+ 1 2.5) is 3.5.
LispValue arithmetic(std::vector<LispValue>& args, char op)
{
    // With no arguments the identity comes back: (*) is 1, and (+), (-) and (/) are 0.
    if (args.empty()) return make_int(op == '*' ? 1 : 0);
    // The type check runs inside all_of, which stops at the first real argument. Only the
    // arguments up to that one are checked here.
    bool all_int = std::all_of(args.begin(), args.end(), [](const LispValue& v) {
        if (!is_number(v)) bad_type("numberp", v);
        return v.kind == LispValue::Int;
    });
    // A lone argument to - is negated, so (- 5) is -5. For the other ops, a lone argument passes
    // through the loops below unchanged.
    if (args.size() == 1 && op == '-') return all_int ? make_int(-args[0].integer) : make_real(-args[0].real);
    if (all_int) {
        // 32-bit integers that wrap as LISP's do, step by step, so a long chain
        // never overflows the wider type.
        std::int32_t result = static_cast<std::int32_t>(args[0].integer);
        // Each step is computed in long long and then cast back to 32 bits. For example, (+
        // 2147483647 1) forms 2147483648 and wraps to -2147483648.
        for (size_t i = 1; i < args.size(); ++i)
            result = static_cast<std::int32_t>(apply_arithmetic<long long>(result, args[i].integer, op));
        return make_int(result);
    }
    // Mixed or all-real arguments: each value goes through number(), so integers widen to double
    // before the fold.
    double result = number(args[0]);
    for (size_t i = 1; i < args.size(); ++i) result = apply_arithmetic(result, number(args[i]), op);
    return make_real(result);
}

// Tests holds on each adjacent pair and returns nil at the first pair that fails, T when all pairs
// hold. (< 1 2 3) is T and (< 1 3 2) is nil; a single argument has no pairs and gives T.
LispValue compare(std::vector<LispValue>& args, const std::function<bool(double, double)>& holds)
{
    need_args(args, 1, SIZE_MAX);
    for (size_t i = 1; i < args.size(); ++i) {
        bool ok;
        // Two texts are ordered by the sign of std::string::compare set against 0. (< "a" "b")
        // tests a negative number < 0.
        if (args[i - 1].kind == LispValue::Str && args[i].kind == LispValue::Str)
            ok = holds(args[i - 1].text.compare(args[i].text), 0);
        else
            ok = holds(number(args[i - 1]), number(args[i]));
        if (!ok) return LispValue{};
    }
    return make_bool(true);
}

// Maps a system variable's result type to a LISP value. Short and long both become integers,
// RTPOINT becomes a two-real list (x y) without z, RT3DPOINT becomes a Point, and any other type
// gives nil.
LispValue sysvar_lisp(const SysVarValue& value)
{
    switch (value.type) {
        case RTSHORT:
        case RTLONG:
            return make_int(value.integer);
        case RTREAL:
            return make_real(value.real);
        case RTSTR:
            return make_str(value.text);
        case RTPOINT:
            return list_of({make_real(value.point.x), make_real(value.point.y)});
        case RT3DPOINT: {
            LispValue v;
            v.kind = LispValue::Point;
            v.point = value.point;
            return v;
        }
    }
    return LispValue{};
}

}  // namespace

// Turns one argument of (command ...) or a prompt answer into the text a command reads, and nil
// into nullopt. A list is taken only when it is not dotted and holds two or three numbers: (1 2)
// becomes the two real_text values joined by a comma, and (1 2 3) goes through point_text.
std::optional<std::string> command_text(const LispValue& v)
{
    switch (v.kind) {
        case LispValue::Str:
            return v.text;
        case LispValue::Int:
            return std::to_string(v.integer);
        case LispValue::Real:
            return real_text(v.real);
        case LispValue::Point:
            return point_text(v.point);
        case LispValue::Name:
            // Only the first half of the name pair goes into the entity's text.
            return entity_name_text(v.name[0]);
        case LispValue::T:
            return std::string("T");
        case LispValue::Symbol:
            return v.text;
        case LispValue::Nil:
            return std::nullopt;
        case LispValue::List: {
            std::vector<LispValue> items = v.items;
            if (!v.dotted && (items.size() == 2 || items.size() == 3) &&
                std::all_of(items.begin(), items.end(), is_number)) {
                Point3 p{number(items[0]), number(items[1]), items.size() == 3 ? number(items[2]) : 0.0};
                return items.size() == 3 ? point_text(p) : real_text(p.x) + "," + real_text(p.y);
            }
            bad_type("point or text", v);
        }
    }
    return std::nullopt;
}

// Built once, on the first call, as a function-local static. The keys are lowercase because the
// reader lowers every symbol name before apply looks it up.
const std::map<std::string, Builtin>& builtins()
{
    static const std::map<std::string, Builtin> table = {
        {"+", [](Evaluator&, std::vector<LispValue>& a) { return arithmetic(a, '+'); }},
        {"-", [](Evaluator&, std::vector<LispValue>& a) { return arithmetic(a, '-'); }},
        {"*", [](Evaluator&, std::vector<LispValue>& a) { return arithmetic(a, '*'); }},
        {"/", [](Evaluator&, std::vector<LispValue>& a) { return arithmetic(a, '/'); }},
        {"=", [](Evaluator&, std::vector<LispValue>& a) { return compare(a, [](double x, double y) { return x == y; }); }},
        {"/=", [](Evaluator&, std::vector<LispValue>& a) { return compare(a, [](double x, double y) { return x != y; }); }},
        {"<", [](Evaluator&, std::vector<LispValue>& a) { return compare(a, [](double x, double y) { return x < y; }); }},
        {">", [](Evaluator&, std::vector<LispValue>& a) { return compare(a, [](double x, double y) { return x > y; }); }},
        {"<=", [](Evaluator&, std::vector<LispValue>& a) { return compare(a, [](double x, double y) { return x <= y; }); }},
        {">=", [](Evaluator&, std::vector<LispValue>& a) { return compare(a, [](double x, double y) { return x >= y; }); }},
        {"equal",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 2, 3);
             return make_bool(values_equal(a[0], a[1]));
         }},
        {"not",
         [](Evaluator&, std::vector<LispValue>& a) {
             // not and null are the same test: each gives T exactly when its argument is nil.
             need_args(a, 1, 1);
             return make_bool(is_nil(a[0]));
         }},
        {"null",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return make_bool(is_nil(a[0]));
         }},
        {"list", [](Evaluator&, std::vector<LispValue>& a) { return list_of(a); }},
        {"car",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return car_of(a[0]);
         }},
        {"cdr",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return cdr_of(a[0]);
         }},
        {"cadr",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return car_of(cdr_of(a[0]));
         }},
        {"caddr",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return car_of(cdr_of(cdr_of(a[0])));
         }},
        {"assoc",
         [](Evaluator&, std::vector<LispValue>& a) {
             // Returns the first list item of the association list whose head is values_equal to
             // the key. Items that are not lists are passed over, and no match gives nil: (assoc 2
             // '((1 a) (2 b))) returns (2 b).
             need_args(a, 2, 2);
             for (const LispValue& item : list_items(a[1]))
                 if (item.kind == LispValue::List && values_equal(item.items.front(), a[0])) return item;
             return LispValue{};
         }},
        {"nth",
         [](Evaluator&, std::vector<LispValue>& a) {
             // Indexes from zero. An index below zero, or at or past the length, gives nil instead
             // of an error: (nth 3 '(a b c)) is nil.
             need_args(a, 2, 2);
             long n = int_arg(a[0]);
             auto items = list_items(a[1]);
             return n < 0 || n >= static_cast<long>(items.size()) ? LispValue{} : items[n];
         }},
        {"length",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return make_int(static_cast<long>(list_items(a[0]).size()));
         }},
        {"cons",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 2, 2);
             // The second argument becomes the tail of a one-item list, through the same helper
             // quoted_value uses for "(a . b)".
             return lisp_list_with_tail({a[0]}, a[1]);
         }},
        {"strcat",
         [](Evaluator&, std::vector<LispValue>& a) {
             // Any number of texts are joined in order; (strcat) with none gives the empty text.
             std::string text;
             for (const LispValue& v : a) text += string_arg(v);
             return make_str(text);
         }},
        {"strlen",
         [](Evaluator&, std::vector<LispValue>& a) {
             // Sums the byte lengths of all its text arguments: (strlen "ab" "cde") is 5 and
             // (strlen) is 0.
             size_t n = 0;
             for (const LispValue& v : a) n += string_arg(v).size();
             return make_int(static_cast<long>(n));
         }},
        {"substr",
         [](Evaluator&, std::vector<LispValue>& a) {
             // Positions count from 1: (substr "hello" 2 3) takes s.substr(1, 3), which is "ell".
             // A start past the end returns "" before std::string::substr could throw
             // out_of_range. A negative count is clamped to 0 and gives "", and a missing count
             // takes the rest.
             need_args(a, 2, 3);
             const std::string& s = string_arg(a[0]);
             long start = int_arg(a[1]);
             if (start < 1) throw LispError("bad argument value: positive " + a[1].printed());
             if (static_cast<size_t>(start) > s.size()) return make_str("");
             size_t count = a.size() == 3 ? static_cast<size_t>(std::max(0L, int_arg(a[2]))) : std::string::npos;
             return make_str(s.substr(static_cast<size_t>(start - 1), count));
         }},
        {"strcase",
         [](Evaluator&, std::vector<LispValue>& a) {
             // Upper case unless a second argument is present and non-nil, which asks for lower
             // case.
             need_args(a, 1, 2);
             const std::string& s = string_arg(a[0]);
             return make_str(a.size() == 2 && !is_nil(a[1]) ? lower_text(s) : upper_text(s));
         }},
        {"itoa",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return make_str(std::to_string(int_arg(a[0])));
         }},
        {"atoi",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             // std::atol reads a leading integer and stops at the first other character, so
             // "12abc" gives 12 and text with no leading digits gives 0.
             return make_int(std::atol(string_arg(a[0]).c_str()));
         }},
        {"atof",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             // std::atof likewise reads only a leading number, so "3.5x" gives 3.5.
             return make_real(std::atof(string_arg(a[0]).c_str()));
         }},
        {"fix",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             // Truncates toward zero: (fix -2.7) is -2, not -3.
             return make_int(static_cast<long>(std::trunc(number(a[0]))));
         }},
        {"float",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             return make_real(number(a[0]));
         }},
        {"abs",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             // An integer keeps its kind. Anything else goes through number(), so the result is
             // real.
             return a[0].kind == LispValue::Int ? make_int(std::labs(a[0].integer)) : make_real(std::fabs(number(a[0])));
         }},
        {"rtos",
         [](Evaluator& e, std::vector<LispValue>& a) {
             need_args(a, 1, 3);
             double value = number(a[0]);
             // Decimal units only; the precision defaults to LUPREC.
             long precision = a.size() == 3 ? int_arg(a[2]) : sysvar_short(e.document().drawing, "LUPREC", 4);
             // The digits come from the third argument, not the second: (rtos 2.5 2 3) formats
             // with 3 digits.
             return make_str(decimal_text(value, static_cast<int>(precision)));
         }},
        {"getvar",
         [](Evaluator& e, std::vector<LispValue>& a) {
             need_args(a, 1, 1);
             SysVarValue value;
             // An unknown system variable name gives nil rather than an error.
             if (!sysvar_get(e.document().drawing, string_arg(a[0]), value)) return LispValue{};
             return sysvar_lisp(value);
         }},
        {"setvar",
         [](Evaluator& e, std::vector<LispValue>& a) {
             // Reads the current value first, both to refuse unknown names and to learn the type
             // the new value must have. It then checks the argument against that type and stores
             // it through sysvar_set.
             need_args(a, 2, 2);
             const std::string& name = string_arg(a[0]);
             Drawing& drawing = e.document().drawing;
             SysVarValue value;
             if (!sysvar_get(drawing, name, value)) throw LispError("unknown system variable: " + upper_text(name));
             const LispValue& v = a[1];
             bool typed = true;
             switch (value.type) {
             case RTSHORT:
             case RTLONG:
                 // Integer variables take only LISP integers, so 1.0 is refused, whereas RTREAL
                 // variables below also accept integers.
                 typed = v.kind == LispValue::Int;
                 value.integer = v.integer;
                 break;
             case RTREAL:
                 typed = is_number(v);
                 if (typed) value.real = number(v);
                 break;
             case RTSTR:
                 typed = v.kind == LispValue::Str;
                 value.text = v.text;
                 break;
             case RTPOINT:
             case RT3DPOINT: {
                 // Point variables take a Point value or a list of two or three numbers, and a
                 // missing z becomes 0.0. A three-number list is accepted for RTPOINT too, and its
                 // z is passed on to sysvar_set.
                 auto items = v.kind == LispValue::Point || v.kind == LispValue::List ? list_items(v)
                                                                                      : std::vector<LispValue>{};
                 typed = (items.size() == 2 || items.size() == 3) && std::all_of(items.begin(), items.end(), is_number);
                 if (typed) value.point = {number(items[0]), number(items[1]), items.size() == 3 ? number(items[2]) : 0.0};
                 break;
             }
             }
             // A type mismatch and a refusal by sysvar_set raise the same error. On success, the
             // argument itself is returned, not the value as stored.
             if (!typed || sysvar_set(drawing, name, value) != RTNORM)
                 throw LispError("system variable setting rejected: " + upper_text(name) + " " + v.printed());
             return v;
         }},
        {"princ",
         [](Evaluator& e, std::vector<LispValue>& a) {
             need_args(a, 0, 2);
             // With no arguments nothing is printed and nil comes back; apply then sets silent, so
             // no value is shown either.
             if (a.empty()) return LispValue{};
             e.session().print(princ_text(a[0]));
             return a[0];
         }},
        {"prin1",
         [](Evaluator& e, std::vector<LispValue>& a) {
             need_args(a, 0, 2);
             if (a.empty()) return LispValue{};
             // Uses the printed form, where princ uses princ_text.
             e.session().print(a[0].printed());
             return a[0];
         }},
        {"print",
         [](Evaluator& e, std::vector<LispValue>& a) {
             need_args(a, 0, 2);
             if (a.empty()) return LispValue{};
             // Puts a newline before the printed form and a space after it.
             e.session().print("\n" + a[0].printed() + " ");
             return a[0];
         }},
        {"terpri",
         [](Evaluator& e, std::vector<LispValue>& a) {
             e.session().print("\n");
             return LispValue{};
         }},
        {"entlast",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 0, 0);
             ads_name name;
             // Any status other than RTNORM gives nil. Otherwise both halves of the ads_name are
             // copied into a Name value.
             if (acdbEntLast(name) != RTNORM) return LispValue{};
             LispValue v;
             v.kind = LispValue::Name;
             v.name[0] = name[0];
             v.name[1] = name[1];
             return v;
         }},
        {"entget",
         [](Evaluator&, std::vector<LispValue>& a) {
             need_args(a, 1, 2);
             // Only a Name value is accepted. The result list from acdbEntGet is converted first
             // and released afterwards, and a null list is not released.
             if (a[0].kind != LispValue::Name) bad_type("lentityp", a[0]);
             ads_name name = {a[0].name[0], a[0].name[1]};
             resbuf* list = acdbEntGet(name);
             // Groups show as (code value).
             LispValue v = resbuf_to_lisp(list, true);
             if (list) acutRelRb(list);
             return v;
         }},
        {"command",
         [](Evaluator& e, std::vector<LispValue>& a) {
             // Each argument becomes a command text through command_text, and nil arguments are
             // dropped. The first text that remains names the command and the rest are its inputs.
             // The call always returns nil.
             CommandArgs texts;
             for (const LispValue& v : a) {
                 if (auto text = command_text(v)) texts.push_back(*text);
             }
             // (command) alone cancels whatever command is pending: nothing is.
             if (texts.empty()) return LispValue{};
             // (command "LINE" '(0 0) '(1 1) nil) gives the name "LINE" and two inputs, the texts
             // of the two points; the nil is skipped.
             std::string name = texts.front();
             texts.erase(texts.begin());
             run_called_command(e.session(), name, texts, true);
             return LispValue{};
         }},
    };
    return table;
}

// A function-local static map that stays empty until register_lisp_builtin fills it. apply looks
// here only after the builtin table misses, so an added name that equals a builtin's name is never
// called.
std::map<std::string, LispBuiltin>& added_builtins()
{
    static std::map<std::string, LispBuiltin> table;
    return table;
}

// A host LISP function of acedInvoke's registry called from LISP; nullopt when
// there is none of that name.
std::optional<LispValue> call_host_lisp_function(const std::string& name,
                                                 const std::vector<LispValue>& values)
{
    // The name is put first so that the converted resbuf chain begins with it. Only the nodes
    // after that first one (args->rbnext) reach host_lisp_function_call.
    std::vector<LispValue> call = values;
    call.insert(call.begin(), make_str(name));
    resbuf* args = lisp_to_resbuf(call);
    resbuf* result = nullptr;
    int status = host_lisp_function_call(name, args ? args->rbnext : nullptr, &result);
    free_resbuf_list(args);
    // kNoHostLispFunction means there is no function of that name, so apply goes on to its
    // no-definition error. Any status other than that and RTNORM yields nil.
    if (status == kNoHostLispFunction) return std::nullopt;
    // The second argument of resbuf_to_lisp is true only when the result holds more than one node.
    LispValue value = status == RTNORM ? resbuf_to_lisp(result, result && result->rbnext) : LispValue{};
    free_resbuf_list(result);
    return value;
}

}  // namespace lisp

void register_lisp_builtin(const std::string& name, LispBuiltin function)
{
    // Names are stored lower-cased, matching the reader's lowering of symbols, so a registration
    // as "Done_Dialog" answers (done_dialog). Registering the same name again replaces the earlier
    // function.
    lisp::added_builtins()[lower_text(name)] = std::move(function);
}

}  // namespace host
