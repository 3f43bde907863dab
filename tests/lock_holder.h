// Another process holding a program directory's lock, as a copy of the program in the middle of a save does.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "files/dir_lock.h"

namespace tarilon::test {

// A child process that takes the lock of `dir` and holds it until killed;
// held() is false when it could not be started or take the lock.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& dir) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(fds[0]);
            const DirectoryLock lock(dir);
            const char held = lock.held() ? 1 : 0;
            (void)!::write(fds[1], &held, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        char held = 0;
        held_ = child_ > 0 && ::read(fds[0], &held, 1) == 1 && held == 1;
        ::close(fds[0]);
    }
    // Kills the holder: the system lets go of its lock.
    ~LockHolder() { kill(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    void kill() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

private:
    pid_t child_ = -1;
    bool held_ = false;
};

}  // namespace tarilon::test
