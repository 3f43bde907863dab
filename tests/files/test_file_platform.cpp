// The file layer where systems differ: names of any letters through the wide API, the bytes as they are, the
// read-only attribute, files other programs hold, the codes of GetLastError.
#include <gtest/gtest.h>

#include "files/atomic_file.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <chrono>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "file_replacer.h"
#include "files/file_bytes.h"
#include "scratch_fs.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::dir_listing;
using test::file_bytes;
using test::put_file;
using test::ScratchDir;

constexpr std::size_t kLimit = 1 << 20;

// The error code a call threw, or none.
template <class F>
std::error_code code_of(F&& call) {
    try {
        call();
    } catch (const std::system_error& e) {
        return e.code();
    }
    return {};
}

TEST(AtomicFile, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    const fs::path target = dir.path() / "settings.ini";
    put_file(target, std::string(5000, 'o'));
    write_file_atomically(target, "a=1\r\n");
    EXPECT_EQ(file_bytes(target), "a=1\r\n");
    write_file_atomically(target, "");
    EXPECT_EQ(file_bytes(target), "");
    EXPECT_EQ(dir_listing(dir.path()), std::set<std::string>{"settings.ini"});
}

// No text mode anywhere: CR LF stays CR LF, a bare LF is not made CR LF, and
// Ctrl+Z, which ends a text-mode read on Windows, is a byte like any other.
TEST(AtomicFile, WritesAndReadsTheBytesAsTheyAre) {
    ScratchDir dir;
    const fs::path target = dir.path() / "codes_b.txt";
    const std::string bytes = std::string(
                                  "a\r\nb\nc\r\r\n\x1a"
                                  "d\0e\xff\x98",
                                  14) +
                              "\r\n";
    write_file_atomically(target, bytes);
    EXPECT_EQ(file_bytes(target), bytes);
    EXPECT_EQ(read_file_bytes(target, kLimit), bytes);
}

TEST(AtomicFile, DirectoryAndFileNamesOfCyrillicLetters) {
    ScratchDir scratch;
    const fs::path dir = scratch.path() / fs::path(u8"Бухгалтерия 2026");
    fs::create_directory(dir);
    const fs::path target = dir / fs::path(u8"источники ёЁ.txt");
    write_file_atomically(target, "1\r\n");
    write_file_atomically(target, "2\r\n");
    EXPECT_EQ(read_file_bytes(target, kLimit), "2\r\n");
    EXPECT_EQ(dir_listing(scratch.path()), std::set<std::string>{"Бухгалтерия 2026"});
    EXPECT_EQ(dir_listing(dir), std::set<std::string>{"источники ёЁ.txt"});
    EXPECT_TRUE(create_file_if_absent(dir / fs::path(u8"пусто.ini")));
    EXPECT_FALSE(create_file_if_absent(dir / fs::path(u8"пусто.ini")));
}

TEST(AtomicFile, ATargetThatIsADirectoryIsRefusedAndKept) {
    ScratchDir dir;
    const fs::path target = dir.path() / "settings.ini";
    fs::create_directory(target);
    put_file(target / "inside", "x");
    const std::error_code code = code_of([&] { write_file_atomically(target, "a=1\r\n"); });
    EXPECT_EQ(code, std::errc::is_a_directory);
    EXPECT_EQ(file_bytes(target / "inside"), "x");
    EXPECT_EQ(dir_listing(dir.path()), std::set<std::string>{"settings.ini"});
}

TEST(AtomicFile, AMissingDirectoryIsReportedAsNotFound) {
    ScratchDir dir;
    EXPECT_EQ(code_of([&] { write_file_atomically(dir.path() / "none" / "settings.ini", "a"); }),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(code_of([&] { read_file_bytes(dir.path() / "none.ini", kLimit); }), std::errc::no_such_file_or_directory);
}

// Readings of a file that another thread replaces again and again, as another
// copy of the program saving its settings does: every reading gets the old or
// the new content whole, and neither side is refused (on Windows a replace
// and an open that meet refuse each other for a moment; both try again). The
// reader reads every millisecond or so, as often as any copy of the program
// reads a file; one that never lets go of it for longer than between two
// calls would keep the replace out on Windows.
TEST(AtomicFile, ReadingsDuringReplacesGetOneContentWholeAndNoneIsRefused) {
    ScratchDir dir;
    const fs::path target = dir.path() / "settings.ini";
    const std::string a(3000, 'a');
    const std::string b(5000, 'b');
    write_file_atomically(target, a);
    test::FileReplacer writer(target, a, b);
    int refused = 0;
    int mixed = 0;
    std::string read_failure;
    // As many readings as it takes for the file to have changed a few times under them.
    for (int i = 0; i < 200 || (writer.writes() < 10 && !writer.failed()); ++i) {
        try {
            const std::string got = read_file_bytes(target, kLimit);
            mixed += got != a && got != b ? 1 : 0;
        } catch (const std::system_error& e) {
            ++refused;
            read_failure = e.what();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.stop();
    EXPECT_EQ(refused, 0) << read_failure;
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(writer.failure(), "");
}

#if defined(_WIN32)

// The code of GetLastError itself, not the C runtime's errno.
std::error_code windows_code(DWORD code) { return {static_cast<int>(code), std::system_category()}; }

TEST(AtomicFileWindows, ReadOnlyAttributeRefusesTheReplace) {
    ScratchDir dir;
    const fs::path target = dir.path() / "settings.ini";
    put_file(target, "a=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(code_of([&] { write_file_atomically(target, "a=2\r\n"); }), std::errc::permission_denied);
    EXPECT_EQ(file_bytes(target), "a=1\r\n");
    EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(dir_listing(dir.path()), std::set<std::string>{"settings.ini"});
    // Readable all the same.
    EXPECT_EQ(read_file_bytes(target, kLimit), "a=1\r\n");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holding the file open (a text editor or a spreadsheet, say):
// whether Windows lets the rename through depends on how it opened the file
// and on the Windows version, but the file holds the old or the new content
// whole, and no temporary file is left.
TEST(AtomicFileWindows, AFileHeldByAnotherProgramIsReplacedWholeOrNotAtAll) {
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE},
                              DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
        ScratchDir dir;
        const fs::path target = dir.path() / "settings.ini";
        put_file(target, "old\r\n");
        HANDLE holder =
            CreateFileW(target.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const std::error_code code = code_of([&] { write_file_atomically(target, "new\r\n"); });
        CloseHandle(holder);
        const std::string now = file_bytes(target);
        if (code) {
            EXPECT_TRUE(code == windows_code(ERROR_ACCESS_DENIED) || code == windows_code(ERROR_SHARING_VIOLATION))
                << code;
            EXPECT_EQ(now, "old\r\n") << "share " << share;
        } else {
            EXPECT_EQ(now, "new\r\n") << "share " << share;
        }
        EXPECT_EQ(dir_listing(dir.path()), std::set<std::string>{"settings.ini"}) << "share " << share;
    }
}

TEST(FileBytesWindows, ReadsAFileAnotherProgramHasOpenForWriting) {
    ScratchDir dir;
    const fs::path target = dir.path() / "istvzn_b.txt";
    put_file(target, "A\r\n");
    HANDLE writer = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(read_file_bytes(target, kLimit), "A\r\n");
    CloseHandle(writer);
}

// Another program holding the file without sharing it, a moment as a save
// replacing it does, or throughout: the read waits for it about two seconds
// at the most, then says the file is in use. A directory is refused at once.
TEST(FileBytesWindows, AFileHeldWithoutSharingIsReadOnceLetGoOrIsASharingViolation) {
    ScratchDir dir;
    const fs::path target = dir.path() / "settings.ini";
    put_file(target, "a=1\r\n");
    for (const bool let_go : {true, false}) {
        HANDLE holder =
            CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        std::thread release;
        if (let_go) {
            release = std::thread([holder] {
                Sleep(100);
                CloseHandle(holder);
            });
        }
        std::string got;
        const std::error_code code = code_of([&] { got = read_file_bytes(target, kLimit); });
        if (let_go) {
            release.join();
            EXPECT_FALSE(code) << code;
            EXPECT_EQ(got, "a=1\r\n");
        } else {
            CloseHandle(holder);
            EXPECT_EQ(code, windows_code(ERROR_SHARING_VIOLATION));
        }
    }
}

TEST(FileBytesWindows, FailuresCarryTheCodeOfGetLastError) {
    ScratchDir dir;
    EXPECT_EQ(code_of([&] { read_file_bytes(dir.path() / "none.ini", kLimit); }), windows_code(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(code_of([&] { read_file_bytes(dir.path() / "none" / "x.ini", kLimit); }),
              windows_code(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(code_of([&] { read_file_bytes(dir.path(), kLimit); }), windows_code(ERROR_ACCESS_DENIED));
    EXPECT_EQ(code_of([&] { create_file_if_absent(dir.path() / "a<b.ini"); }), windows_code(ERROR_INVALID_NAME));
    EXPECT_EQ(code_of([&] { write_file_atomically(dir.path() / "a|b.ini", "x"); }), windows_code(ERROR_INVALID_NAME));
    EXPECT_TRUE(dir_listing(dir.path()).empty());
}

#endif

}  // namespace
}  // namespace tarilon
