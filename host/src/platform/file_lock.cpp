#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/file_replace.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// The marks this process holds, by their path, with how often each is taken:
// a writer that holds a file's lock may call one that takes it again.
struct HeldMark {
    int fd = -1;
    int count = 0;
};
std::mutex held_mutex;
std::map<std::string, HeldMark> held_marks;

std::string cannot_write(const std::string& path, int why)
{
    return "cannot write \"" + path + "\": " + std::strerror(why);
}

// The process number a mark holds; empty for an empty mark.
std::string mark_holder(int fd)
{
    char text[32] = "";
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder(text, n > 0 ? size_t(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    return holder;
}

void name_holder(int fd)
{
    const std::string pid = std::to_string(getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

// Whether fd is the file that now has the mark's name (a holder that was done
// may have removed it between this process's opening and locking it).
bool still_the_mark(int fd, const std::string& mark)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::stat(mark.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
           opened.st_dev == named.st_dev;
}

constexpr int kMarkExists = -2;

// A new mark naming this process, locked before it takes the mark's name so
// that nobody finds it unlocked: the locked descriptor, kMarkExists when a
// mark took the name first, or -1 with errno set.
int make_mark(const fs::path& mark)
{
    static std::atomic<unsigned long> counter{0};
    const fs::path folder = mark.parent_path().empty() ? fs::path(".") : mark.parent_path();
    const std::string start = "." + mark.filename().string() + "ing-";
    remove_abandoned_files(folder.string(), start);
    const fs::path making = folder / (start + std::to_string(getpid()) + "-" + std::to_string(++counter));
    int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_EX);
    name_holder(fd);
    if (::link(making.c_str(), mark.c_str()) == 0) {
        ::unlink(making.c_str());
        return fd;
    }
    const int why = errno;
    ::unlink(making.c_str());
    if (why == EEXIST) {
        ::close(fd);
        return kMarkExists;
    }
    // A file system without links: the mark is made at its name, and locked
    // at once.
    ::close(fd);
    fd = ::open(mark.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? kMarkExists : -1;
    ::flock(fd, LOCK_EX);
    name_holder(fd);
    return fd;
}

}  // namespace

FileLock::FileLock(const std::string& path, int wait_ms)
{
    std::string file;
    if (!follow_file_links(path, file, why_)) return;
    mark_ = file + ".lock";
    {
        std::lock_guard<std::mutex> guard(held_mutex);
        auto it = held_marks.find(mark_);
        if (it != held_marks.end()) {
            ++it->second.count;
            held_ = true;
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        int fd = ::open(mark_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = make_mark(mark_);
            if (fd == kMarkExists) continue;
            if (fd < 0) {
                why_ = cannot_write(path, errno);
                return;
            }
        } else if (fd < 0) {
            why_ = cannot_write(path, errno);
            return;
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            const std::string holder = mark_holder(fd);
            ::close(fd);
            if (why != EWOULDBLOCK) {
                why_ = cannot_write(path, why);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                why_ = "\"" + path + "\" is being written by another session" +
                       (holder.empty() ? "" : " (process " + holder + ")") + "; nothing was written to it";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        } else if (!still_the_mark(fd, mark_)) {
            ::close(fd);
            continue;
        } else {
            // A mark nobody holds: the session that made it is gone.
            const std::string holder = mark_holder(fd);
            taken_over_ =
                holder.empty()
                    ? "The lock " + mark_ + " that a stopped session left was taken over."
                    : "The lock " + mark_ + " of process " + holder + ", which has stopped, was taken over.";
            name_holder(fd);
        }
        std::lock_guard<std::mutex> guard(held_mutex);
        held_marks[mark_] = HeldMark{fd, 1};
        held_ = true;
        return;
    }
}

FileLock::~FileLock()
{
    if (!held_) return;
    std::lock_guard<std::mutex> guard(held_mutex);
    auto it = held_marks.find(mark_);
    if (it == held_marks.end() || --it->second.count > 0) return;
    // Removed while still locked, so that no one takes a mark on its way out.
    ::unlink(mark_.c_str());
    ::close(it->second.fd);
    held_marks.erase(it);
}

}  // namespace host
