/*
 * Checks the words and money commands, which turn a sum typed as text into words or into the
 * form's figures, along with the general help. Most cases are rows of one table: arguments, exit
 * status and the two output streams. The decimal sign has a test of its own, because without --sep
 * it comes from the locale given to the program. A sum that can't be used ends with status 1 and a
 * message, wrong usage with status 2.
 */
#include <gtest/gtest.h>

#include "cli_process.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

struct CliCase {
    QStringList args;
    int status;
    const char* out;
    // nullptr leaves standard error unchecked; an empty string demands that nothing is written
    // there.
    const char* err;
};

class CliText : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliText, PrintsAndExitsAsDocumented) {
    const CliCase& c = GetParam();
    const auto result = run_tarilon_cli(c.args);
    // The error text is added to a failed status check, which is the only place to see it in rows
    // where err is nullptr.
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.err != nullptr) {
        EXPECT_EQ(result.err, c.err);
    }
}

// The words leave the kopecks out and end in a space, so "999 999 999,99" gives the same words as
// it would without ",99". One rouble more is refused. An empty sum is a blank line for words but
// an error for money. Both decimal signs are read whatever --sep says: "250.25" with a comma still
// gives "250-25", and --sep shows in the example within the message. With --eq a whole sum ends in
// "=", as in "1000=", and the option may stand before or after the sum.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliText,
    ::testing::Values(
        CliCase{{"words", "5001011,00", "--sep", ","}, 0, "Пять миллионов одна тысяча одиннадцать \n", ""},
        CliCase{{"words", "1234.56"}, 0, "Одна тысяча двести тридцать четыре \n", ""},
        CliCase{{"words", ""}, 0, "\n", ""},
        CliCase{
            {"words", "12a", "--sep", ","}, 1, "", "Сумма: «12a» — не сумма в рублях и копейках (например 1234,56)\n"},
        // the words of the page's total: no third decimal, nothing of a milliard or more
        CliCase{{"words", "1,999", "--sep", ","},
                1,
                "",
                "Сумма: «1,999» — не сумма в рублях и копейках (например 1234,56)\n"},
        CliCase{{"words", "999 999 999,99"},
                0,
                "Девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять \n",
                ""},
        CliCase{{"words", "1000000000"},
                1,
                "",
                "Сумма: миллиард рублей или больше — такую сумму бланк прописью не вмещает.\n"},
        // 10^12 and more once gave an empty line and exit status 0
        CliCase{{"words", "1000000000000"},
                1,
                "",
                "Сумма: миллиард рублей или больше — такую сумму бланк прописью не вмещает.\n"},
        CliCase{{"money", "1234,56", "--sep", ","}, 0, "1234-56\n", ""},
        CliCase{{"money", "--eq", "1000,00", "--sep", ","}, 0, "1000=\n", ""},
        CliCase{{"money", "1000.00", "--eq"}, 0, "1000=\n", ""},
        CliCase{{"money", "250.25", "--sep", ","}, 0, "250-25\n", ""},
        CliCase{{"money", "1 000,05", "--sep", ","}, 0, "1000-05\n", ""},
        // what the page refuses, money refuses: no sign, exponent or third decimal
        CliCase{{"money", "--sep", ",", "--", "-5,50"},
                1,
                "",
                "Сумма: «-5,50» — не сумма в рублях и копейках (например 1234,56)\n"},
        CliCase{{"money", "1234,565", "--sep", ","},
                1,
                "",
                "Сумма: «1234,565» — не сумма в рублях и копейках (например 1234,56)\n"},
        CliCase{{"money", "1E-3", "--sep", ","},
                1,
                "",
                "Сумма: «1E-3» — не сумма в рублях и копейках (например 1234,56)\n"},
        CliCase{
            {"money", "руб", "--sep", "."}, 1, "", "Сумма: «руб» — не сумма в рублях и копейках (например 1234.56)\n"},
        CliCase{{"money", ""}, 1, "", "Сумма не указана.\n"},
        // usage errors
        CliCase{{"money"}, 2, "", nullptr}, CliCase{{"money", "1", "2"}, 2, "", nullptr},
        CliCase{{"money", "1", "--sep", ",,"}, 2, "", nullptr}, CliCase{{"nosuch"}, 2, "", nullptr},
        CliCase{{}, 2, "", nullptr}, CliCase{{"words", "1", "--bogus"}, 2, "", nullptr}));

TEST(CliText, TakesTheSeparatorFromTheSystemLocale) {
#ifdef _WIN32
    // The skip returns from the test at once, so on Windows the code below is compiled but not
    // run.
    GTEST_SKIP() << "Windows takes the locale from its regional settings, not from the environment";
#endif
    // Qt reads the locale's name from the environment and has its own data for it,
    // so a Russian locale gives the comma on any machine.
    const auto ru = run_tarilon_cli({"money", "1234,56"}, "ru_RU.UTF-8");
    EXPECT_EQ(ru.status, 0) << ru.err;
    EXPECT_EQ(ru.out, "1234-56\n");
    // Both "," and "." read; the message's example shows the system's own.
    const auto ru_wrong = run_tarilon_cli({"money", "x"}, "ru_RU.UTF-8");
    EXPECT_EQ(ru_wrong.status, 1);
    EXPECT_EQ(ru_wrong.err, "Сумма: «x» — не сумма в рублях и копейках (например 1234,56)\n");
    // The same wrong sum under the C locale: only the example in the message changes, from
    // "1234,56" to "1234.56".
    const auto c = run_tarilon_cli({"money", "x"}, "C.UTF-8");
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err, "Сумма: «x» — не сумма в рублях и копейках (например 1234.56)\n");
}

// Looks for the command lines as pieces of the text, so the wording around them can change without
// breaking this test.
TEST(CliText, HelpListsTheCommands) {
    const auto result = run_tarilon_cli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("words СУММА"), std::string::npos);
    EXPECT_NE(result.out.find("money [--eq] СУММА"), std::string::npos);
    EXPECT_NE(result.out.find("settings get КЛЮЧ | set КЛЮЧ ЗНАЧЕНИЕ"), std::string::npos);
}

}  // namespace
}  // namespace tarilon
