// The lock of one program directory, taken around every change of its files by any copy of the program.
#pragma once

#include <chrono>
#include <filesystem>

namespace tarilon {

// The lock file beside settings.ini and the list files; it holds nothing.
inline constexpr const char* kLockFileName = "tarilon.lock";

// While a DirectoryLock of a directory lives, no other DirectoryLock of that
// directory does, in this process or in any other (the window program and
// tarilon-cli alike): every read-modify-write of a file of the directory holds
// one, so that two saves at the same time cannot lose one of the changes.
// Constructing it waits until the lock is free, at most `patience`, and then
// throws Error(files_busy): a copy of the program that hangs holding it stops
// the others' saves with a message instead of for ever. The system releases
// the lock when the holder ends, killed or not.
//
// Where there is no lock file and none can be made (a read-only or missing
// directory), nothing is held and held() is false: reads go on as they do
// without a lock, and a write fails on its own with the system's error. A lock
// file that is there but cannot be opened (a symbolic link, another user's
// file the user may not read) throws Error(cannot_lock_files): a save
// without the lock could lose another copy's change. Locks do not nest: a
// holder must not take the lock of the same directory again.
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
