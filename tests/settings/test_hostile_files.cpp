// settings.ini and the list files as a desktop leaves them: saved by two programs at once, linked, protected, a FIFO,
// endless or huge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "files/dir_lock.h"
#include "files/file_error.h"
#include "other_user.h"
#include "scratch_fs.h"
#include "settings/list_file.h"
#include "settings/settings_store.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::dir_listing;
using test::file_bytes;
using test::message_of;
using test::put_file;
using test::ScratchDir;
using Entries = std::vector<std::string>;

std::string not_regular(const fs::path& path) { return message(Msg::NotARegularFile, {path.string()}); }
std::string too_large(const fs::path& path) { return message(Msg::FileTooLarge, {path.string()}); }

// Runs a call that must fail at once on a thread of its own; one that still
// waits after ten seconds (on a FIFO) is let go by a writer and reported.
std::string message_in_time(const fs::path& fifo, const std::function<void()>& call) {
    auto run = std::async(std::launch::async, [&] { return message_of(call); });
    if (run.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
        run.wait();
        return "(it waited)";
    }
    return run.get();
}

// --- Two saves at the same time ----------------------------------------------

// Threads of one process stand for copies of the program: each saves its own
// keys over and over, some read keys the file does not hold yet (which adds
// them). Every change must be there at the end.
TEST(SettingsTogether, SavesAndAddingReadsAtTheSameTimeKeepEveryChange) {
    ScratchDir dir;
    put_file(dir.path() / "settings.ini", "[main]\r\nkeep=1\r\n");
    constexpr int kThreads = 8;
    constexpr int kRounds = 15;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            try {
                SettingsStore store(dir.path());
                for (int i = 0; i < kRounds; ++i) {
                    store.set("t" + std::to_string(t), std::to_string(i));
                    store.value("r" + std::to_string(t) + "_" + std::to_string(i));
                }
            } catch (const Error&) {
                failures.fetch_add(1);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(failures.load(), 0);
    SettingsStore store(dir.path());
    EXPECT_EQ(store.value("keep"), "1");
    const std::string content = file_bytes(dir.path() / "settings.ini");
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(store.value("t" + std::to_string(t)), std::to_string(kRounds - 1)) << "thread " << t;
        for (int i = 0; i < kRounds; ++i) {
            const std::string line = "\r\nr" + std::to_string(t) + "_" + std::to_string(i) + "=\r\n";
            const std::size_t first = content.find(line);
            EXPECT_NE(first, std::string::npos) << line;
            EXPECT_EQ(content.find(line, first + 1), std::string::npos) << "added twice: " << line;
        }
    }
}

// While another holds the directory's lock, a save of the settings and a
// save of the lists wait for it.
TEST(SettingsTogether, SavesWaitForTheDirectorysLock) {
    ScratchDir dir;
    std::atomic<bool> released{false};
    std::promise<void> locked;
    std::thread holder([&] {
        const DirectoryLock lock(dir.path());
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
    });
    locked.get_future().wait();
    SettingsStore(dir.path()).set("a", "1");
    EXPECT_TRUE(released.load()) << "the settings were saved while another held the lock";
    holder.join();

    released = false;
    std::promise<void> locked_again;
    std::thread second([&] {
        const DirectoryLock lock(dir.path());
        locked_again.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
    });
    locked_again.get_future().wait();
    write_source_lists(dir.path(), "b", {"A"}, {"1"});
    EXPECT_TRUE(released.load()) << "the lists were saved while another held the lock";
    second.join();
}

// --- Symbolic links ----------------------------------------------------------

TEST(SettingsLinks, ASettingsFileThatIsALinkStaysOneAndItsTargetChanges) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "program");
    fs::create_directory(dir.path() / "shared");
    const fs::path target = dir.path() / "shared" / "tarilon.ini";
    put_file(target, "bd_inn=1\r\n");
    const fs::path link = dir.path() / "program" / "settings.ini";
    fs::create_symlink("../shared/tarilon.ini", link);
    SettingsStore store(dir.path() / "program");
    store.set("bd_inn", "2");
    EXPECT_EQ(store.value("bd_rs"), "");  // adds the key
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(file_bytes(target), "bd_inn=2\r\nbd_rs=\r\n");
    EXPECT_EQ(dir_listing(dir.path() / "shared"), std::set<std::string>{"tarilon.ini"});
    EXPECT_EQ(dir_listing(dir.path() / "program"), (std::set<std::string>{"settings.ini", kLockFileName}));
}

TEST(ListLinks, AListFileThatIsALinkStaysOneAndItsTargetChanges) {
    ScratchDir dir;
    const fs::path target = dir.path() / "names.txt";
    put_file(target, "old\r\n");
    fs::create_symlink("names.txt", names_file_path(dir.path(), "b"));
    fs::create_symlink("codes.txt", codes_file_path(dir.path(), "b"));  // a link to nothing yet
    write_source_lists(dir.path(), "b", {"A", "B"}, {"1", "2"});
    EXPECT_TRUE(fs::is_symlink(names_file_path(dir.path(), "b")));
    EXPECT_TRUE(fs::is_symlink(codes_file_path(dir.path(), "b")));
    EXPECT_EQ(file_bytes(target), "A\r\nB\r\n");
    EXPECT_EQ(file_bytes(dir.path() / "codes.txt"), "1\r\n2\r\n");
    EXPECT_EQ(read_list_file(names_file_path(dir.path(), "b")), (Entries{"A", "B"}));
}

// --- What is no regular file --------------------------------------------------

TEST(SettingsKind, AFifoOrADeviceAsSettingsFileIsRefusedAtOnce) {
    ScratchDir dir;
    const fs::path ini = dir.path() / "settings.ini";
    for (const char* what : {"fifo", "/dev/zero"}) {
        SCOPED_TRACE(what);
        fs::remove(ini);
        if (std::string(what) == "fifo") {
            ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
        } else {
            fs::create_symlink(what, ini);
        }
        SettingsStore store(dir.path());
        EXPECT_EQ(message_in_time(ini, [&] { store.value("bd_inn"); }), not_regular(ini));
        EXPECT_EQ(message_in_time(ini, [&] { store.int_value("cb_bic_type"); }), not_regular(ini));
        EXPECT_EQ(message_in_time(ini, [&] { store.set("bd_inn", "1"); }), not_regular(ini));
        EXPECT_EQ(message_in_time(ini, [&] { store.append("bd_inn", "1"); }), not_regular(ini));
    }
    EXPECT_EQ(fs::status("/dev/zero").type(), fs::file_type::character);
}

TEST(ListKind, AFifoAsListFileIsRefusedAtOnce) {
    ScratchDir dir;
    const fs::path names = names_file_path(dir.path(), "vb");
    ASSERT_EQ(::mkfifo(names.c_str(), 0644), 0);
    put_file(codes_file_path(dir.path(), "vb"), "1\r\n");
    EXPECT_EQ(message_in_time(names, [&] { read_list_file(names); }), not_regular(names));
    EXPECT_EQ(message_in_time(names, [&] { write_list_file(names, {"A"}); }), not_regular(names));
    // The pair is checked first: the codes file is not written either.
    EXPECT_EQ(message_in_time(names, [&] { write_source_lists(dir.path(), "vb", {"A"}, {"9"}); }), not_regular(names));
    EXPECT_EQ(file_bytes(codes_file_path(dir.path(), "vb")), "1\r\n");
    EXPECT_EQ(fs::status(names).type(), fs::file_type::fifo);
}

// --- Size limits ---------------------------------------------------------------

TEST(SettingsSize, ASettingsFileBeyondTheLimitIsRefusedAndASaveMakesNone) {
    ScratchDir dir;
    const fs::path ini = dir.path() / "settings.ini";
    // At the limit: read as ever.
    const std::string head = "bd_inn=7\r\n";
    std::string at_limit = head + "x=" + std::string(kMaxSettingsFileSize - head.size() - 4, 'x') + "\r\n";
    ASSERT_EQ(at_limit.size(), kMaxSettingsFileSize);
    put_file(ini, at_limit);
    SettingsStore store(dir.path());
    EXPECT_EQ(store.value("bd_inn"), "7");
    // A save that would pass it changes nothing.
    const std::string would_pass = save_too_large(ini, kMaxSettingsFileSize).what();
    EXPECT_EQ(message_of([&] { store.set("bd_inn", "78"); }), would_pass);
    EXPECT_EQ(message_of([&] { store.value("bd_rs"); }), would_pass);
    EXPECT_EQ(file_bytes(ini), at_limit);
    // Beyond it: refused.
    put_file(ini, at_limit + "y");
    EXPECT_EQ(message_of([&] { store.value("bd_inn"); }), too_large(ini));
    EXPECT_EQ(message_of([&] { store.set("bd_inn", "1"); }), too_large(ini));
}

TEST(ListSize, AListFileBeyondTheLimitIsRefusedAndASaveMakesNone) {
    ScratchDir dir;
    const fs::path names = names_file_path(dir.path(), "b");
    put_file(names, std::string(kMaxListFileSize - 2, 'n') + "\r\n");
    EXPECT_EQ(read_list_file(names).size(), 1u);
    put_file(names, std::string(kMaxListFileSize + 1, 'n'));
    EXPECT_EQ(message_of([&] { read_list_file(names); }), too_large(names));
    // Four bytes a line: a list of exactly the limit is written, one line more is not.
    const Entries at_limit(kMaxListFileSize / 4, "ab");
    write_list_file(names, at_limit);
    EXPECT_EQ(fs::file_size(names), kMaxListFileSize);
    Entries over = at_limit;
    over.push_back("");
    EXPECT_EQ(message_of([&] { write_list_file(names, over); }), too_large(names));
    EXPECT_EQ(read_list_file(names), at_limit);
}

// --- Protected files -------------------------------------------------------------

class ProtectedFiles : public test::OrdinaryUserDirTest {
protected:
    std::string as_user(const std::function<void()>& call) {
        return test::run_as(*user, [&] { return message_of(call); });
    }
};

TEST_F(ProtectedFiles, AReadOnlySettingsFileIsReadButNeverReplaced) {
    const std::string content = "bd_inn=1\r\n";
    const fs::path ini = read_only("settings.ini", content);
    const fs::path program = dir.path();
    EXPECT_EQ(test::run_as(*user, [&] { return SettingsStore(program).value("bd_inn"); }), "1");
    const std::string denied = test::save_failed(ini.string(), Msg::ReasonWriteDenied);
    EXPECT_EQ(as_user([&] { SettingsStore(program).set("bd_inn", "2"); }), denied);
    EXPECT_EQ(as_user([&] { SettingsStore(program).set_int("cb_bic_type", 1); }), denied);
    EXPECT_EQ(as_user([&] { SettingsStore(program).value("bd_rs"); }), denied);
    EXPECT_EQ(file_bytes(ini), content);
    EXPECT_EQ(fs::status(ini).permissions(), fs::perms(0444));
}

TEST_F(ProtectedFiles, ASettingsFileOfAnotherUserIsNotTakenOver) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user needs root to make";
    }
    const fs::path ini = dir.path() / "settings.ini";
    put_file(ini, "bd_inn=1\r\n");
    ::chmod(ini.c_str(), 0644);  // root's, readable by all
    EXPECT_EQ(as_user([&] { SettingsStore(dir.path()).set("bd_inn", "2"); }),
              test::save_failed(ini.string(), Msg::ReasonWriteDenied));
    EXPECT_EQ(file_bytes(ini), "bd_inn=1\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

TEST_F(ProtectedFiles, AReadOnlyNamesFileLeavesBothListsAsTheyWere) {
    const fs::path names = read_only("istvzn_b.txt", "A\r\n");
    const fs::path codes = codes_file_path(dir.path(), "b");
    put_file(codes, "1\r\n");
    ::chown(codes.c_str(), user->uid, user->gid);
    EXPECT_EQ(as_user([&] { write_source_lists(dir.path(), "b", {"B"}, {"2"}); }),
              test::save_failed(names.string(), Msg::ReasonWriteDenied));
    EXPECT_EQ(as_user([&] { write_list_file(names, {"B"}); }),
              test::save_failed(names.string(), Msg::ReasonWriteDenied));
    EXPECT_EQ(file_bytes(names), "A\r\n");
    EXPECT_EQ(file_bytes(codes), "1\r\n");
    EXPECT_EQ(test::run_as(*user, [&] { return read_list_file(names).front(); }), "A");
}

// --- Leftovers of killed saves ------------------------------------------------------

TEST(SettingsLeftovers, ASaveClearsWhatKilledSavesOfTheSameFileLeft) {
    ScratchDir dir;
    put_file(dir.path() / "settings.ini", "a=1\r\n");
    put_file(dir.path() / ".settings.ini.12ab34cd56", "a=half");
    put_file(dir.path() / ".istvzn_b.txt.12ab34cd56", "half a list");
    SettingsStore(dir.path()).set("a", "2");
    EXPECT_EQ(dir_listing(dir.path()),
              (std::set<std::string>{".istvzn_b.txt.12ab34cd56", "settings.ini", kLockFileName}));
    write_list_file(names_file_path(dir.path(), "b"), {"A"});
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"istvzn_b.txt", "settings.ini", kLockFileName}));
}

}  // namespace
}  // namespace tarilon
