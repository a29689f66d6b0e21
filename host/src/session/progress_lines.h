// How the command line's output is cut into lines when commands print
// progress lines that rewrite themselves with a carriage return, for the three
// places it goes: the transcript kept in memory, a terminal, and a log (a file
// or a pipe).
//
// The rules, per print call:
//   - A call that begins with "\r" writes a progress line ("\rProcessing 5 of
//     9 objects"). It replaces the progress line before it; a message line
//     ("Found 1 LWPOLYLINE(s).") is never replaced: the progress line goes
//     below it.
//   - A call whose last line is a text followed by "\r" writes a passing mark
//     (a ticker's "\" and "/"): it stands on a line of its own, and whatever
//     comes next takes its place, a message that begins with a line end too.
//   - Everything else is a message, written as it comes.
// A progress line that ends with a line end stays, showing where it got to.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Where shaped lines go.
class LineSink {
public:
    enum class Kind {
        Message,   // printed text
        Progress,  // a line that a later "\r" line replaces
        Passing,   // a mark that the next output takes the place of
    };
    virtual ~LineSink() = default;
    // Text added to the current line, which is of the kind given.
    virtual void add(std::string_view text, Kind kind) = 0;
    // The current line ends.
    virtual void end_line() = 0;
    // The current line (its text given, as shown) is taken away; the next text
    // starts where it started.
    virtual void clear_line(const std::string& shown) = 0;
};

class LineShaper {
public:
    explicit LineShaper(LineSink& sink) : sink_(sink) {}
    // One print call.
    void write(std::string_view text);
    // The output went to a new line by itself (the Enter a person typed).
    void line_ended_elsewhere();
    const std::string& line() const { return line_; }

private:
    void add(std::string_view text, LineSink::Kind kind);
    void end_line();
    LineSink& sink_;
    std::string line_;  // the current line as shown
    LineSink::Kind kind_ = LineSink::Kind::Message;
    bool return_pending_ = false;  // a "\r" came: the next text replaces the line
};

// The transcript's text: progress lines rewritten in place.
class TextLines : public LineSink {
public:
    void add(std::string_view text, Kind) override { text_ += text; }
    void end_line() override
    {
        text_ += '\n';
        line_start_ = text_.size();
    }
    void clear_line(const std::string&) override { text_.resize(line_start_); }
    const std::string& text() const { return text_; }
    std::size_t line_start() const { return line_start_; }
    void clear()
    {
        text_.clear();
        line_start_ = 0;
    }

private:
    std::string text_;
    std::size_t line_start_ = 0;
};

// A terminal: a progress line is rewritten in place, clearing the rows it took
// (a long line wraps over several) and nothing above them.
class TerminalLines : public LineSink {
public:
    void add(std::string_view text, Kind) override;
    void end_line() override;
    void clear_line(const std::string& shown) override;

private:
    static int columns();
};

// A log: each line ends in a line end. Of the progress lines that replace one
// another, the log gets the first, then one for each further whole per cent
// of the count they show ("12 of 800") or, for lines without a count, at most
// one a second, and always the last; passing marks are left out.
class LogLines : public LineSink {
public:
    using Clock = std::chrono::steady_clock;
    void add(std::string_view text, Kind kind) override;
    void end_line() override;
    void clear_line(const std::string& shown) override;
    // Writes a progress line still held (the output ends).
    void flush();

private:
    void write(std::string_view text);
    bool worth_logging(const std::string& line);
    std::string held_;  // the progress line as it stands, not yet written
    bool holding_ = false;
    bool held_passing_ = false;
    // The last progress line written: its words without numbers, its per cent
    // and when it was written.
    std::string last_label_;
    std::optional<long long> last_percent_;
    std::optional<Clock::time_point> last_time_;
};

// The per cent a progress line shows: "12 of 800" gives 1, "45%" gives 45;
// nullopt for a line without either.
std::optional<long long> progress_percent_of(const std::string& line);

}  // namespace host
