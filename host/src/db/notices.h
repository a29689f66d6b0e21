// What the drawing database says about a change it refuses, such as an entity
// holding a number that is no finite value. The database holds no command line
// of its own: the running session listens and shows each notice there; with no
// listener (the database on its own, in a test) a notice goes nowhere.
#pragma once

#include <functional>
#include <string>

namespace host {

using NoticeListener = std::function<void(const std::string& message)>;

// Sets who hears the notices; returns the listener set before.
NoticeListener set_notice_listener(NoticeListener listener);

void notice(const std::string& message);

}  // namespace host
