#include <gtest/gtest.h>

#include <system_error>

#include "files/atomic_file.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::put_file;
using test::ScratchDir;
using test::w;

// A limit no file of these tests comes near.
constexpr std::size_t kAnySize = std::size_t{1} << 20;

// Restores the current directory at the end of a test that changes it.
class InDirectory {
public:
    explicit InDirectory(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(old_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path old_;
};

TEST(FileError, MessagesNameTheFullPathWhateverTheCallerGave) {
    ScratchDir dir;
    const InDirectory in(dir.path());
    const fs::path full = dir.path() / "sub" / "codes_b.txt";
    EXPECT_EQ(path_text("sub/codes_b.txt"), full.string());
    EXPECT_EQ(path_text(full), full.string());
    EXPECT_EQ(std::string(cannot_open_file("sub/codes_b.txt").what()), message(Msg::FileOpenFailed, {full.string()}));
    EXPECT_EQ(std::string(cannot_create_file("sub/codes_b.txt").what()),
              message(Msg::FileCreateFailed, {full.string()}));
}

// The hint of a file the user put elsewhere names that file's folder; the
// program's own files keep the program's folder; reasons without a folder in
// their hint are the same for both.
TEST(FileError, AFileElsewhereHasItsOwnFolderInTheHint) {
    ScratchDir dir;
    const InDirectory in(dir.path());
    const fs::path relative = fs::path("out") / "page.pdf";
    const std::string folder = (dir.path() / "out").string();
    const struct {
        int code;
        FileAccess access;
        Msg program;
        Msg own;  // with the folder as its argument, or Count for the same reason as the program's
    } cases[] = {
        {ENOENT, FileAccess::Write, Msg::ReasonNotFound, Msg::ReasonNotFoundIn},
        {ENOENT, FileAccess::Read, Msg::ReasonNotFound, Msg::ReasonNotFoundIn},
        {EACCES, FileAccess::Write, Msg::ReasonWriteDenied, Msg::ReasonWriteDeniedIn},
        {EROFS, FileAccess::Write, Msg::ReasonWriteDenied, Msg::ReasonWriteDeniedIn},
        {EACCES, FileAccess::Read, Msg::ReasonReadDenied, Msg::ReasonReadDeniedIn},
        {ENOSPC, FileAccess::Write, Msg::ReasonDiskFull, Msg::Count},
        {EISDIR, FileAccess::Write, Msg::ReasonIsDirectory, Msg::Count},
        {ENOTDIR, FileAccess::Write, Msg::ReasonNotADirectory, Msg::Count},
        {EMFILE, FileAccess::Read, Msg::ReasonTooManyFiles, Msg::Count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::error_code code(c.code, std::generic_category());
        const Msg step = c.access == FileAccess::Read ? Msg::FileReadFailed : Msg::FileWriteFailed;
        const std::string shown = (dir.path() / relative).string();
        EXPECT_EQ(file_failed(relative, code, c.access).what(), message(step, {shown, message(c.program)}));
        const std::string own = c.own == Msg::Count ? message(c.program) : message(c.own, {folder});
        EXPECT_EQ(file_failed(relative, code, c.access, FileFolder::Own).what(), message(step, {shown, own}));
    }
    EXPECT_EQ(test::u(message(Msg::ReasonWriteDeniedIn, {"/usr"})),
              "нет прав на запись. Проверьте права на файл и папку «/usr» или выберите другую папку");
}

TEST(FileError, ThePathIsShownInWindows1251) {
    ScratchDir dir;
    const fs::path cyrillic = dir.path() / fs::path(u8"Бюджет") / "istvzn_b.txt";
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(path_text(cyrillic), dir.path().string() + sep + w("Бюджет") + sep + "istvzn_b.txt");
}

// Opening and reading fail apart: the help file tells the two to the user.
TEST(FileBytes, OpeningAndReadingFailApart) {
    ScratchDir dir;
    put_file(dir.path() / "a.txt", std::string("A\0B\r\n", 5));
    EXPECT_EQ(read_file_bytes(dir.path() / "a.txt", kAnySize), std::string("A\0B\r\n", 5));

    const struct {
        const char* what;
        fs::path path;
        std::error_code code;
    } cannot_open[] = {
#if defined(_WIN32)
        {"missing", dir.path() / "missing.txt", {2, std::system_category()}},  // ERROR_FILE_NOT_FOUND
        {"a directory", dir.path(), {5, std::system_category()}},              // ERROR_ACCESS_DENIED
#else
        {"missing", dir.path() / "missing.txt", {ENOENT, std::generic_category()}},
        {"a directory", dir.path(), {EISDIR, std::generic_category()}},
#endif
    };
    for (const auto& c : cannot_open) {
        SCOPED_TRACE(c.what);
        try {
            read_file_bytes(c.path, kAnySize);
            ADD_FAILURE() << "no error";
        } catch (const FileReadError&) {
            ADD_FAILURE() << "reported as a failure midway";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), c.code);
        }
    }
#if !defined(_WIN32)
    // The kernel refuses to read this process's memory at offset 0 with EIO
    // (Windows has no such file to fail a read midway).
    fs::create_symlink("/proc/self/mem", dir.path() / "mem");
    EXPECT_THROW(read_file_bytes(dir.path() / "mem", kAnySize), FileReadError);
#endif
}

TEST(FileBytes, CreatesAnEmptyFileOnlyWhereNoneIs) {
    ScratchDir dir;
    EXPECT_TRUE(create_file_if_absent(dir.path() / "settings.ini"));
    EXPECT_EQ(read_file_bytes(dir.path() / "settings.ini", kAnySize), "");
    write_file_atomically(dir.path() / "settings.ini", "a=1\r\n");
    EXPECT_FALSE(create_file_if_absent(dir.path() / "settings.ini"));
    EXPECT_EQ(read_file_bytes(dir.path() / "settings.ini", kAnySize), "a=1\r\n");
    EXPECT_THROW(create_file_if_absent(dir.path() / "no" / "settings.ini"), std::system_error);
}

}  // namespace
}  // namespace tarilon
