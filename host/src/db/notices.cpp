/*
 * Keeps one listener, made on first use; setting one swaps it in and hands back the old one.
 */
#include "db/notices.h"

#include <utility>

namespace host {

namespace {

NoticeListener& listener()
{
    static NoticeListener heard;
    return heard;
}

}  // namespace

NoticeListener set_notice_listener(NoticeListener listener_now)
{
    return std::exchange(listener(), std::move(listener_now));
}

void notice(const std::string& message)
{
    // An empty listener drops the notice.
    if (listener()) listener()(message);
}

}  // namespace host
