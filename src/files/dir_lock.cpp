#include "files/dir_lock.h"

#include <cerrno>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tarilon {

#if defined(_WIN32)

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) : dir_(dir) {
    const std::filesystem::path path = dir / kLockFileName;
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A lock file that exists but may not be written still locks.
        h = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) {
        return;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(h);
        return;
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
DirectoryLock::DirectoryLock(const std::filesystem::path& dir) : dir_(dir) {
    const std::filesystem::path path = dir / kLockFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        // A lock file that exists but may not be written still locks.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        return;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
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
