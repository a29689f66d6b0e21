// The terminal as the session's input: the answers a person types.
#pragma once

#include <memory>

#include "session/session.h"

namespace host {

// Answers from standard input: with line editing and a history kept in the home
// folder when standard input and output are a terminal, else line by line.
std::unique_ptr<Input> terminal_input();

}  // namespace host
