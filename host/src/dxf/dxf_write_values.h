// Writing a DXF file's text: where it goes (a string, or a file written as the
// text grows), reals in their shortest form that reads back to the same
// number, angles in degrees, and texts with the control characters a value
// line cannot hold as "^" pairs.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "db/names.h"
#include "db/text_encoding.h"
#include "dxf/dxf_layout.h"

namespace host::dxf {

// Reals with the fewest digits that read back to the same double, into the
// buffer; returns the end of the text.
inline char* real_chars(char* buffer, char* end, double value)
{
    char* last = std::to_chars(buffer, end - 2, value).ptr;
    if (std::find_if(buffer, last, [](char c) { return c == '.' || c == 'e' || c == 'E' || c == 'n'; }) ==
        last) {
        *last++ = '.';
        *last++ = '0';
    }
    return last;
}

// An angle the drawing keeps in radians, in degrees for the file, so that it
// reads back to the same radians: of the doubles next to the converted value
// that the reader turns into those radians, the one of the shortest text. An
// angle no command changed so comes back as the file gave it (189.9999999999998
// stays so, 45 stays 45.0), whatever the rounding of the two conversions.
inline char* degrees_chars(char* buffer, char* end, double radians)
{
    const double degrees = dxf::radians_to_degrees(radians);
    char* best = real_chars(buffer, end, degrees);
    bool exact = dxf::degrees_to_radians(degrees) == radians;
    // A text of a few digits is what a person or a program gave.
    if (exact && best - buffer <= 10) return best;
    char candidate[64];
    double below = degrees, above = degrees;
    for (int step = 0; step < 4; ++step) {
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        for (double tried : {below, above}) {
            if (dxf::degrees_to_radians(tried) != radians) continue;
            char* tried_end = real_chars(candidate, candidate + sizeof candidate, tried);
            if (exact && tried_end - candidate >= best - buffer) continue;
            best = std::copy(candidate, tried_end, buffer);
            exact = true;
        }
    }
    return best;
}

// Where the text of a file goes: a string, or a file written as the text grows,
// so that writing a large drawing holds only a part of its text at a time.
// The text is gathered in a buffer of its own first, where numbers are
// written in place.
class Sink {
public:
    explicit Sink(std::string& text) : text_(&text) {}
    explicit Sink(int fd) : fd_(fd) {}

    Sink& operator+=(std::string_view part)
    {
        if (part.size() > kBuffer - used_) {
            flush();
            if (part.size() > kBuffer) {
                emit(part.data(), part.size());
                return *this;
            }
        }
        std::memcpy(buffer_.get() + used_, part.data(), part.size());
        used_ += part.size();
        return *this;
    }
    Sink& operator+=(char c)
    {
        if (used_ == kBuffer) flush();
        buffer_[used_++] = c;
        return *this;
    }
    // Room for n characters at the end, to be taken with commit.
    char* room(size_t n)
    {
        if (n > kBuffer - used_) flush();
        return buffer_.get() + used_;
    }
    void commit(char* end) { used_ = size_t(end - buffer_.get()); }
    // How many characters have been written.
    size_t position() const { return flushed_ + used_; }
    // Writes part over what was written at the place.
    void patch(size_t at, std::string_view part)
    {
        if (at >= flushed_) {
            std::memcpy(buffer_.get() + (at - flushed_), part.data(), part.size());
        } else if (text_) {
            text_->replace(at, part.size(), part);
        } else if (ok_ && ::pwrite(fd_, part.data(), part.size(), off_t(at)) != ssize_t(part.size())) {
            fail();
        }
    }
    // Writes what is held back; false with the reason when the file could not be written.
    bool finish(std::string& why)
    {
        flush();
        if (!ok_) why = std::strerror(error_);
        return ok_;
    }

private:
    static constexpr size_t kBuffer = size_t(1) << 20;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBuffer);
    size_t used_ = 0;
    std::string* text_ = nullptr;
    int fd_ = -1;
    size_t flushed_ = 0;
    bool ok_ = true;
    int error_ = 0;

    void fail()
    {
        ok_ = false;
        error_ = errno;
    }
    void flush()
    {
        emit(buffer_.get(), used_);
        used_ = 0;
    }
    void emit(const char* data, size_t n)
    {
        flushed_ += n;
        if (text_) {
            text_->append(data, n);
            return;
        }
        size_t done = 0;
        while (ok_ && done < n) {
            const ssize_t written = ::write(fd_, data + done, n - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) fail();
            if (written > 0) done += size_t(written);
        }
    }
};

// A value line cannot hold a line end: control characters are written as "^"
// and the character 64 places on ("^J" for a line feed), and a "^" that would
// read as such a pair as "^ ". Every value goes through here, names too.
// (Into the file, or into a text that is then put into the file's code page.)
template <class Out>
inline void append_caret_encoded(Out& out, std::string_view text)
{
    size_t plain = 0;
    while (plain < text.size() && (unsigned char)text[plain] >= 0x20 && text[plain] != '^') ++plain;
    if (plain == text.size()) {
        out += text;
        return;
    }
    out += std::string_view(text).substr(0, plain);
    for (size_t i = plain; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c < 0x20) {
            out += '^';
            out += char(c + 64);
        } else if (c == '^' && i + 1 < text.size() &&
                   (text[i + 1] == ' ' || (text[i + 1] >= '@' && text[i + 1] <= '_'))) {
            out += "^ ";
        } else {
            out += char(c);
        }
    }
}

// A text's value line as the writer writes it in the code page (nullptr:
// UTF-8): control characters as "^" pairs, characters the code page lacks as
// "\U+XXXX".
inline std::string text_as_written(const std::string& value, const CodePage* page)
{
    std::string carets;
    append_caret_encoded(carets, value);
    return is_ascii(carets) ? carets : text_for_file(carets, page);
}

}  // namespace host::dxf
