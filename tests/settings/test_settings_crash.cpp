// A save killed at any moment leaves the settings file with the old or the new content whole.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "scratch_fs.h"
#include "settings/list_file.h"
#include "settings/settings_store.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::put_file;
using test::ScratchDir;

#if defined(_WIN32)
constexpr int kKills = 25;  // a process start under Wine takes a good part of a second
#else
constexpr int kKills = 300;
#endif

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

#if defined(_WIN32)

// The child is this test program again, running only the current test, with
// the parent's directory and its pipe in the environment.
constexpr wchar_t kChildDir[] = L"TARILON_SAVE_LOOP_DIR";
constexpr wchar_t kChildPipe[] = L"TARILON_SAVE_LOOP_PIPE";

std::optional<std::wstring> environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (n == 0 || n >= value.size()) {
        return std::nullopt;
    }
    value.resize(n);
    return value;
}

// The directory the test saves in: in the child the parent's, else a fresh one.
class CrashDir {
public:
    CrashDir() {
        if (const auto dir = environment(kChildDir)) {
            child_path_ = std::filesystem::path(*dir);
        } else {
            scratch_.emplace();
        }
    }
    const std::filesystem::path& path() const { return scratch_ ? scratch_->path() : child_path_; }

private:
    std::optional<ScratchDir> scratch_;
    std::filesystem::path child_path_;
};

// Starts a child that runs `save(0)`, `save(1)`, ... without end, writing a
// byte to a pipe after each save; kills it with TerminateProcess at random
// moments after its first save and calls `check` after every kill. In the
// child itself it is the saving without end.
template <class Save, class Check>
void kill_while_saving(const std::filesystem::path& dir, Save save, Check check, int& saves_seen) {
    if (const auto pipe = environment(kChildPipe)) {
        const auto out = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(*pipe)));
        try {
            for (unsigned n = 0;; ++n) {
                save(n % 2);
                const char done = 1;
                DWORD written = 0;
                if (!WriteFile(out, &done, 1, &written, nullptr)) {
                    ExitProcess(3);
                }
            }
        } catch (...) {
            ExitProcess(2);
        }
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_ms(0, 30);
    for (int kill_no = 0; kill_no < kKills; ++kill_no) {
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherit, 0));
        SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
        SetEnvironmentVariableW(kChildPipe, std::to_wstring(reinterpret_cast<std::uintptr_t>(write_end)).c_str());
        SetEnvironmentVariableW(kChildDir, dir.c_str());
        std::wstring command = L"\"" + program + L"\" --gtest_filter=" + std::wstring(filter.begin(), filter.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = nul;
        startup.hStdError = nul;
        PROCESS_INFORMATION child{};
        const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            nullptr, &startup, &child);
        SetEnvironmentVariableW(kChildPipe, nullptr);
        SetEnvironmentVariableW(kChildDir, nullptr);
        CloseHandle(write_end);
        ASSERT_TRUE(started) << "error " << GetLastError();
        char done = 0;
        DWORD n = 0;
        const BOOL first = ReadFile(read_end, &done, 1, &n, nullptr);
        if (!first || n != 1) {
            TerminateProcess(child.hProcess, 99);
            WaitForSingleObject(child.hProcess, INFINITE);
        }
        ASSERT_TRUE(first && n == 1) << "the child failed before its first save";
        Sleep(static_cast<DWORD>(delay_ms(random)));
        TerminateProcess(child.hProcess, 99);
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        ASSERT_EQ(code, 99u) << "the child ended by itself";
        saves_seen += 1;
        char buffer[4096];
        while (ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0) {
            saves_seen += static_cast<int>(n);
        }
        CloseHandle(read_end);
        check(kill_no);
        if (::testing::Test::HasFatalFailure()) {
            break;
        }
    }
    CloseHandle(nul);
}

#else

using CrashDir = ScratchDir;

// Forks a child that runs `save(0)`, `save(1)`, ... without end,
// writing a byte to a pipe after each save; kills it with SIGKILL at random
// moments after its first save and calls `check` after every kill.
template <class Save, class Check>
void kill_while_saving([[maybe_unused]] const std::filesystem::path& dir, Save save, Check check, int& saves_seen) {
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

#endif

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
    const CrashDir dir;
    const std::string old_content = settings_content('A');
    const std::string new_content = settings_content('B');
    put_file(dir.path() / "settings.ini", old_content);
    int saves = 0;
    int kills = 0;
    int seen_old = 0;
    kill_while_saving(
        dir.path(),
        [&](unsigned which) {
            SettingsStore store(dir.path());
            store.set("bd_from", std::string(8000, which == 0 ? 'B' : 'A'));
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
    SettingsStore(dir.path()).set("bd_from", "C");
    EXPECT_EQ(leftover_temp_files(dir.path(), "settings.ini"), 0);
    EXPECT_EQ(SettingsStore(dir.path()).value("bd_from"), "C");
}

TEST(SettingsCrash, KilledListSavesLeaveTheOldOrTheNewListWhole) {
    const CrashDir dir;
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
    kill_while_saving(
        dir.path(), [&](unsigned which) { write_list_file(path, which == 0 ? two : one); },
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
