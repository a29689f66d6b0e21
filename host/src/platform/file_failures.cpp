// The file API's failures (a plug-in's file that cannot be written or locked,
// a write it gave up) count as failures of the running session, as a failed
// SAVE does: said on the command line and on standard error, and counted in
// the exit status.
#include <cstdio>

#include "platform/win_platform.h"
#include "session/session.h"

namespace host {
namespace {

void count_file_failure(const std::string& message)
{
    if (Session* session = Session::current_or_null()) {
        session->fail(message);
        return;
    }
    std::fprintf(stderr, "cadhost: %s\n", message.c_str() + (message.rfind('\n', 0) == 0 ? 1 : 0));
}

const bool hooked = (platform::set_file_failure_hook(count_file_failure), true);

}  // namespace
}  // namespace host
