// Running part of a test as an ordinary user, who, unlike root, is bound by the files' permissions.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "scratch_fs.h"

namespace tarilon::test {

struct OrdinaryUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user the test runs as when that is not root; otherwise "tester" or
// "nobody", whom a child of the test becomes. Empty when root finds neither.
inline std::optional<OrdinaryUser> ordinary_user() {
    if (::geteuid() != 0) {
        return OrdinaryUser{::geteuid(), ::getegid()};
    }
    for (const char* name : {"tester", "nobody"}) {
        if (const passwd* pw = ::getpwnam(name)) {
            return OrdinaryUser{pw->pw_uid, pw->pw_gid};
        }
    }
    return std::nullopt;
}

// Gives a directory (made by root for the test) to the ordinary user, so that
// the user may create and replace files in it.
inline void give_to(const std::filesystem::path& path, const OrdinaryUser& user) {
    if (::geteuid() == 0) {
        (void)!::chown(path.c_str(), user.uid, user.gid);
    }
}

// Becomes the user: to be called in a child process only.
inline bool become(const OrdinaryUser& user) {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

// Runs `part` in a child process as the user and gives back the text it
// returned; "(child failed)" when the child could not become the user or did
// not end normally.
inline std::string run_as(const OrdinaryUser& user, const std::function<std::string()>& part) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "(child failed)";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string result = "(child failed)";
        if (become(user)) {
            try {
                result = part();
            } catch (const std::exception& e) {
                result = std::string("(exception) ") + e.what();
            }
        }
        std::size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "(child failed)";
    }
    return result;
}

// A scratch directory that belongs to the ordinary user, who may create and
// replace files in it; skipped where there is no such user.
class OrdinaryUserDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        user = ordinary_user();
        if (!user) {
            GTEST_SKIP() << "no ordinary user to run as";
        }
        give_to(dir.path(), *user);
    }
    // A file of the user's, which the user made read-only.
    std::filesystem::path read_only(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir.path() / name;
        put_file(path, bytes);
        (void)!::chown(path.c_str(), user->uid, user->gid);
        ::chmod(path.c_str(), 0444);
        return path;
    }

    ScratchDir dir;
    std::optional<OrdinaryUser> user;
};

}  // namespace tarilon::test
