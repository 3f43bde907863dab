#include <gtest/gtest.h>

#include "cli_process.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

struct CliCase {
    QStringList args;
    int status;
    const char* out;
    const char* err;
};

class CliText : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliText, PrintsAndExitsAsDocumented) {
    const CliCase& c = GetParam();
    const auto result = run_tarilon_cli(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.err != nullptr) {
        EXPECT_EQ(result.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliText,
    ::testing::Values(
        CliCase{{"words", "5001011,00", "--sep", ","}, 0, "Пять миллионов одна тысяча одиннадцать \n", ""},
        CliCase{{"words", "1234.56"}, 0, "Одна тысяча двести тридцать четыре \n", ""},
        CliCase{{"words", ""}, 0, "\n", ""}, CliCase{{"words", "12a"}, 1, "", "'a' is not a valid integer value.\n"},
        CliCase{{"money", "1234,56", "--sep", ","}, 0, "1234-56\n", ""},
        CliCase{{"money", "--eq", "1000,00", "--sep", ","}, 0, "1000=\n", ""},
        CliCase{{"money", "1000.00", "--eq"}, 0, "1000=\n", ""},
        CliCase{{"money", "--sep", ",", "--", "-5,50"}, 0, "-5-50\n", ""},
        CliCase{{"money", "1.5", "--sep", ","}, 1, "", "'1.5' is not a valid floating point value.\n"},
        CliCase{{"money", "руб", "--sep", ","}, 1, "", "'руб' is not a valid floating point value.\n"},
        CliCase{{"money", ""}, 1, "", "'' is not a valid floating point value.\n"},
        // usage errors
        CliCase{{"money"}, 2, "", nullptr}, CliCase{{"money", "1", "2"}, 2, "", nullptr},
        CliCase{{"money", "1", "--sep", ",,"}, 2, "", nullptr}, CliCase{{"nosuch"}, 2, "", nullptr},
        CliCase{{}, 2, "", nullptr}, CliCase{{"words", "1", "--bogus"}, 2, "", nullptr}));

TEST(CliText, TakesTheSeparatorFromTheSystemLocale) {
    // Qt reads the locale's name from the environment and has its own data for it,
    // so a Russian locale gives the comma on any machine.
    const auto ru = run_tarilon_cli({"money", "1234,56"}, "ru_RU.UTF-8");
    EXPECT_EQ(ru.status, 0) << ru.err;
    EXPECT_EQ(ru.out, "1234-56\n");
    const auto ru_point = run_tarilon_cli({"money", "1234.56"}, "ru_RU.UTF-8");
    EXPECT_EQ(ru_point.status, 1);
    EXPECT_EQ(ru_point.err, "'1234.56' is not a valid floating point value.\n");
    const auto c = run_tarilon_cli({"money", "1234,56"}, "C.UTF-8");
    EXPECT_EQ(c.status, 1);
}

TEST(CliText, HelpListsTheCommands) {
    const auto result = run_tarilon_cli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("words TEXT"), std::string::npos);
    EXPECT_NE(result.out.find("money [--eq] TEXT"), std::string::npos);
    EXPECT_NE(result.out.find("settings get KEY | set KEY VALUE"), std::string::npos);
}

}  // namespace
}  // namespace tarilon
