// The reader: what a user types (strings with escapes, integers, reals,
// symbols, quoted and nested lists, comments) read into expressions.
#pragma once

#include <string>
#include <vector>

#include "session/session.h"

namespace host::lisp {

// An expression as read: a value, a symbol or a list of expressions.
struct Expr {
    enum Kind { Atom, Sym, List } kind = Atom;
    LispValue value;          // Atom
    std::string name;         // Sym, lower case
    std::vector<Expr> items;  // List
    bool dotted = false;      // List: "(a . b)", the last item is the cdr
};

enum class ReadStatus { Complete, Incomplete, ExtraParen, Malformed, TooDeep };

// Reads every expression of the text into out; on a fault, error says what
// (for Malformed and TooDeep).
ReadStatus read_expressions(const std::string& text, std::vector<Expr>& out, std::string& error);

// The message of a read that did not complete.
std::string read_error_text(ReadStatus status, const std::string& error);

// "expressions nested deeper than ... levels".
std::string too_deep_text();

// The data an expression is, as quote gives it (nothing evaluated).
LispValue quoted_value(const Expr& expr);

// Follows the parentheses of text given line by line as the reader would see
// them (strings, escapes and comments included), so that an expression over
// many lines is read once it is complete, and one nested too deep is known
// without reading it.
struct ParenScanner {
    int depth = 0;
    int deepest = 0;
    bool in_string = false, escaped = false, in_block_comment = false;

    bool balanced() const { return depth <= 0 && !in_string && !in_block_comment; }

    void feed(const std::string& text);
};

}  // namespace host::lisp
