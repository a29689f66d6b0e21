// The evaluator: special forms, then calls of the functions a plug-in defined
// in the drawing, the builtins, the functions other parts of the host add and
// the host LISP functions of acedInvoke, in that order.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lisp/lisp.h"
#include "lisp/lisp_reader.h"
#include "lisp/lisp_values.h"

namespace host::lisp {

class Evaluator;
using Builtin = std::function<LispValue(Evaluator&, std::vector<LispValue>&)>;

class Evaluator {
public:
    explicit Evaluator(Session& session) : session_(session) {}

    LispValue eval(const Expr& expr)
    {
        switch (expr.kind) {
            case Expr::Atom:
                return expr.value;
            case Expr::Sym:
                return symbol_value(expr.name);
            case Expr::List:
                return apply(expr);
        }
        return LispValue{};
    }

    Session& session() { return session_; }
    Document& document() { return session_.current(); }
    bool silent = false;  // the last value came from (princ) and is not shown

private:
    LispValue symbol_value(const std::string& name)
    {
        if (name == "nil") return LispValue{};
        if (name == "t") return make_bool(true);
        if (name == "pi") return make_real(kPi);
        auto& variables = document().lisp_variables;
        auto found = variables.find(name);
        return found == variables.end() ? LispValue{} : found->second;
    }

    LispValue apply(const Expr& expr);

    Session& session_;
};

// The builtins by name (lisp_builtins.cpp).
const std::map<std::string, Builtin>& builtins();
// The functions other parts of the host registered (register_lisp_builtin).
std::map<std::string, LispBuiltin>& added_builtins();
// A host LISP function of acedInvoke's registry called from LISP; nullopt when
// there is none of that name.
std::optional<LispValue> call_host_lisp_function(const std::string& name,
                                                 const std::vector<LispValue>& values);

// The text a host command takes for a LISP value; nullopt for nil.
std::optional<std::string> command_text(const LispValue& v);

}  // namespace host::lisp
