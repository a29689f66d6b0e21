// The one lock that a writer holds while it reads a file, works out what to
// add and replaces the file, so that two sessions adding to one file take
// turns and neither writes over what the other added.
//
// The lock is a mark "<file>.lock" beside the file, held with an advisory
// lock of the system (flock here; LockFileEx on Windows) that ends with the
// process holding it: a session that is killed never leaves the file locked.
// The mark names the process that holds it. It is made under another name
// and already locked when it takes its own, so that a mark found at the name
// and not locked by anyone is one whose holder is gone (killed, or a session
// of an older kind that left an empty mark): it is taken over, and the caller
// is told so. The holder removes the mark when it is done.
#pragma once

#include <string>

namespace host {

class FileLock {
public:
    // How long a lock held by a living process is waited for before giving up.
    static constexpr int kWaitMs = 10000;

    // Takes the lock of the file at a path of this machine (its links are
    // followed first, so that every path to one file shares its lock). A
    // process that holds it already takes it again.
    explicit FileLock(const std::string& path, int wait_ms = kWaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return held_; }
    // Why the lock was not taken: another session holds it, or the mark
    // cannot be made where the file is.
    const std::string& why() const { return why_; }
    // Not empty when a mark whose holder was gone was taken over: what to say.
    const std::string& taken_over() const { return taken_over_; }

private:
    std::string mark_;
    bool held_ = false;
    std::string why_;
    std::string taken_over_;
};

}  // namespace host
