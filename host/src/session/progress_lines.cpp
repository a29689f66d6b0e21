// Progress lines on the command line: the shaper that sorts each print call's
// text into messages, progress lines and passing marks, and the three places
// the lines go (the transcript, a terminal, a log).
#include "session/progress_lines.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

namespace host {

namespace {

using Kind = LineSink::Kind;

// The columns a text takes on a terminal: one for each character (a UTF-8
// sequence counts once).
std::size_t shown_width(const std::string& text)
{
    std::size_t width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width;
    return width;
}

bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The text without its numbers, so that two states of one progress line
// compare equal.
std::string words_of(const std::string& line)
{
    std::string words;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool in_number =
            is_digit(line[i]) || (line[i] == '.' && i + 1 < line.size() && is_digit(line[i + 1]));
        if (!in_number) words += line[i];
    }
    return words;
}

// The whole number of digits at `at`, moving past it; nullopt when none starts there.
std::optional<long long> number_at(const std::string& text, std::size_t& at)
{
    if (at >= text.size() || !is_digit(text[at])) return std::nullopt;
    long long value = 0;
    while (at < text.size() && is_digit(text[at])) {
        if (value < 1000000000000000LL) value = value * 10 + (text[at] - '0');
        ++at;
    }
    return value;
}

void skip_blanks(const std::string& text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ') ++at;
}

}  // namespace

std::optional<long long> progress_percent_of(const std::string& line)
{
    // "12 of 800": the first such pair counts.
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (!is_digit(line[at]) || (at > 0 && is_digit(line[at - 1]))) continue;
        std::size_t next = at;
        const std::optional<long long> done = number_at(line, next);
        skip_blanks(line, next);
        if (line.compare(next, 2, "of") != 0) continue;
        next += 2;
        skip_blanks(line, next);
        const std::optional<long long> total = number_at(line, next);
        if (done && total && *total > 0) return *done * 100 / *total;
    }
    // "45%".
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (!is_digit(line[at]) || (at > 0 && is_digit(line[at - 1]))) continue;
        std::size_t next = at;
        const std::optional<long long> percent = number_at(line, next);
        if (next < line.size() && line[next] == '%') return percent;
    }
    return std::nullopt;
}

// ---- The shaper ----

void LineShaper::write(std::string_view text)
{
    // The call's last line is a passing mark when it is a text followed by "\r".
    const std::size_t last_end = text.find_last_of('\n');
    const std::size_t tail = last_end == std::string_view::npos ? 0 : last_end + 1;
    const std::string_view last = text.substr(tail);
    const bool passing =
        !last.empty() && last.back() == '\r' && last.find_first_not_of('\r') != std::string_view::npos;

    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\r') {
            // A message line stays: the progress line goes below it.
            if (kind_ == Kind::Message && !line_.empty()) end_line();
            return_pending_ = true;
            ++at;
            continue;
        }
        if (c == '\n') {
            if (return_pending_ && kind_ == Kind::Passing) {
                // What follows a passing mark takes its line.
                sink_.clear_line(line_);
                line_.clear();
                kind_ = Kind::Message;
                return_pending_ = false;
            } else {
                end_line();
            }
            ++at;
            continue;
        }
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const bool mark = passing && at >= tail;
        Kind kind = mark              ? Kind::Passing
                    : return_pending_ ? Kind::Progress
                    : line_.empty()   ? Kind::Message
                                      : kind_;
        if (return_pending_) {
            if (!line_.empty()) sink_.clear_line(line_);
            line_.clear();
            return_pending_ = false;
        } else if (mark && kind_ == Kind::Message && !line_.empty()) {
            end_line();  // a mark stands on a line of its own
        }
        add(text.substr(at, end - at), kind);
        at = end;
    }
}

void LineShaper::line_ended_elsewhere()
{
    line_.clear();
    kind_ = Kind::Message;
    return_pending_ = false;
}

void LineShaper::add(std::string_view text, Kind kind)
{
    sink_.add(text, kind);
    line_ += text;
    kind_ = kind;
}

void LineShaper::end_line()
{
    sink_.end_line();
    line_.clear();
    kind_ = Kind::Message;
    return_pending_ = false;
}

// ---- A terminal ----

int TerminalLines::columns()
{
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void TerminalLines::add(std::string_view text, Kind)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void TerminalLines::end_line()
{
    std::fputc('\n', stdout);
}

void TerminalLines::clear_line(const std::string& shown)
{
    // Up to the first row of the line (a line as wide as the terminal leaves
    // the cursor on its last column, not below), then clear from there down.
    const std::size_t width = shown_width(shown);
    const int cols = columns();
    const std::size_t rows_up = cols > 0 && width > 0 ? (width - 1) / static_cast<std::size_t>(cols) : 0;
    if (rows_up > 0) std::fprintf(stdout, "\033[%zuA", rows_up);
    std::fputs("\r\033[J", stdout);
}

// ---- A log ----

void LogLines::write(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void LogLines::add(std::string_view text, Kind kind)
{
    if (!holding_ && kind == Kind::Message) {
        write(text);
        return;
    }
    held_ += text;
    holding_ = true;
    held_passing_ = kind == Kind::Passing;
}

bool LogLines::worth_logging(const std::string& line)
{
    const Clock::time_point now = Clock::now();
    const std::string label = words_of(line);
    const std::optional<long long> percent = progress_percent_of(line);
    bool worth = true;
    if (last_time_ && label == last_label_)
        worth = percent ? percent != last_percent_ : now - *last_time_ >= std::chrono::seconds(1);
    if (worth) {
        last_label_ = label;
        last_percent_ = percent;
        last_time_ = now;
    }
    return worth;
}

void LogLines::clear_line(const std::string&)
{
    if (holding_ && !held_passing_ && worth_logging(held_)) {
        write(held_);
        write("\n");
    }
    held_.clear();
    holding_ = held_passing_ = false;
}

void LogLines::end_line()
{
    // The last state of a progress line is always written.
    if (holding_ && !held_passing_) write(held_);
    held_.clear();
    holding_ = held_passing_ = false;
    last_time_.reset();
    last_percent_.reset();
    last_label_.clear();
    write("\n");
}

void LogLines::flush()
{
    if (holding_ && !held_passing_) write(held_);
    held_.clear();
    holding_ = held_passing_ = false;
}

}  // namespace host
