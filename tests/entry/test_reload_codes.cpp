#include <gtest/gtest.h>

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
        dir = fs::temp_directory_path() / ("tarilon_reload_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write("istvzn_b.txt", "A\r\nB\r\nC\r\n");
        write("codes_b.txt", "1\r\n2\r\n3\r\n");
        write("istvzn_vb.txt", "P\nQ");  // LF, no final line break
        write("codes_vb.txt", "7\r8\r");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& content) const {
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
    write("codes_b.txt", "5\r\n");
    reload_codes(dir, budget, off_budget);
    EXPECT_EQ(budget.code(3).items(), Items{"5"});
    EXPECT_EQ(off_budget.name(2).items(), (Items{"", "P", "Q"}));
}

struct MissingCase {
    const char* file;
    bool off_budget_names, budget_names, off_budget_codes;  // filled before the failure
};

class ReloadCodesMissing : public ReloadCodes, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(ReloadCodesMissing, StopsAtTheFileThatCannotBeOpened) {
    const MissingCase& c = GetParam();
    reload_codes(dir, budget, off_budget);  // full lists first: the failing reload empties them
    fs::remove(dir / c.file);
    fs::create_directory(dir / c.file);  // a directory in place of the file cannot be read either
    EXPECT_EQ(test::message_of([&] { reload_codes(dir, budget, off_budget); }),
              test::read_failed((dir / c.file).string(), Msg::ReasonIsDirectory));
    for (int row = 0; row < EntryModel::kRows; ++row) {
        EXPECT_EQ(off_budget.name(row).items().empty(), !c.off_budget_names) << row;
        EXPECT_EQ(budget.name(row).items().empty(), !c.budget_names) << row;
        EXPECT_EQ(off_budget.code(row).items().empty(), !c.off_budget_codes) << row;
        EXPECT_TRUE(budget.code(row).items().empty()) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReloadCodesMissing,
                         ::testing::Values(MissingCase{"istvzn_vb.txt", false, false, false},
                                           MissingCase{"istvzn_b.txt", true, false, false},
                                           MissingCase{"codes_vb.txt", true, true, false},
                                           MissingCase{"codes_b.txt", true, true, true}));

}  // namespace
}  // namespace tarilon
