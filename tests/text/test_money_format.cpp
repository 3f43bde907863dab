#include <gtest/gtest.h>

#include "text/money_format.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

struct MoneyCase {
    const char* text;  // typed with ","; the test also types it with "." under both separators
    const char* plain;
    const char* eq;
    const char* kopecks;
};

class MoneyFormat : public ::testing::TestWithParam<MoneyCase> {};

std::string with_point(std::string text) {
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    return text;
}

TEST_P(MoneyFormat, WritesRublesAndKopecksOfTheTypedAmount) {
    const MoneyCase& c = GetParam();
    for (const char sep : {',', '.'}) {
        for (const std::string& text : {std::string(c.text), with_point(c.text)}) {
            const Kopecks amount = parse_amount(text, sep, "x");
            EXPECT_EQ(format_float_f(amount), c.plain) << text << " sep " << sep;
            EXPECT_EQ(format_float_f_eq(amount), c.eq) << text << " sep " << sep;
            EXPECT_EQ(kopeck_digits(amount), c.kopecks) << text << " sep " << sep;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MoneyFormat,
    ::testing::Values(MoneyCase{"1000,00", "1000", "1000=", "00"}, MoneyCase{"1234,56", "1234-56", "1234-56", "56"},
                      MoneyCase{"1234,5", "1234-50", "1234-50", "50"}, MoneyCase{"0,05", "0-05", "0-05", "05"},
                      MoneyCase{"0,29", "0-29", "0-29", "29"}, MoneyCase{"0", "0", "0=", "00"},
                      MoneyCase{"100,50", "100-50", "100-50", "50"}, MoneyCase{"250,25", "250-25", "250-25", "25"},
                      MoneyCase{"1 000 000,01", "1000000-01", "1000000-01", "01"},
                      MoneyCase{"399999996,00", "399999996", "399999996=", "00"},
                      MoneyCase{"999999999,99", "999999999-99", "999999999-99", "99"}));

// Sums of kopecks are exact: no figure of a slip drifts from the sum of its rows.
TEST(FormatFloatF, SumsOfAmountsAreTheSumsOfTheirKopecks) {
    for (std::int64_t a = 0; a < 2000; a += 7) {
        for (std::int64_t b = 0; b < 2000; b += 13) {
            const Kopecks sum = Kopecks(a) + Kopecks(b) + Kopecks(10) + Kopecks(20);
            const std::int64_t cents = a + b + 30;
            std::string expected = std::to_string(cents / 100);
            if (cents % 100 != 0) {
                expected += (cents % 100 < 10 ? "-0" : "-") + std::to_string(cents % 100);
            }
            ASSERT_EQ(format_float_f(sum), expected) << a << " " << b;
        }
    }
}

}  // namespace
}  // namespace tarilon
