// The lock of one program directory, taken around every change of its files by any copy of the program.
#pragma once

#include <chrono>
#include <filesystem>

namespace tarilon {

// The lock file beside settings.ini and the list files; it holds nothing.
inline constexpr const char* kLockFileName = "tarilon.lock";

// While a DirectoryLock of a directory lives, no other one of that directory
// does, in any process; every read-modify-write of its files holds one. It
// waits at most `patience`, then throws Error(files_busy); the system frees it
// when the holder ends. Where no lock file can be made (a read-only or missing
// directory) nothing is held and held() is false; a lock file that cannot be
// opened throws Error(cannot_lock_files). Locks do not nest.
class DirectoryLock {
public:
    static constexpr std::chrono::milliseconds kPatience{10'000};

    explicit DirectoryLock(const std::filesystem::path& dir, std::chrono::milliseconds patience = kPatience);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    bool held() const { return held_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
#if defined(_WIN32)
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

}  // namespace tarilon
