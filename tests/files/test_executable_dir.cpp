#include <gtest/gtest.h>

#include "files/executable_dir.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <string>

#include "scratch_fs.h"

#if !defined(_WIN32)
extern char** environ;
#endif

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::ScratchDir;

// Runs the program with one argument and returns its exit status (-1 when it
// could not be started). On Windows by its UTF-16 name.
int run_program(const fs::path& program, const fs::path& argument) {
#if defined(_WIN32)
    std::wstring command_line = L"\"" + program.wstring() + L"\" \"" + argument.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
#else
    const std::string name = program.string();
    const std::string arg = argument.string();
    char* argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(ExecutableDir, IsTheDirectoryOfTheRunningProgram) {
    const fs::path dir = executable_dir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_TRUE(fs::equivalent(dir, TARILON_TEST_BIN_DIR)) << dir;
}

TEST(ExecutableDir, DoesNotDependOnTheCurrentDirectory) {
    ScratchDir scratch;
    const fs::path before = executable_dir();
    const fs::path cwd = fs::current_path();
    fs::current_path(scratch.path());
    const fs::path elsewhere = executable_dir();
    fs::current_path(cwd);
    EXPECT_EQ(elsewhere, before);
}

// The program copied into a directory whose name the ANSI code page of a
// western Windows cannot spell: the name must come back whole.
TEST(ExecutableDir, NamesADirectoryOfCyrillicLettersWhole) {
    ScratchDir scratch;
    const fs::path dir = scratch.path() / fs::path(u8"Бухгалтерия 2026");
    fs::create_directory(dir);
    const fs::path probe = fs::path(TARILON_EXE_DIR_PROBE);
    const fs::path copy = dir / probe.filename();
    fs::copy_file(probe, copy);
    const fs::path out = scratch.path() / "dir.txt";
    ASSERT_EQ(run_program(copy, out), 0);
    const std::string utf8 = file_bytes(out);
    const fs::path reported(std::u8string(utf8.begin(), utf8.end()));
    const std::u8string name = reported.filename().u8string();
    EXPECT_EQ(std::string(name.begin(), name.end()), "Бухгалтерия 2026");
    EXPECT_TRUE(fs::equivalent(reported, dir)) << utf8;
}

}  // namespace
}  // namespace tarilon
