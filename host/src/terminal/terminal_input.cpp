// Answers typed at a terminal. When both standard input and output are a
// terminal, lines are read with line editing and a history (the arrow keys
// bring back earlier lines, kept in the home folder between sessions);
// otherwise standard input is read line by line as it comes.
//
// At a terminal Ctrl-C and Esc cancel what is asked, as a line "^C" of a
// script does: the answer given is "^C", and the program goes on. Ctrl-C while
// the host is busy cancels the next question. The end of the input (Ctrl-D on
// an empty line) ends the session.
#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win_platform.h"
#include "session/session.h"
#include "terminal/history_file.h"

#ifdef HOST_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace host {

namespace {

// The answer that cancels, as a script writes it.
constexpr const char* kCancel = "^C";

volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int)
{
    g_interrupted = 1;
}

// Ctrl-C no longer ends the program: it marks a cancel, and a read waiting for
// a line returns at once (the handler is installed without restarting it).
void catch_interrupts()
{
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool take_interrupt()
{
    if (!g_interrupted) return false;
    g_interrupted = 0;
    return true;
}

std::optional<std::string> without_line_end(std::string line)
{
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// A line that holds nothing but Esc (where lines are read whole, Esc is seen
// only with the Enter after it).
bool only_escape(const std::string& line)
{
    return !line.empty() && line.find_first_not_of('\033') == std::string::npos;
}

class StreamInput : public Input {
public:
    StreamInput()
    {
        if (interactive_) catch_interrupts();
    }
    std::optional<std::string> next_line() override
    {
        if (ended_) return std::nullopt;
        if (take_interrupt()) return kCancel;
        char* buffer = nullptr;
        size_t size = 0;
        std::optional<std::string> line;
        for (;;) {
            errno = 0;
            const ssize_t length = ::getline(&buffer, &size, stdin);
            if (length >= 0) {
                line = without_line_end(std::string(buffer, static_cast<size_t>(length)));
                if (only_escape(*line)) line = kCancel;
                break;
            }
            const int error = errno;
            clearerr(stdin);
            if (take_interrupt()) {
                line = kCancel;
                break;
            }
            if (error == EINTR) continue;
            ended_ = true;
            break;
        }
        std::free(buffer);
        return line;
    }
    bool interactive() const override { return interactive_; }

private:
    bool interactive_ = isatty(STDIN_FILENO) != 0;
    bool ended_ = false;  // the end of the input stays the end
};

#ifdef HOST_HAVE_LIBEDIT

// The lines kept from one session to the next.
constexpr int kHistoryLines = 1000;

// How long the next key of an escape sequence (an arrow key's "\033[A") may
// take to follow its Esc: an Esc alone is the user's Esc.
constexpr int kEscapeSequenceWaitMs = 150;

// Keys handed to the line editor before anything is read, and whether the
// line they end is a cancel.
std::string g_queued_keys;
bool g_line_cancelled = false;

// A cancel ends the line being edited: the editor gets Ctrl-E (to the end of
// the line), "^C" and Enter, so that the screen shows "^C" behind what was
// typed, as a shell does; the line itself is dropped.
int cancel_key()
{
    g_line_cancelled = true;
    g_queued_keys = std::string(kCancel) + "\n";
    return 'E' - '@';
}

bool more_input_within(int fd, int milliseconds)
{
    struct pollfd wanted {
        fd, POLLIN, 0
    };
    for (;;) {
        const int ready = poll(&wanted, 1, milliseconds);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
        if (g_interrupted) return false;
    }
}

// The line editor's keys: Ctrl-C (a signal) and an Esc alone are a cancel.
int read_key(FILE* stream)
{
    if (!g_queued_keys.empty()) {
        const unsigned char key = static_cast<unsigned char>(g_queued_keys.front());
        g_queued_keys.erase(0, 1);
        return key;
    }
    const int fd = fileno(stream);
    for (;;) {
        if (take_interrupt()) return cancel_key();
        unsigned char key = 0;
        const ssize_t got = read(fd, &key, 1);
        if (got == 1) {
            if (key == '\033' && !more_input_within(fd, kEscapeSequenceWaitMs)) {
                if (g_interrupted) continue;
                return cancel_key();
            }
            return key;
        }
        if (got < 0 && errno == EINTR) continue;
        return EOF;
    }
}

class EditedInput : public Input {
public:
    EditedInput() : history_file_(platform::home_folder() + "/history.txt")
    {
        // The editor leaves Ctrl-C to the host, and reads keys through it.
        rl_catch_signals = 0;
        rl_getc_function = read_key;
        catch_interrupts();
        using_history();
        stifle_history(kHistoryLines);
        for (const std::string& line : history_read(history_file_)) add_history(line.c_str());
    }
    ~EditedInput() override
    {
        // This session's lines go after what the file holds now: another
        // terminal session's lines are kept too.
        if (std::string why; !history_add(history_file_, added_, kHistoryLines, why))
            std::fprintf(stderr, "cadhost: the lines of this session were not added to the history: %s\n",
                         why.c_str());
    }

    std::optional<std::string> next_line() override
    {
        if (ended_) return std::nullopt;
        // The prompt is on the screen already; the editor writes it again as its
        // own, so that moving through the line and the history never erases it.
        std::string prompt;
        if (Session* session = Session::current_or_null()) prompt = session->transcript().prompt_shown();
        if (!prompt.empty()) std::fputs("\r\033[K", stdout);
        std::fflush(stdout);
        g_line_cancelled = false;
        g_queued_keys.clear();
        char* typed = readline(prompt.c_str());
        const bool cancelled = g_line_cancelled;
        g_line_cancelled = false;
        g_queued_keys.clear();
        if (!typed) {
            if (cancelled) return kCancel;
            ended_ = true;
            return std::nullopt;
        }
        std::string line = typed;
        std::free(typed);
        if (cancelled) return kCancel;
        if (line.find_first_not_of(" \t") != std::string::npos && line != last_) {
            add_history(line.c_str());
            added_.push_back(line);
            last_ = line;
        }
        return without_line_end(std::move(line));
    }
    bool interactive() const override { return true; }

private:
    std::string history_file_;
    std::string last_;                // the newest history line
    std::vector<std::string> added_;  // the lines this session added, for the file
    bool ended_ = false;              // the end of the input stays the end
};

#endif

}  // namespace

std::unique_ptr<Input> terminal_input()
{
#ifdef HOST_HAVE_LIBEDIT
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return std::make_unique<EditedInput>();
#endif
    return std::make_unique<StreamInput>();
}

}  // namespace host
