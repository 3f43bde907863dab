/*
 * Checks that reload_codes reads four text files from a directory and fills the name and code
 * lists of both tabs from them. The tests write real files into a temporary directory, call the
 * function and look at the boxes. A reload replaces the earlier lists. A file that cannot be read
 * empties its own lists, the remaining files are still loaded, and the failures are reported
 * together in one exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/error.h"
#include "entry/reload_codes.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

class ReloadCodes : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number in the name keeps test processes running side by side out of each
        // other's directory, which TearDown removes.
        dir = fs::temp_directory_path() / ("tarilon_reload_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write("istvzn_b.txt", "A\r\nB\r\nC\r\n");
        write("codes_b.txt", "1\r\n2\r\n3\r\n");
        write("istvzn_vb.txt", "P\nQ");  // LF, no final line break
        // A lone carriage return ends a line too, and the final one adds no empty entry: this file
        // gives exactly 7 and 8.
        write("codes_vb.txt", "7\r8\r");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& content) const {
        // Binary mode keeps the line breaks as given; text mode on Windows would turn "\n" into
        // "\r\n". The temporary stream is closed at the end of the statement, so the content is
        // written before a reload reads it.
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    fs::path dir;
    EntryModel budget{AccountKind::Budget, ','};
    EntryModel off_budget{AccountKind::OffBudget, ','};
};

TEST_F(ReloadCodes, FillsTheSixteenBoxesOfBothTabs) {
    reload_codes(dir, budget, off_budget);
    for (int row = 0; row < EntryModel::kRows; ++row) {
        EXPECT_EQ(budget.name(row).items(), (Items{"A", "B", "C"}));
        EXPECT_EQ(budget.code(row).items(), (Items{"1", "2", "3"}));
        EXPECT_EQ(off_budget.name(row).items(), (row == 0 ? Items{"P", "Q"} : Items{"", "P", "Q"}));
        EXPECT_EQ(off_budget.code(row).items(), (Items{"7", "8"}));
    }
    EXPECT_EQ(budget.name(0).text(), "A");
    EXPECT_EQ(budget.code(0).text(), "1");
    EXPECT_EQ(off_budget.name(0).text(), "P");
    EXPECT_EQ(off_budget.code(0).text(), "7");
    EXPECT_EQ(budget.total().text(), "");
}

TEST_F(ReloadCodes, AReloadReplacesTheListsInsteadOfAddingToThem) {
    reload_codes(dir, budget, off_budget);
    // One code where there were three shows that old entries are gone, while the untouched
    // off-budget names must not gain a second empty entry.
    write("codes_b.txt", "5\r\n");
    reload_codes(dir, budget, off_budget);
    EXPECT_EQ(budget.code(3).items(), Items{"5"});
    EXPECT_EQ(off_budget.name(2).items(), (Items{"", "P", "Q"}));
}

// Which boxes a file fills: the names or the codes of one tab.
struct ListOf {
    const char* file;
    bool off_budget;
    bool names;
};
// The order of this array matters: the expected message is built by walking through it, so it has
// to follow the order in which reload_codes reads the files.
constexpr ListOf kLists[] = {{"istvzn_vb.txt", true, true},
                             {"istvzn_b.txt", false, true},
                             {"codes_vb.txt", true, false},
                             {"codes_b.txt", false, false}};

class ReloadCodesMissing : public ReloadCodes, public ::testing::WithParamInterface<std::vector<std::string>> {};

// A file that cannot be read empties only its own boxes; every failure is
// told, one a line, in the order of reading.
TEST_P(ReloadCodesMissing, FillsEveryListItCanReadAndTellsTheOthers) {
    const std::vector<std::string>& unreadable = GetParam();
    reload_codes(dir, budget, off_budget);  // full lists first: the failing reload empties them
    std::string expected;
    for (const ListOf& list : kLists) {
        if (std::find(unreadable.begin(), unreadable.end(), list.file) != unreadable.end()) {
            // The file has to go first, since a directory cannot be created under a name already
            // in use.
            fs::remove(dir / list.file);
            fs::create_directory(dir / list.file);  // a directory in place of the file cannot be read either
            expected +=
                (expected.empty() ? "" : ".\n") + test::read_failed((dir / list.file).string(), Msg::ReasonIsDirectory);
        }
    }
    EXPECT_EQ(test::message_of([&] { reload_codes(dir, budget, off_budget); }), expected);
    for (const ListOf& list : kLists) {
        const bool empty = std::find(unreadable.begin(), unreadable.end(), list.file) != unreadable.end();
        EntryModel& model = list.off_budget ? off_budget : budget;
        for (int row = 0; row < EntryModel::kRows; ++row) {
            const auto& items = list.names ? model.name(row).items() : model.code(row).items();
            // Off-budget names in rows 2 to 4 must lose their empty entry as well, so a failed
            // file leaves a list with no items.
            EXPECT_EQ(items.empty(), empty) << list.file << " row " << row;
        }
    }
    if (std::find(unreadable.begin(), unreadable.end(), "istvzn_b.txt") == unreadable.end()) {
        EXPECT_EQ(budget.name(0).text(), "A") << "row 1 shows its first name";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReloadCodesMissing,
    ::testing::Values(std::vector<std::string>{"istvzn_vb.txt"}, std::vector<std::string>{"istvzn_b.txt"},
                      std::vector<std::string>{"codes_vb.txt"}, std::vector<std::string>{"codes_b.txt"},
                      // a portable copy with the budget lists only
                      std::vector<std::string>{"istvzn_vb.txt", "codes_vb.txt"},
                      std::vector<std::string>{"istvzn_vb.txt", "istvzn_b.txt", "codes_vb.txt", "codes_b.txt"}));

}  // namespace
}  // namespace tarilon
