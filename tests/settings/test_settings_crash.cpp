// A save killed at any moment leaves the settings file with the old or the new content whole.
#include <gtest/gtest.h>

#if defined(_WIN32)

// The children are made by fork, which Windows lacks.
TEST(SettingsCrash, KilledSavesLeaveTheOldOrTheNewContentWhole) {
    GTEST_SKIP() << "the saves are killed in children made by fork(), which Windows has not";
}
TEST(SettingsCrash, KilledListSavesLeaveTheOldOrTheNewListWhole) {
    GTEST_SKIP() << "the saves are killed in children made by fork(), which Windows has not";
}

#else

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "scratch_fs.h"
#include "settings/list_file.h"
#include "settings/settings_store.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::put_file;
using test::ScratchDir;

constexpr int kKills = 300;

// A file large enough that writing it takes a while: many entries, lines
// without "=", and the one entry the child keeps changing.
std::string settings_content(char fill) {
    std::string content;
    for (int i = 0; i < 2000; ++i) {
        content += "key_" + std::to_string(i) + "=" + std::string(40, static_cast<char>('a' + i % 26)) + "\r\n";
        if (i % 100 == 0) {
            content += "[line without equals " + std::to_string(i) + "]\r\n";
        }
        if (i == 1000) {
            content += "bd_from=" + std::string(8000, fill) + "\r\n";
        }
    }
    return content;
}

// Forks a child that runs `save_pair(0)`, `save_pair(1)`, ... without end,
// writing a byte to a pipe after each save; kills it with SIGKILL at random
// moments after its first save and calls `check` after every kill.
template <class Save, class Check>
void kill_while_saving(Save save, Check check, int& saves_seen) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    for (int kill_no = 0; kill_no < kKills; ++kill_no) {
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_fds[0]);
            try {
                for (unsigned n = 0;; ++n) {
                    save(n % 2);
                    const char done = 1;
                    if (::write(pipe_fds[1], &done, 1) != 1) {
                        ::_exit(3);
                    }
                }
            } catch (...) {
                ::_exit(2);
            }
        }
        ::close(pipe_fds[1]);
        char done = 0;
        ASSERT_EQ(::read(pipe_fds[0], &done, 1), 1) << "the child failed before its first save";
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        ssize_t n = 0;
        char buffer[4096];
        saves_seen += 1;
        while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
            saves_seen += static_cast<int>(n);
        }
        ::close(pipe_fds[0]);
        check(kill_no);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// The hidden temporary files that killed saves leave beside the file.
int leftover_temp_files(const std::filesystem::path& dir, const std::string& name) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("." + name + ".", 0) == 0) {
            ++count;
        }
    }
    return count;
}

TEST(SettingsCrash, KilledSavesLeaveTheOldOrTheNewContentWhole) {
    ScratchDir dir;
    const std::string old_content = settings_content('A');
    const std::string new_content = settings_content('B');
    put_file(dir.path() / "settings.ini", old_content);
    int saves = 0;
    int kills = 0;
    int seen_old = 0;
    kill_while_saving(
        [&](unsigned which) {
            SettingsStore store(dir.path());
            store.SaveIni("bd_from", std::string(8000, which == 0 ? 'B' : 'A'));
        },
        [&](int kill_no) {
            const std::string now = file_bytes(dir.path() / "settings.ini");
            ASSERT_TRUE(now == old_content || now == new_content)
                << "after kill " << kill_no << " the file holds " << now.size() << " bytes of neither content";
            seen_old += now == old_content ? 1 : 0;
            ++kills;
        },
        saves);
    EXPECT_EQ(kills, kKills);
    const int temps = leftover_temp_files(dir.path(), "settings.ini");
    std::cout << "kills survived: " << kills << ", saves completed by the children: " << saves << ", old content found "
              << seen_old << " times, new " << kills - seen_old
              << " times, temporary files left by killed saves: " << temps << "\n";
    EXPECT_GT(saves, kills);  // the children did save between the kills
    EXPECT_LE(temps, kills);

    // One normal save clears what the killed saves left behind.
    SettingsStore(dir.path()).SaveIni("bd_from", "C");
    EXPECT_EQ(leftover_temp_files(dir.path(), "settings.ini"), 0);
    EXPECT_EQ(SettingsStore(dir.path()).ReadIni("bd_from"), "C");
}

TEST(SettingsCrash, KilledListSavesLeaveTheOldOrTheNewListWhole) {
    ScratchDir dir;
    std::vector<std::string> one;
    std::vector<std::string> two;
    for (int i = 0; i < 3000; ++i) {
        one.push_back("source " + std::to_string(i));
        two.push_back("code " + std::to_string(i * 7));
    }
    const auto path = names_file_path(dir.path(), "vb");
    write_list_file(path, one);
    const std::string one_bytes = join_list(one);
    const std::string two_bytes = join_list(two);
    int saves = 0;
    int kills = 0;
    kill_while_saving([&](unsigned which) { write_list_file(path, which == 0 ? two : one); },
                      [&](int kill_no) {
                          const std::string now = file_bytes(path);
                          ASSERT_TRUE(now == one_bytes || now == two_bytes)
                              << "after kill " << kill_no << " the list holds " << now.size() << " bytes of neither";
                          ++kills;
                      },
                      saves);
    EXPECT_EQ(kills, kKills);
    std::cout << "list kills survived: " << kills << ", saves completed: " << saves
              << ", temporary files left by killed saves: " << leftover_temp_files(dir.path(), "istvzn_vb.txt") << "\n";

    // One normal save clears what the killed saves left behind.
    write_list_file(path, {"last"});
    EXPECT_EQ(leftover_temp_files(dir.path(), "istvzn_vb.txt"), 0);
    EXPECT_EQ(read_list_file(path), std::vector<std::string>{"last"});
}

}  // namespace
}  // namespace tarilon

#endif
