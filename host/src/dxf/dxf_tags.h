// Reading a DXF file's text: its lines as code and value pairs (tags), the
// tags gathered into objects (a group 0 and the groups up to the next one),
// and an object's tags read as the drawing's groups, numbers checked against
// the range of their code and texts taken out of the file's code page.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/drawing.h"
#include "db/names.h"
#include "db/text_encoding.h"

namespace host::dxf {

struct Tag {
    int code = 0;
    std::string_view value;
    size_t line = 0;  // of the value
};

// A value without the white space around it (a file's lines may end in "\r").
inline std::string_view trimmed(std::string_view text)
{
    return trimmed_view(text, kWhiteSpace);
}

inline std::string trimmed_upper(std::string_view text)
{
    return upper_text(trimmed(text));
}

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline std::string at_line(size_t line)
{
    return "line " + std::to_string(line) + ": ";
}

inline std::string hex_text(std::uint64_t value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", (unsigned long long)value);
    return buffer;
}

inline std::string quoted(std::string_view value)
{
    return "\"" + std::string(value.substr(0, 40)) + "\"";
}

// The file's lines as code and value pairs, one pair at a time. A code line
// that is no number, or a code without its value, ends the read.
class TagReader {
public:
    explicit TagReader(std::string_view text) : text_(text)
    {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    }

    // The next pair that is not a comment (999); false at the end of the text.
    bool next(Tag& tag)
    {
        for (;;) {
            std::string_view code_line;
            if (!line(code_line)) return false;
            std::string_view code_text = trimmed(code_line);
            if (code_text.empty() && at_end()) return false;
            int code = 0;
            auto [ptr, ec] = std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
            if (ec != std::errc() || ptr != code_text.data() + code_text.size() || code_text.empty())
                throw ReadError(at_line(line_) + "a group code was expected, not " + quoted(code_text));
            std::string_view value;
            if (!line(value)) throw ReadError(at_line(line_) + "the file ends after a group code");
            if (code == 999) continue;
            tag = {code, value, line_};
            return true;
        }
    }

    size_t lines_read() const { return line_; }

private:
    std::string_view text_;
    size_t at_ = 0;
    size_t line_ = 0;

    bool at_end() const { return at_ >= text_.size(); }

    bool line(std::string_view& out)
    {
        if (at_end()) return false;
        // Lines are short: a plain look for the line end beats a call per line.
        const char* begin = text_.data() + at_;
        const char* end = text_.data() + text_.size();
        const char* found = begin;
        while (found != end && *found != '\n') ++found;
        const size_t length = size_t(found - begin);
        at_ += length + (found != end ? 1 : 0);
        ++line_;
        out = std::string_view(begin, length);
        // Carriage returns ending a line belong to its line end, however many
        // there are: the writer gives a value's own ones as "^M".
        while (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        return true;
    }
};

// One object of the file: its type (group 0, upper case) and the groups up to
// the next group 0.
struct Object {
    std::string type;
    std::vector<Tag> tags;
    size_t line = 0;
};

// The objects of the file in order, with one of look-ahead. A pointer that
// next() or peek() gives stays valid until the next call of next() after it.
class ObjectReader {
public:
    explicit ObjectReader(std::string_view text) : tags_(text) {}

    const Object* next()
    {
        if (!peek()) return nullptr;
        peeked_ = false;
        current_ = 1 - current_;
        last_type_ = slots_[current_].type;
        last_line_ = slots_[current_].line;
        return &slots_[current_];
    }

    // Whether the text ended with its "0 EOF"; the lines read, and the type and
    // line of the last object taken, which tell where a text cut short ends.
    bool reached_eof() const { return eof_; }
    size_t lines_read() const { return tags_.lines_read(); }
    const std::string& last_type() const { return last_type_; }
    size_t last_line() const { return last_line_; }

    const Object* peek()
    {
        if (peeked_) return &slots_[1 - current_];
        if (ended_) return nullptr;
        Object& o = slots_[1 - current_];
        if (!have_pending_ && !tags_.next(pending_)) {
            ended_ = true;
            return nullptr;
        }
        have_pending_ = false;
        if (pending_.code != 0)
            throw ReadError(at_line(pending_.line) + "the file does not start with a section");
        // Every type is an ASCII name; bytes beyond it belong to the file's
        // code page, whose pairs may end in a letter that capitals would change.
        o.type =
            is_ascii(pending_.value) ? trimmed_upper(pending_.value) : std::string(trimmed(pending_.value));
        o.line = pending_.line;
        o.tags.clear();
        if (o.type == "EOF") {
            ended_ = eof_ = true;  // what follows the end is no part of the drawing
        } else {
            Tag tag;
            while (tags_.next(tag)) {
                if (tag.code == 0) {
                    pending_ = tag;
                    have_pending_ = true;
                    break;
                }
                o.tags.push_back(tag);
            }
        }
        peeked_ = true;
        return &o;
    }

private:
    TagReader tags_;
    Object slots_[2];
    int current_ = 0;
    bool peeked_ = false;
    bool ended_ = false;
    bool eof_ = false;
    std::string last_type_;
    size_t last_line_ = 0;
    Tag pending_;
    bool have_pending_ = false;
};

// A number that cannot go into the drawing, with why.
struct BadNumber : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline double parse_real(const Tag& tag)
{
    std::string_view text = trimmed(tag.value);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        throw BadNumber(at_line(tag.line) + quoted(tag.value) + " is out of the range of numbers");
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
        throw ReadError(at_line(tag.line) + quoted(tag.value) + " is no number");
    if (!std::isfinite(value))
        throw BadNumber(at_line(tag.line) + quoted(tag.value) + " is no finite number");
    return value;
}

// A whole number of the code's kind: 16-bit codes hold -32768 to 32767, 32-bit
// ones -2147483648 to 2147483647.
inline long parse_integer(const Tag& tag, ValueKind kind)
{
    std::string_view text = trimmed(tag.value);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        // Some programs write whole numbers as reals.
        double real = parse_real(tag);
        if (real != std::floor(real))
            throw ReadError(at_line(tag.line) + quoted(tag.value) + " is no whole number");
        if (std::fabs(real) > 9e18)
            throw BadNumber(at_line(tag.line) + quoted(tag.value) + " is out of the range of group " +
                            std::to_string(tag.code));
        value = (long long)real;
    }
    const long long low = kind == ValueKind::Int16 ? SHRT_MIN : INT32_MIN;
    const long long high = kind == ValueKind::Int16 ? SHRT_MAX : INT32_MAX;
    if (value < low || value > high)
        throw BadNumber(at_line(tag.line) + quoted(tag.value) + " is out of the range of group " +
                        std::to_string(tag.code) + " (" + std::to_string(low) + " to " +
                        std::to_string(high) + ")");
    return long(value);
}

// The blocks of model and paper space (older files spell them with "$").
inline bool is_layout_block(const std::string& upper_name)
{
    for (const char* prefix : {"*MODEL_SPACE", "*PAPER_SPACE", "$MODEL_SPACE", "$PAPER_SPACE"})
        if (upper_name.rfind(prefix, 0) == 0) return true;
    return false;
}

inline bool is_point_code(int code)
{
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
           (code >= 1010 && code <= 1013);
}

// The y and z of a point whose x has not come before them (10 to 17, 110 to 112, 210).
inline bool is_coordinate_code(int code)
{
    return (code >= 20 && code <= 37) || (code >= 120 && code <= 122) || (code >= 130 && code <= 132) ||
           code == 220 || code == 230;
}

// A 102 group ("{NAME" ... "}") holds another application's groups and ends at
// the next 102. One that a subclass marker or another group's "{" cuts short
// ends there; one that no 102 ends at all holds only the handles after it
// (codes 330 to 369), since what it named is otherwise unknown.
inline bool opens_application_group(const Tag& tag)
{
    return tag.code == 102 && !tag.value.empty() && trimmed(tag.value).substr(0, 1) == "{";
}
// Whether the group that opens at `open` has its ending 102 before it is cut short.
inline bool application_group_closes(const std::vector<Tag>& tags, size_t open, size_t end)
{
    for (size_t i = open + 1; i < end; ++i) {
        if (tags[i].code == 100 || opens_application_group(tags[i])) return false;
        if (tags[i].code == 102) return true;
    }
    return false;
}
inline bool is_handle_code(int code)
{
    return code >= 330 && code <= 369;
}

// The groups of one object, read in order. A point's y and z usually follow
// its x; files of some programs give them later (10, 11, 20, 21), so a
// coordinate that does not follow is looked for further on, up to the next x
// of the same code.
class GroupReader {
public:
    // Texts are in the code page (nullptr: UTF-8).
    GroupReader(const std::vector<Tag>& tags, size_t begin, size_t end, const CodePage* page)
        : tags_(tags), page_(page), at_(begin), end_(end)
    {
    }

    bool done()
    {
        while (at_ < end_ && taken(at_)) ++at_;
        return at_ >= end_;
    }
    const Tag& peek() const { return tags_[at_]; }
    // Whether the point read last was given with its z.
    bool z_given() const { return z_given_; }
    void skip() { ++at_; }
    size_t place() const { return at_; }
    // Whether the 102 group opening here has its end (see application_group_closes).
    bool group_closes() const { return application_group_closes(tags_, at_, end_); }

    Group read()
    {
        const Tag& tag = tags_[at_++];
        int code = tag.code;
        if (is_point_code(code)) {
            Point3 p;
            p.x = parse_real(tag);
            p.y = coordinate(code, code + 10);
            z_given_ = true;
            p.z = coordinate(code, code + 20, &z_given_);
            return Group::of_point(code, p);
        }
        ValueKind kind = value_kind(code);
        switch (kind) {
            case ValueKind::Real:
                return Group::of_real(code, parse_real(tag));
            case ValueKind::Int16:
            case ValueKind::Int32:
                return Group::of_int(code, parse_integer(tag, kind));
            case ValueKind::Point:
                return Group::of_point(code, {parse_real(tag), 0, 0});
            case ValueKind::Name:
            case ValueKind::Text:
                break;
        }
        return Group::of_text(code, decoded_text(tag.value));
    }

private:
    const std::vector<Tag>& tags_;
    const CodePage* page_;
    size_t at_, end_;

    std::string decoded_text(std::string_view value) const
    {
        for (char c : value)
            if ((unsigned char)c >= 0x80 || c == '^' || c == '\\') return text_from_file(value, page_, true);
        return std::string(value);
    }
    std::vector<bool> taken_;  // coordinates taken out of order; empty while none are

    bool taken(size_t i) const { return !taken_.empty() && taken_[i]; }

    bool z_given_ = true;

    // The value of the coordinate `code` of the point whose x has code `x_code`;
    // 0 when none, and given (when asked) false then.
    double coordinate(int x_code, int code, bool* given = nullptr)
    {
        if (at_ < end_ && tags_[at_].code == code && !taken(at_)) return parse_real(tags_[at_++]);
        for (size_t i = at_; i < end_; ++i) {
            if (tags_[i].code == x_code) break;
            if (tags_[i].code != code || taken(i)) continue;
            if (taken_.empty()) taken_.assign(tags_.size(), false);
            taken_[i] = true;
            return parse_real(tags_[i]);
        }
        if (given) *given = false;
        return 0;
    }
};

}  // namespace host::dxf
