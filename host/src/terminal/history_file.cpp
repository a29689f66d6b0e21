/*
 * Reads the history file, in the plain form or the line editor's escaped form, and adds a
 * session's lines by rereading the file under its lock, keeping only the newest lines and writing
 * the whole text back in the plain form.
 */
#include "terminal/history_file.h"

#include <fstream>
#include <sstream>

#include "platform/file_lock.h"
#include "platform/file_replace.h"

namespace host {

namespace {

constexpr const char* kEditorTag = "_HiStOrY_V2_";

// A line of the editor's own form: "\040" is a blank, "\\" a backslash.
std::string decoded(const std::string& line)
{
    // A backslash and three octal digits make one character (\040 gives a blank), a backslash
    // before any other character keeps that character, and a backslash at the very end stays.
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto octal = [&](size_t at) { return at < line.size() && line[at] >= '0' && line[at] <= '7'; };
        if (line[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out +=
                static_cast<char>((line[i + 1] - '0') * 64 + (line[i + 2] - '0') * 8 + (line[i + 3] - '0'));
            i += 3;
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            out += line[++i];
        } else {
            out += line[i];
        }
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    bool editor_form = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The tag counts only before any kept line (blank lines before it do not matter). Blank
        // lines are dropped, and a file that cannot be opened gives no lines.
        if (lines.empty() && !editor_form && line == kEditorTag) {
            editor_form = true;
            continue;
        }
        if (line.empty()) continue;
        lines.push_back(editor_form ? decoded(line) : line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> history_read(const std::string& path)
{
    return lines_of(path);
}

bool history_add(const std::string& path, const std::vector<std::string>& lines, size_t keep,
                 std::string& error)
{
    if (lines.empty()) return true;
    const FileLock lock(path);
    if (!lock.held()) {
        error = lock.why();
        return false;
    }
    // Reread under the lock, so that lines another session wrote in the meantime are kept.
    std::vector<std::string> all = lines_of(path);
    all.insert(all.end(), lines.begin(), lines.end());
    // 1003 lines with keep 1000 give first 3: the three oldest are dropped.
    const size_t first = all.size() > keep ? all.size() - keep : 0;
    std::string text;
    for (size_t i = first; i < all.size(); ++i) text += all[i] + "\n";
    return replace_file_contents(path, text, error);
}

}  // namespace host
