// The program directory's lock: it excludes other holders, in other processes and other threads, and gives way in a
// read-only directory.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <thread>

#include "files/dir_lock.h"
#include "files/file_error.h"
#include "scratch_fs.h"
#include "support.h"
#if !defined(_WIN32)
#include "lock_holder.h"
#include "other_user.h"
#endif

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::dir_listing;
using test::ScratchDir;

#if defined(_WIN32)

// The other holder is a child made by fork, which Windows has not; the threads
// below hold LockFileEx locks of handles of their own, which exclude each other
// as those of two processes do.
TEST(DirectoryLock, AnotherProcessWaitsUntilTheHolderLetsGo) {
    GTEST_SKIP() << "the other process is made by fork(), which Windows has not";
}
TEST(DirectoryLock, AKilledHoldersLockIsFreeAgain) {
    GTEST_SKIP() << "the killed holder is made by fork(), which Windows has not";
}

#else

// A child process takes the lock, says so through a pipe, holds it a while,
// notes in a file that it lets go, and ends. The parent, asking for the lock
// once the child holds it, must get it only after the note.
TEST(DirectoryLock, AnotherProcessWaitsUntilTheHolderLetsGo) {
    ScratchDir dir;
    const fs::path note = dir.path() / "released";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        {
            const DirectoryLock lock(dir.path());
            const char held = lock.held() ? 1 : 0;
            (void)!::write(fds[1], &held, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            test::put_file(note, "");
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char held = 0;
    ASSERT_EQ(::read(fds[0], &held, 1), 1);
    ::close(fds[0]);
    ASSERT_EQ(held, 1);
    {
        const DirectoryLock lock(dir.path());
        EXPECT_TRUE(lock.held());
        EXPECT_TRUE(fs::exists(note)) << "the lock was given while the other process held it";
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{kLockFileName, "released"}));
}

// The kernel lets go of a killed holder's lock.
TEST(DirectoryLock, AKilledHoldersLockIsFreeAgain) {
    ScratchDir dir;
    test::LockHolder holder(dir.path());
    ASSERT_TRUE(holder.held());
    holder.kill();
    const DirectoryLock lock(dir.path());
    EXPECT_TRUE(lock.held());
}

// A holder that does not let go (a copy of the program hanging in the middle
// of a save) stops the wait after the patience, with a message naming the lock.
TEST(DirectoryLock, AHolderThatKeepsTheLockEndsTheWaitWithAMessage) {
    ScratchDir dir;
    test::LockHolder holder(dir.path());
    ASSERT_TRUE(holder.held());
    const std::string message =
        test::message_of([&] { const DirectoryLock lock(dir.path(), std::chrono::milliseconds(200)); });
    EXPECT_EQ(test::u(message),
              "Файлы программы заняты другой программой (" + (dir.path() / kLockFileName).string() + ")");
    holder.kill();
    EXPECT_TRUE(DirectoryLock(dir.path(), std::chrono::milliseconds(200)).held());
}

// A lock file that is there but cannot be opened does not let a save go on
// unlocked: with a link as the lock, saves of two copies lost each other's changes.
TEST(DirectoryLock, ALockFileThatIsALinkIsAnError) {
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
        ScratchDir dir;
        const fs::path target = dir.path() / "elsewhere";
        if (!dangling) {
            test::put_file(target, "");
        }
        const fs::path lock_file = dir.path() / kLockFileName;
        fs::create_symlink(target, lock_file);
        EXPECT_EQ(test::message_of([&] { const DirectoryLock lock(dir.path()); }), cannot_lock_files(lock_file).what());
        EXPECT_TRUE(fs::is_symlink(lock_file));
        EXPECT_EQ(fs::exists(target), !dangling);
    }
}

using DirectoryLockAsAnotherUser = test::OrdinaryUserDirTest;

TEST_F(DirectoryLockAsAnotherUser, AnotherUsersUnreadableLockFileIsAnError) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a file of another user here";
    }
    const fs::path lock_file = dir.path() / kLockFileName;
    test::put_file(lock_file, "");
    ASSERT_EQ(::chown(lock_file.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(lock_file.c_str(), 0600), 0);
    const std::string message =
        test::run_as(*user, [&] { return test::message_of([&] { const DirectoryLock lock(dir.path()); }); });
    EXPECT_EQ(message, cannot_lock_files(lock_file).what());
}

#endif

// Two threads of one process exclude each other too: each adds one to a
// counter in two steps that another holder would interleave.
TEST(DirectoryLock, ThreadsOfOneProcessExcludeEachOther) {
    ScratchDir dir;
    int counter = 0;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const DirectoryLock lock(dir.path());
                if (inside.fetch_add(1) != 0) {
                    overlaps.fetch_add(1);
                }
                const int seen = counter;
                std::this_thread::yield();
                counter = seen + 1;
                inside.fetch_sub(1);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, 8 * 50);
}

TEST(DirectoryLock, AReadOnlyDirectoryGivesNoLockAndNoError) {
    ScratchDir scratch;
    const fs::path dir = test::make_read_only_dir(scratch, {{"settings.ini", "a=1\r\n"}});
    if (dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    const DirectoryLock lock(dir);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(dir_listing(dir), std::set<std::string>{"settings.ini"});
}

// A lock file the user may only read (made by someone else) locks all the same.
TEST(DirectoryLock, AReadOnlyLockFileStillLocks) {
    ScratchDir scratch;
    const fs::path dir = test::make_read_only_dir(scratch, {{kLockFileName, ""}});
    if (dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    const DirectoryLock lock(dir);
    EXPECT_TRUE(lock.held());
}

TEST(DirectoryLock, AMissingDirectoryGivesNoLock) {
    ScratchDir dir;
    const DirectoryLock lock(dir.path() / "missing");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace tarilon
