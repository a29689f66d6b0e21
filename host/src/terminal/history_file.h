// The terminal's history, kept in the home folder from one session to the
// next: one line a line. Every session adds its own lines to what the file
// holds when it ends, under the file's lock and through the replacing step,
// so that two terminal sessions both keep their lines and a write that fails
// (a full disk) leaves the former history whole.
#pragma once

#include <string>
#include <vector>

namespace host {

// The lines of the history file, oldest first; none when there is no file.
// A file that the line editor wrote in its own form (a first line
// "_HiStOrY_V2_", blanks and other characters as octal escapes) is read too.
std::vector<std::string> history_read(const std::string& path);

// Adds the lines to the end of what the file holds now and keeps its last
// keep lines. False with the reason when it could not be written: the file
// is then as it was.
bool history_add(const std::string& path, const std::vector<std::string>& lines, size_t keep,
                 std::string& error);

}  // namespace host
