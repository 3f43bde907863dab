#include <gtest/gtest.h>

#include <vector>

#include "core/error.h"
#include "files/dir_lock.h"
#include "scratch_fs.h"
#include "settings/list_file.h"
#include "support.h"

namespace tarilon {
namespace {

using test::dir_listing;
using test::file_bytes;
using test::message_of;
using test::put_file;
using test::read_failed;
using test::save_failed;
using test::ScratchDir;
using test::w;
using Entries = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string content;
    Entries entries;
};

class ListFileRead : public ::testing::TestWithParam<SplitCase> {};

// The same entries from the content, and from a file of that content.
TEST_P(ListFileRead, GivesTheEntries) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(split_list(c.content), c.entries);
    ScratchDir dir;
    put_file(dir.path() / "istvzn_b.txt", c.content);
    EXPECT_EQ(read_list_file(dir.path() / "istvzn_b.txt"), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Contents, ListFileRead,
                         ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneWithoutBreak", "A", {"A"}},
                                           SplitCase{"OneWithCrLf", "A\r\n", {"A"}},
                                           SplitCase{"OneWithLf", "A\n", {"A"}}, SplitCase{"OneWithCr", "A\r", {"A"}},
                                           SplitCase{"ThreeCrLfWithoutLastBreak", "A\r\nB\r\nC", {"A", "B", "C"}},
                                           SplitCase{"ThreeCrLf", "A\r\nB\r\nC\r\n", {"A", "B", "C"}},
                                           SplitCase{"ThreeLf", "A\nB\nC\n", {"A", "B", "C"}},
                                           SplitCase{"ThreeCr", "A\rB\rC\r", {"A", "B", "C"}},
                                           SplitCase{"MixedBreaks", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
                                           SplitCase{"TwoBreaksAtTheEndMakeAnEmptyLastEntry", "A\r\n\r\n", {"A", ""}},
                                           SplitCase{"OnlyABreakIsOneEmptyEntry", "\r\n", {""}},
                                           SplitCase{"EmptyEntriesInside", "\n\nA\r\r", {"", "", "A", ""}},
                                           SplitCase{"LfThenCrAreTwoBreaks", "A\n\rB", {"A", "", "B"}},
                                           SplitCase{"CrThenCrLf", "A\r\r\nB", {"A", "", "B"}},
                                           SplitCase{"NothingTrimmed", "  A  \r\n\tB=1;\r\n", {"  A  ", "\tB=1;"}}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ListFileJoin, PutsCrLfAfterEveryEntry) {
    EXPECT_EQ(join_list({}), "");
    EXPECT_EQ(join_list({""}), "\r\n");
    EXPECT_EQ(join_list({"A", "", "B"}), "A\r\n\r\nB\r\n");
}

class ListFileWrite : public ::testing::Test {
protected:
    std::filesystem::path names() const { return names_file_path(dir.path(), "b"); }
    ScratchDir dir;
};

TEST_F(ListFileWrite, FileNamesOfTheKinds) {
    EXPECT_EQ(names_file_path(dir.path(), "b"), dir.path() / "istvzn_b.txt");
    EXPECT_EQ(codes_file_path(dir.path(), "b"), dir.path() / "codes_b.txt");
    EXPECT_EQ(names_file_path(dir.path(), "vb"), dir.path() / "istvzn_vb.txt");
    EXPECT_EQ(codes_file_path(dir.path(), "vb"), dir.path() / "codes_vb.txt");
}

TEST_F(ListFileWrite, WritesTheWholeListWithCrLfAndReadsItBack) {
    put_file(names(), "old 1\nold 2\nold 3\nold 4\n");
    const Entries entries = {w("Доходы от оказания услуг"), "", w("Прочие")};
    write_list_file(names(), entries);
    EXPECT_EQ(file_bytes(names()), w("Доходы от оказания услуг") + "\r\n\r\n" + w("Прочие") + "\r\n");
    EXPECT_EQ(read_list_file(names()), entries);
    // Beside the list only the directory's lock file: no temporary file is left.
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"istvzn_b.txt", kLockFileName}));
}

TEST_F(ListFileWrite, NoEntriesWriteAnEmptyFile) {
    write_list_file(names(), {});
    EXPECT_EQ(file_bytes(names()), "");
    EXPECT_TRUE(read_list_file(names()).empty());
}

TEST_F(ListFileWrite, OneBlankEntryIsOneEmptyLine) {
    write_list_file(names(), {""});
    EXPECT_EQ(file_bytes(names()), "\r\n");
    EXPECT_EQ(read_list_file(names()), Entries{""});
}

TEST_F(ListFileWrite, FiftyEntriesRoundTrip) {
    Entries entries;
    std::string bytes;
    for (int i = 1; i <= 50; ++i) {
        entries.push_back(w("Источник ") + std::to_string(i));
        bytes += entries.back() + "\r\n";
    }
    write_list_file(names(), entries);
    EXPECT_EQ(file_bytes(names()), bytes);
    EXPECT_EQ(read_list_file(names()), entries);
}

TEST_F(ListFileWrite, ReadAndWriteBackKeepsACrLfFileByteForByte) {
    const std::string bytes = w("Первый") + "\r\n" + w("Второй") + "\r\n\r\n" + w("Четвёртый") + "\r\n";
    put_file(names(), bytes);
    write_list_file(names(), read_list_file(names()));
    EXPECT_EQ(file_bytes(names()), bytes);
}

TEST_F(ListFileWrite, LfAndCrFilesAreWrittenBackWithCrLf) {
    for (const std::string& bytes : {std::string("A\nB\n"), std::string("A\rB\r"), std::string("A\rB")}) {
        put_file(names(), bytes);
        write_list_file(names(), read_list_file(names()));
        EXPECT_EQ(file_bytes(names()), "A\r\nB\r\n") << bytes;
    }
}

TEST_F(ListFileWrite, EveryByteButTheLineBreaksRoundTrips) {
    std::string entry;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            entry += static_cast<char>(b);
        }
    }
    const Entries entries = {entry, "\x98", w("Ёё") + "\x98\xad"};
    write_list_file(names(), entries);
    EXPECT_EQ(file_bytes(names()), entry + "\r\n\x98\r\n" + w("Ёё") + "\x98\xad\r\n");
    EXPECT_EQ(read_list_file(names()), entries);
}

// --- Faults -----------------------------------------------------------------

TEST(ListFileFault, MissingFileNamesTheFullPath) {
    ScratchDir dir;
    const auto path = codes_file_path(dir.path(), "vb");
    EXPECT_EQ(message_of([&] { read_list_file(path); }), read_failed(path.string(), Msg::ReasonNotFound));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ListFileFault, RelativePathIsShownInFull) {
    ScratchDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string read_message = message_of([] { read_list_file("istvzn_b.txt"); });
    const std::string write_message = message_of([] { write_list_file("missing/istvzn_b.txt", {"A"}); });
    std::filesystem::current_path(cwd);
    EXPECT_EQ(read_message, read_failed((dir.path() / "istvzn_b.txt").string(), Msg::ReasonNotFound));
    EXPECT_EQ(write_message, save_failed((dir.path() / "missing" / "istvzn_b.txt").string(), Msg::ReasonNotFound));
}

// The message shows a Cyrillic path in the program's own Windows-1251, the
// separators those of the system.
TEST(ListFileFault, PathOfCyrillicNameInTheMessage) {
    ScratchDir scratch;
    const auto dir = scratch.path() / std::filesystem::path(u8"Бухгалтерия 2026");
    std::filesystem::create_directory(dir);
    const std::u8string shown = (dir / "istvzn_b.txt").make_preferred().u8string();
    EXPECT_EQ(message_of([&] { read_list_file(dir / "istvzn_b.txt"); }),
              read_failed(w(std::string(shown.begin(), shown.end())), Msg::ReasonNotFound));
    write_list_file(dir / "istvzn_b.txt", {w("Родительская плата"), ""});
    EXPECT_EQ(file_bytes(dir / "istvzn_b.txt"), w("Родительская плата") + "\r\n\r\n");
    EXPECT_EQ(read_list_file(dir / "istvzn_b.txt"), (Entries{w("Родительская плата"), ""}));
}

TEST(ListFileFault, FileThatIsADirectory) {
    ScratchDir dir;
    const auto path = names_file_path(dir.path(), "b");
    std::filesystem::create_directory(path);
    EXPECT_EQ(message_of([&] { read_list_file(path); }), read_failed(path.string(), Msg::ReasonIsDirectory));
    EXPECT_EQ(message_of([&] { write_list_file(path, {"A"}); }), save_failed(path.string(), Msg::ReasonIsDirectory));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"istvzn_b.txt", kLockFileName}));
}

TEST(ListFileFault, ReadOnlyDirectoryReadsAndRefusesTheWrite) {
    ScratchDir scratch;
    const std::string bytes = "A\r\nB\r\n";
    const auto dir = test::make_read_only_dir(scratch, {{"istvzn_b.txt", bytes}});
    if (dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    const auto path = names_file_path(dir, "b");
    EXPECT_EQ(read_list_file(path), (Entries{"A", "B"}));
    EXPECT_EQ(message_of([&] { write_list_file(path, {"C"}); }), save_failed(path.string(), Msg::ReasonWriteDenied));
    const auto codes = codes_file_path(dir, "b");
    EXPECT_EQ(message_of([&] { write_list_file(codes, {"1"}); }), save_failed(codes.string(), Msg::ReasonWriteDenied));
    EXPECT_EQ(file_bytes(path), bytes);
    EXPECT_EQ(dir_listing(dir), std::set<std::string>{"istvzn_b.txt"});
}

TEST(ListFileFault, FullDiskKeepsTheOldList) {
    ScratchDir scratch;
    const std::string bytes = "A\r\nB\r\n";
    const auto dir = test::make_full_dir(scratch, {{"codes_vb.txt", bytes}});
    if (dir.empty()) {
        GTEST_SKIP() << "a full file system needs a small tmpfs, which only root may mount";
    }
    const auto listing = dir_listing(dir);
    const auto path = codes_file_path(dir, "vb");
    EXPECT_EQ(message_of([&] {
                  write_list_file(path, {"1", "2", "3"});
              }),
              save_failed(path.string(), Msg::ReasonDiskFull));
    EXPECT_EQ(file_bytes(path), bytes);
    EXPECT_EQ(read_list_file(path), (Entries{"A", "B"}));
    auto with_lock = listing;
    with_lock.insert(kLockFileName);
    EXPECT_EQ(dir_listing(dir), with_lock);
}

}  // namespace
}  // namespace tarilon
