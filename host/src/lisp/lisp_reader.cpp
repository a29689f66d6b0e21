/*
 * Turns LISP source text into Expr trees and tells the caller whether the text is complete,
 * unbalanced or malformed. A Reader walks the text once, keeping a position and a nesting depth.
 * read looks at the next character and hands off to list, quote, string or atom reading, while
 * read_all collects top-level expressions until the text ends. Quoted forms become (quote x)
 * lists, and quoted_value turns an Expr back into plain data without evaluating it. ParenScanner
 * is a lighter counter that is fed one line at a time, so a caller can learn when a multi-line
 * expression has closed before the full reader runs.
 */
#include "lisp/lisp_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "db/names.h"
#include "lisp/lisp.h"
#include "lisp/lisp_values.h"
#include "session/input.h"

namespace host::lisp {

namespace {

// Holds a reference to the text, so the string must outlive the Reader; read_expressions builds a
// fresh one for each call.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    ReadStatus read_all(std::vector<Expr>& out, std::string& error)
    {
        for (;;) {
            skip_blanks();
            if (at_end()) return ReadStatus::Complete;
            // A stray ")" at top level stops reading with ExtraParen, and the expressions read
            // before it stay in out.
            if (text_[pos_] == ')') return ReadStatus::ExtraParen;
            Expr expr;
            ReadStatus status = read(expr, error);
            if (status != ReadStatus::Complete) return status;
            out.push_back(std::move(expr));
        }
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }

    void skip_blanks()
    {
        while (!at_end()) {
            char c = text_[pos_];
            // An unclosed block comment runs to the end of the text, and a line comment on the
            // last line ends with it; neither counts as incomplete.
            if (c == ';') {
                // ";| ... |;" is a block comment, ";" to the line end a line comment.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '|') {
                    size_t end = text_.find("|;", pos_ + 2);
                    pos_ = end == std::string::npos ? text_.size() : end + 2;
                } else {
                    size_t end = text_.find('\n', pos_);
                    pos_ = end == std::string::npos ? text_.size() : end + 1;
                }
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else {
                return;
            }
        }
    }

    ReadStatus read(Expr& out, std::string& error)
    {
        skip_blanks();
        // Running out of text where an expression should start means more input is to come, not
        // that the text is malformed.
        if (at_end()) return ReadStatus::Incomplete;
        char c = text_[pos_];
        if (c == ')') return ReadStatus::ExtraParen;
        if (c != '(' && c != '\'') {
            if (c == '"') return read_string(out);
            return read_atom(out, error);
        }
        // Lists and quotes nest; past the limit the text is refused before the
        // reader's own depth can exhaust the stack.
        if (depth_ >= kLispNestingLimit) {
            error = too_deep_text();
            return ReadStatus::TooDeep;
        }
        // A quote counts one level just as "(" does, so ''x is two levels deep.
        ++depth_;
        ReadStatus status = c == '(' ? read_list(out, error) : read_quoted(out, error);
        --depth_;
        return status;
    }

    ReadStatus read_list(Expr& out, std::string& error)
    {
        ++pos_;
        out.kind = Expr::List;
        for (;;) {
            skip_blanks();
            if (at_end()) return ReadStatus::Incomplete;
            if (text_[pos_] == ')') {
                ++pos_;
                return ReadStatus::Complete;
            }
            // "(a . b)": one item after the dot, then the list ends.
            if (is_dot(pos_)) {
                ++pos_;
                skip_blanks();
                if (at_end()) return ReadStatus::Incomplete;
                // A dot first in a list, as in "( . a)", or followed directly by ")" is malformed.
                if (out.items.empty() || text_[pos_] == ')') return misplaced_dot(error);
                Expr tail;
                ReadStatus status = read(tail, error);
                if (status != ReadStatus::Complete) return status;
                skip_blanks();
                if (at_end()) return ReadStatus::Incomplete;
                // Anything after the tail but ")", as in "(a . b c)", is malformed.
                if (text_[pos_] != ')') return misplaced_dot(error);
                ++pos_;
                // The tail is stored as the last item and dotted marks it; quoted_value later
                // splits it off.
                out.items.push_back(std::move(tail));
                out.dotted = true;
                return ReadStatus::Complete;
            }
            Expr item;
            ReadStatus status = read(item, error);
            if (status != ReadStatus::Complete) return status;
            out.items.push_back(std::move(item));
        }
    }

    ReadStatus read_quoted(Expr& out, std::string& error)
    {
        // 'x is read as the list (quote x), which the evaluator's quote form handles. A failure
        // reading x is returned before out is touched.
        ++pos_;
        Expr quoted;
        ReadStatus status = read(quoted, error);
        if (status != ReadStatus::Complete) return status;
        out.kind = Expr::List;
        Expr quote;
        quote.kind = Expr::Sym;
        quote.name = "quote";
        out.items.push_back(std::move(quote));
        out.items.push_back(std::move(quoted));
        return ReadStatus::Complete;
    }

    // A character that ends a symbol or number.
    static bool is_delimiter(char c)
    {
        // A quote also ends a token, so "a'b" reads as the symbol a followed by 'b.
        return std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '"' || c == ';' ||
               c == '\'';
    }

    // A "." standing alone ("(a . b)", "(a .(b))"): the dot of a pair, no symbol.
    bool is_dot(size_t at) const
    {
        // A dot followed by a digit or letter belongs to a token, so ".5" and "a.b" are not pairs.
        return text_[at] == '.' && (at + 1 >= text_.size() || is_delimiter(text_[at + 1]));
    }

    static ReadStatus misplaced_dot(std::string& error)
    {
        error = "misplaced dot on input";
        return ReadStatus::Malformed;
    }

    ReadStatus read_string(Expr& out)
    {
        ++pos_;
        std::string text;
        // Reaching the end inside a string, or right after a backslash, means the closing quote is
        // still to come, so the result is Incomplete.
        while (!at_end()) {
            char c = text_[pos_++];
            if (c == '"') {
                out.kind = Expr::Atom;
                out.value.kind = LispValue::Str;
                out.value.text = std::move(text);
                return ReadStatus::Complete;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at_end()) return ReadStatus::Incomplete;
            char e = text_[pos_++];
            switch (e) {
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'e':
                    text += '\x1b';
                    break;
                default:
                    if (e >= '0' && e <= '7') {
                        // Up to three octal digits.
                        int code = e - '0';
                        // At most three digits are taken: "\1012" gives the character with code
                        // 0101 (65) followed by "2".
                        for (int i = 0; i < 2 && !at_end() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++i)
                            code = code * 8 + (text_[pos_++] - '0');
                        text += static_cast<char>(code);
                    } else {
                        text += e;  // \\ and \" and anything else stand for themselves
                    }
            }
        }
        return ReadStatus::Incomplete;
    }

    // A number is tried first and anything else becomes a symbol. Symbols are lowercased, so FOO
    // and foo name the same variable.
    ReadStatus read_atom(Expr& out, std::string& error)
    {
        if (is_dot(pos_)) return misplaced_dot(error);
        size_t begin = pos_;
        while (!at_end() && !is_delimiter(text_[pos_])) ++pos_;
        std::string token = text_.substr(begin, pos_ - begin);
        if (token.empty()) {
            error = "malformed input";
            return ReadStatus::Malformed;
        }
        out.kind = Expr::Atom;
        if (read_number(token, out.value)) return ReadStatus::Complete;
        out.kind = Expr::Sym;
        out.name = lower_text(token);
        return ReadStatus::Complete;
    }

    // An all-digit token with an optional sign becomes an integer when it fits in 32 bits:
    // "2147483647" is an integer and "2147483648" a real. Any other token needs at least one digit
    // and must parse through parse_real_text, so "+" and "abc" stay symbols.
    static bool read_number(const std::string& token, LispValue& value)
    {
        const char* first = token.data();
        const char* last = first + token.size();
        const char* digits = (*first == '+' || *first == '-') ? first + 1 : first;
        if (digits == last) return false;
        bool integer = std::all_of(digits, last, [](char c) { return c >= '0' && c <= '9'; });
        if (integer) {
            long long n = 0;
            // std::from_chars does not accept a leading '+', so it is stepped over; a '-' it reads
            // itself.
            auto [end, error] = std::from_chars(*first == '+' ? first + 1 : first, last, n);
            // Integers beyond 32 bits become reals, as LISP reads them.
            if (error == std::errc() && end == last && n >= INT32_MIN && n <= INT32_MAX) {
                value.kind = LispValue::Int;
                value.integer = static_cast<long>(n);
                return true;
            }
        }
        if (!std::any_of(digits, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
        std::optional<double> real = parse_real_text(token);
        if (!real) return false;
        value.kind = LispValue::Real;
        value.real = *real;
        return true;
    }

    const std::string& text_;
    size_t pos_ = 0;
    int depth_ = 0;  // lists and quotes open around the reader's position
};

}  // namespace

ReadStatus read_expressions(const std::string& text, std::vector<Expr>& out, std::string& error)
{
    return Reader(text).read_all(out, error);
}

std::string read_error_text(ReadStatus status, const std::string& error)
{
    // Incomplete and ExtraParen have fixed messages, Malformed and TooDeep use the reader's own
    // text, and Complete has none.
    switch (status) {
        case ReadStatus::Incomplete:
            return "malformed list on input (a \")\" or a closing quote is missing)";
        case ReadStatus::ExtraParen:
            return "extra right paren on input";
        case ReadStatus::Malformed:
        case ReadStatus::TooDeep:
            return error.empty() ? "malformed input" : error;
        case ReadStatus::Complete:
            break;
    }
    return "";
}

std::string too_deep_text()
{
    return "expressions nested deeper than " + std::to_string(kLispNestingLimit) + " levels";
}

// The symbols nil and t become nil and T even when quoted, as the evaluator treats them; other
// symbols become Symbol values. A dotted list's last item is taken off as the tail, so "(a . b)"
// gives items (a) with tail b.
LispValue quoted_value(const Expr& expr)
{
    switch (expr.kind) {
        case Expr::Atom:
            return expr.value;
        case Expr::Sym: {
            if (expr.name == "nil") return LispValue{};
            if (expr.name == "t") return make_bool(true);
            LispValue v;
            v.kind = LispValue::Symbol;
            v.text = expr.name;
            return v;
        }
        case Expr::List: {
            std::vector<LispValue> items;
            for (const Expr& item : expr.items) items.push_back(quoted_value(item));
            if (!expr.dotted) return lisp_list_with_tail(std::move(items), LispValue{});
            LispValue tail = std::move(items.back());
            items.pop_back();
            return lisp_list_with_tail(std::move(items), std::move(tail));
        }
    }
    return LispValue{};
}

// Depth, string, escape and block-comment state carry over between feeds, so a string or a block
// comment may span lines. A ";" comment with no newline after it ends this feed. Only "(" raises
// depth, and quotes are not counted, unlike the reader's limit; an extra ")" can take depth below
// zero. deepest keeps the highest depth seen, which run_lisp_lines compares with the limit.
void ParenScanner::feed(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_block_comment) {
            if (c == '|' && i + 1 < text.size() && text[i + 1] == ';') {
                in_block_comment = false;
                ++i;
            }
        } else if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ';') {
            if (i + 1 < text.size() && text[i + 1] == '|') {
                in_block_comment = true;
                ++i;
            } else {
                size_t end = text.find('\n', i);
                if (end == std::string::npos) return;
                i = end;
            }
        } else if (c == '(') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ')') {
            --depth;
        }
    }
}

}  // namespace host::lisp

namespace host {

// Reads exactly as for evaluation, but each expression goes through quoted_value instead of being
// evaluated, so "(+ 1 2)" yields the three-item list (+ 1 2). On a read error, error is replaced
// by the full message.
std::optional<std::vector<LispValue>> read_lisp_data(const std::string& text, std::string& error)
{
    std::vector<lisp::Expr> exprs;
    lisp::ReadStatus status = lisp::read_expressions(text, exprs, error);
    if (status != lisp::ReadStatus::Complete) {
        error = lisp::read_error_text(status, error);
        return std::nullopt;
    }
    std::vector<LispValue> values;
    for (const lisp::Expr& expr : exprs) values.push_back(lisp::quoted_value(expr));
    return values;
}

}  // namespace host
