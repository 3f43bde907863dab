#include "files/dir_lock.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "files/file_error.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tarilon {

namespace {

// A lock held by another is tried again after 1 ms, then after ever longer
// pauses up to 25 ms: short saves of two copies hardly wait, a long one costs
// little.
constexpr std::chrono::milliseconds kFirstRetry{1};
constexpr std::chrono::milliseconds kLongestRetry{25};

// A lock file that could not be opened: none where a directory refuses one
// (no lock, as in a read-only directory), an error where one is there.
void refuse_unless_absent(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        throw cannot_lock_files(path);
    }
}

// Tries `try_lock` until it succeeds or `patience` has passed; false when
// another holder kept the lock all that time.
template <class TryLock>
bool lock_within(std::chrono::milliseconds patience, TryLock&& try_lock) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds pause = kFirstRetry;
    for (;;) {
        if (try_lock()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestRetry);
    }
}

}  // namespace

#if defined(_WIN32)

DirectoryLock::DirectoryLock(const std::filesystem::path& dir, std::chrono::milliseconds patience) : dir_(dir) {
    const std::filesystem::path path = dir / kLockFileName;
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A lock file that exists but may not be written still locks.
        h = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) {
        refuse_unless_absent(path);
        return;
    }
    bool failed = false;
    const bool locked = lock_within(patience, [&] {
        OVERLAPPED whole{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
            return true;
        }
        failed = GetLastError() != ERROR_LOCK_VIOLATION;
        return failed;
    });
    if (!locked || failed) {
        CloseHandle(h);
        throw failed ? cannot_lock_files(path) : files_busy(path);
    }
    handle_ = h;
    held_ = true;
}

DirectoryLock::~DirectoryLock() {
    if (held_) {
        OVERLAPPED whole{};
        UnlockFileEx(static_cast<HANDLE>(handle_), 0, MAXDWORD, MAXDWORD, &whole);
        CloseHandle(static_cast<HANDLE>(handle_));
    }
}

#else

// flock, not fcntl: its lock belongs to the open file, not to the process, so
// two threads of one process exclude each other too, and closing some other
// descriptor of the file does not release it.
DirectoryLock::DirectoryLock(const std::filesystem::path& dir, std::chrono::milliseconds patience) : dir_(dir) {
    const std::filesystem::path path = dir / kLockFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        // A lock file that exists but may not be written still locks.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        refuse_unless_absent(path);  // O_NOFOLLOW: a link is never the lock
        return;
    }
    bool failed = false;
    const bool locked = lock_within(patience, [&] {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        failed = errno != EWOULDBLOCK && errno != EINTR;
        return failed;
    });
    if (!locked || failed) {
        ::close(fd);
        throw failed ? cannot_lock_files(path) : files_busy(path);
    }
    fd_ = fd;
    held_ = true;
}

DirectoryLock::~DirectoryLock() {
    if (held_) {
        ::close(fd_);  // releases the lock
    }
}

#endif

}  // namespace tarilon
