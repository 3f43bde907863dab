// Replacing a file: through symbolic links, never over a protected file or one that is no regular file, and the
// leftovers of killed saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "files/atomic_file.h"
#include "files/dir_lock.h"
#include "other_user.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::dir_listing;
using test::file_bytes;
using test::message_of;
using test::put_file;
using test::ScratchDir;

// The error number of a call that must fail with a system error; 0 when it did not.
int errno_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::system_error& e) {
        return e.code().value();
    }
    return 0;
}

TEST(AtomicFileLinks, ASaveThroughALinkReplacesItsTargetAndTheLinkStays) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "program");
    fs::create_directory(dir.path() / "shared");
    const fs::path target = dir.path() / "shared" / "real.ini";
    put_file(target, "old\r\n");
    ::chmod(target.c_str(), 0640);
    const struct {
        const char* what;
        fs::path link_to;
    } cases[] = {
        {"absolute link", target},
        {"relative link", fs::path("..") / "shared" / "real.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path link = dir.path() / "program" / "settings.ini";
        fs::remove(link);
        fs::create_symlink(c.link_to, link);
        EXPECT_EQ(file_replaced_by_save(link), fs::path(dir.path() / "program") / c.link_to);
        write_file_atomically(link, std::string("new ") + c.what);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.link_to);
        EXPECT_EQ(file_bytes(target), std::string("new ") + c.what);
        EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
        // The temporary file was made beside the target, and is gone.
        EXPECT_EQ(dir_listing(dir.path() / "shared"), std::set<std::string>{"real.ini"});
        EXPECT_EQ(dir_listing(dir.path() / "program"), std::set<std::string>{"settings.ini"});
    }
}

TEST(AtomicFileLinks, AChainOfLinksAndALinkToNothing) {
    ScratchDir dir;
    const fs::path real = dir.path() / "real.txt";
    fs::create_symlink("middle", dir.path() / "first");
    fs::create_symlink("real.txt", dir.path() / "middle");
    // The link points at nothing yet: the save makes its target.
    write_file_atomically(dir.path() / "first", "one");
    EXPECT_EQ(file_bytes(real), "one");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "first"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "middle"));

    fs::create_symlink("loop_b", dir.path() / "loop_a");
    fs::create_symlink("loop_a", dir.path() / "loop_b");
    EXPECT_EQ(errno_of([&] { write_file_atomically(dir.path() / "loop_a", "x"); }), ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "loop_a"));
}

TEST(AtomicFileKind, WhatIsNoRegularFileIsNeverReplaced) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", dir.path() / "null");
    for (const char* name : {"fifo", "null"}) {
        SCOPED_TRACE(name);
        const fs::path path = dir.path() / name;
        EXPECT_EQ(message_of([&] { write_file_atomically(path, "x"); }),
                  message(Msg::NotARegularFile, {path.string()}));
        EXPECT_EQ(message_of([&] { check_replaceable(path); }), message(Msg::NotARegularFile, {path.string()}));
    }
    EXPECT_EQ(fs::status(dir.path() / "fifo").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(errno_of([&] { write_file_atomically(dir.path(), "x"); }), EISDIR);
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"fifo", "null"}));
}

// As an ordinary user, whom the permissions bind (root would be let through).
TEST(AtomicFileAccess, AFileTheUserMayNotWriteIsRefusedWithNothingChanged) {
    const auto user = test::ordinary_user();
    if (!user) {
        GTEST_SKIP() << "no ordinary user to run as";
    }
    ScratchDir dir;
    test::give_to(dir.path(), *user);
    const fs::path own = dir.path() / "own.ini";
    const fs::path others = dir.path() / "others.ini";
    put_file(own, "own\r\n");
    put_file(others, "others\r\n");
    ::chmod(own.c_str(), 0444);
    ::chown(own.c_str(), user->uid, user->gid);
    ::chmod(others.c_str(), 0644);
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user needs root to make";
    }
    for (const fs::path& path : {own, others}) {
        SCOPED_TRACE(path.filename().string());
        const std::string result = test::run_as(*user, [&] {
            return std::to_string(errno_of([&] { check_replaceable(path); })) + " " +
                   std::to_string(errno_of([&] { write_file_atomically(path, "new"); }));
        });
        EXPECT_EQ(result, std::to_string(EACCES) + " " + std::to_string(EACCES));
    }
    EXPECT_EQ(file_bytes(own), "own\r\n");
    EXPECT_EQ(file_bytes(others), "others\r\n");
    EXPECT_EQ(fs::status(own).permissions(), fs::perms(0444));
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"others.ini", "own.ini"}));
    struct stat st {};
    ASSERT_EQ(::stat(others.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

TEST(AtomicFileAccess, RootSavingAUsersFileLeavesItTheUsers) {
    const auto user = test::ordinary_user();
    if (::geteuid() != 0 || !user) {
        GTEST_SKIP() << "only root can save a file of another user";
    }
    ScratchDir dir;
    const fs::path path = dir.path() / "settings.ini";
    put_file(path, "a=1\r\n");
    ASSERT_EQ(::chown(path.c_str(), user->uid, user->gid), 0);
    ::chmod(path.c_str(), 0600);
    write_file_atomically(path, "a=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user->uid);
    EXPECT_EQ(st.st_gid, user->gid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(file_bytes(path), "a=2\r\n");
}

TEST(AtomicFileLeftovers, TheTemporaryNamesOfOneFile) {
    const struct {
        const char* name;
        bool leftover;
    } cases[] = {
        {".settings.ini.0123456789", true},
        {".settings.ini.a", true},
        {".settings.ini.0123456789abcdef", true},
        {".settings.ini.0123456789abcdef0", false},
        {".settings.ini.", false},
        {".settings.ini.01234X", false},
        {".settings.ini.ABCDEF", false},
        {"settings.ini.0123", false},
        {".settings.ini", false},
        {".codes_b.txt.0123", false},
        {"..settings.ini.0123", false},
        {".settings.ini.0123.tmp", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_save_leftover(c.name, "settings.ini"), c.leftover) << c.name;
    }
}

TEST(AtomicFileLeftovers, ASaveUnderTheLockClearsOnlyWhatKilledSavesOfTheSameFileLeft) {
    ScratchDir dir;
    const fs::path file = dir.path() / "settings.ini";
    put_file(file, "a=1\r\n");
    const std::set<std::string> leftovers = {".settings.ini.00ab12cd34", ".settings.ini.f"};
    const std::set<std::string> others = {".settings.ini.xyz", ".codes_b.txt.00ab12cd34", "settings.ini.bak",
                                          ".settings.ini.dir", ".settings.ini.0000000001"};
    for (const std::string& name : leftovers) {
        put_file(dir.path() / name, "half a save");
    }
    for (const std::string& name : others) {
        if (name == ".settings.ini.dir") {
            continue;
        }
        put_file(dir.path() / name, "not ours");
    }
    fs::create_directory(dir.path() / ".settings.ini.dir");
    fs::remove(dir.path() / ".settings.ini.0000000001");
    fs::create_symlink("settings.ini.bak", dir.path() / ".settings.ini.0000000001");  // a link is no leftover

    std::set<std::string> all = {"settings.ini"};
    all.insert(leftovers.begin(), leftovers.end());
    all.insert(others.begin(), others.end());
    // Without the lock another save might be under way: nothing is removed.
    write_file_atomically(file, "a=2\r\n");
    EXPECT_EQ(dir_listing(dir.path()), all);

    {
        const DirectoryLock lock(dir.path());
        ASSERT_TRUE(lock.held());
        write_file_atomically(file, "a=3\r\n", &lock);
    }
    std::set<std::string> kept = {"settings.ini", kLockFileName};
    kept.insert(others.begin(), others.end());
    EXPECT_EQ(dir_listing(dir.path()), kept);
    EXPECT_EQ(file_bytes(file), "a=3\r\n");
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini.bak"), "not ours");
}

// A killed save of another file (an organisation being added) leaves its
// temporary file under a name no later save of that file may use: a save
// under the lock clears such files once they are an hour old, and leaves the
// fresh ones, which another copy of the program may still be writing.
TEST(AtomicFileLeftovers, ASaveUnderTheLockClearsOldLeftoversOfOtherFilesToo) {
    ScratchDir dir;
    const fs::path file = dir.path() / "settings.ini";
    const auto hours_ago = [](int hours) { return fs::file_time_type::clock::now() - std::chrono::hours(hours); };
    const struct {
        const char* name;
        int age_hours;
        bool removed;
    } cases[] = {
        {".Школа.ini.00ab12cd34", 2, true},  {".journal.csv.0123456789", 30, true},
        {".Лицей.ini.00ab12cd34", 0, false},  // written just now by another copy, say
        {".notes.0123456789", 2, false},      // no extension: not a name of a save
        {".Школа.ini.00ab12", 2, false},      // not ten digits
        {".Школа.ini.00AB12CD34", 2, false},  // not lower-case hex
        {"Школа.ini.00ab12cd34", 2, false},   // not hidden
        {"..ini.00ab12cd34", 2, false},       // no name before the extension
    };
    for (const auto& c : cases) {
        const fs::path path = dir.path() / fs::path(reinterpret_cast<const char8_t*>(c.name));
        put_file(path, "half a save");
        fs::last_write_time(path, hours_ago(c.age_hours));
    }
    fs::create_directory(dir.path() / ".old.ini.0123456789");
    fs::last_write_time(dir.path() / ".old.ini.0123456789", hours_ago(2));

    write_file_atomically(file, "a=1\r\n");  // without the lock nothing goes
    for (const auto& c : cases) {
        EXPECT_TRUE(fs::exists(dir.path() / fs::path(reinterpret_cast<const char8_t*>(c.name)))) << c.name;
    }
    {
        const DirectoryLock lock(dir.path());
        ASSERT_TRUE(lock.held());
        write_file_atomically(file, "a=2\r\n", &lock);
    }
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(dir.path() / fs::path(reinterpret_cast<const char8_t*>(c.name))), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / ".old.ini.0123456789"));
    EXPECT_EQ(file_bytes(file), "a=2\r\n");
}

}  // namespace
}  // namespace tarilon
