// tarilon-cli's output: the bytes to a file or a pipe, the characters to a
// Windows console, and a stream that takes nothing reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/console_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#endif

namespace tarilon::cli {
namespace {

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

std::string read_back(std::FILE* f) {
    std::rewind(f);
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, n);
    }
    return bytes;
}

// A file gets the UTF-8 bytes as they are, LF line ends untouched, after what
// the stream had buffered before; also a text larger than a console's piece.
TEST(ConsoleOutput, AFileGetsTheBytesAsTheyAre) {
    const std::string russian = "Использование: tarilon-cli КОМАНДА\n";
    std::string long_text;
    while (long_text.size() < 40000) {
        long_text += russian;
    }
    for (const std::string& text : {russian, long_text, std::string()}) {
        const File f(std::tmpfile());
        ASSERT_NE(f, nullptr);
        std::fputs("before ", f.get());
        ASSERT_TRUE(write_output(f.get(), text));
        EXPECT_EQ(read_back(f.get()), "before " + text);
    }
}

#ifndef _WIN32
TEST(ConsoleOutput, AFullDiskIsNoSuccess) {
    const File full(std::fopen("/dev/full", "w"));
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_FALSE(write_output(full.get(), "Пять\n"));
}
#endif

#ifdef _WIN32
// The console's characters from the start of its cursor's row on.
std::wstring console_row_text(HANDLE console, SHORT row, DWORD length) {
    std::wstring text(length, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, text.data(), length, COORD{0, row}, &read);
    text.resize(read);
    return text;
}

// Written to a console the Russian text shows as its letters, whatever the
// console's code page; bytes would show as "╨Ш╤Б…" under code page 866.
TEST(ConsoleOutput, AConsoleShowsTheCharacters) {
    // A console of the test's own, whatever the process was started with.
    FreeConsole();
    AllocConsole();
    const HANDLE handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(handle, &info) == 0) {
        GTEST_SKIP() << "no console here (error " << GetLastError() << ")";
    }
    SetConsoleOutputCP(866);
    // A stream on the console, as a program started in it has its standard output.
    const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    const File console(_fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(output), _O_WRONLY | _O_BINARY), "wb"));
    ASSERT_NE(console, nullptr);
    // From the start of a fresh row.
    ASSERT_TRUE(write_output(console.get(), "\n"));
    ASSERT_NE(GetConsoleScreenBufferInfo(handle, &info), 0);
    const SHORT row = info.dwCursorPosition.Y;

    ASSERT_TRUE(write_output(console.get(), "Использование: tarilon-cli № 5"));
    EXPECT_EQ(console_row_text(handle, row, 30), L"Использование: tarilon-cli № 5");
    CloseHandle(handle);
}
#endif

}  // namespace
}  // namespace tarilon::cli
