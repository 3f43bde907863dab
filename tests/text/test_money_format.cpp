#include <gtest/gtest.h>

#include "support.h"
#include "text/error.h"
#include "text/money_format.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

struct MoneyCase {
    const char* text;  // written with "," ; the test also runs it with "."
    const char* plain;
    const char* eq;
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

TEST_P(MoneyFormat, WritesRublesAndKopecksWithEitherSeparator) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(format_float(c.text, ','), c.plain) << c.text;
    EXPECT_EQ(format_float_eq(c.text, ','), c.eq) << c.text;
    EXPECT_EQ(format_float(with_point(c.text), '.'), c.plain) << c.text;
    EXPECT_EQ(format_float_eq(with_point(c.text), '.'), c.eq) << c.text;
    EXPECT_EQ(format_float_f(parse_amount(c.text, ',')), c.plain) << c.text;
    EXPECT_EQ(format_float_f_eq(parse_amount(c.text, ',')), c.eq) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Examples, MoneyFormat,
                         ::testing::Values(MoneyCase{"1000,00", "1000", "1000="},
                                           MoneyCase{"1234,56", "1234-56", "1234-56"},
                                           MoneyCase{"1234,5", "1234-50", "1234-50"}, MoneyCase{"0,05", "0-05", "0-05"},
                                           MoneyCase{"0,29", "0-29", "0-29"}, MoneyCase{"0", "0", "0="},
                                           MoneyCase{"1,999", "2", "2="}, MoneyCase{"0,005", "0", "0="},
                                           MoneyCase{"0,015", "0-02", "0-02"}, MoneyCase{"100,50", "100-50", "100-50"},
                                           MoneyCase{"1E3", "1000", "1000="}, MoneyCase{",", "0", "0="},
                                           MoneyCase{"399999996,00", "399999996", "399999996="},
                                           // a negative amount: "-" and the form of its absolute value
                                           MoneyCase{"-5,50", "-5-50", "-5-50"}, MoneyCase{"-100", "-100", "-100="},
                                           MoneyCase{"-0,001", "0", "0="}));

TEST(FormatFloatF, RoundsToTheNearestKopeck) {
    EXPECT_EQ(format_float_f(300.99999999999994), "301");
    EXPECT_EQ(format_float_f(0.29), "0-29");
    EXPECT_EQ(format_float_f(100.0 + 50.0 + 20.0), "170");
    EXPECT_EQ(format_float_f(0.1 + 0.2), "0-30");
    EXPECT_EQ(format_float_f(1234.5), "1234-50");
    EXPECT_EQ(format_float_f(0.0), "0");
    EXPECT_EQ(format_float_f(-5.5), "-5-50");
    EXPECT_EQ(format_float_f(1e17), "100000000000000000");
    EXPECT_EQ(format_float_f(1e300).substr(0, 4), "1000");
}

TEST(FormatFloatF, SumsOfKopeckAmountsStayExact) {
    // Every sum of up to four amounts in whole kopecks prints its exact value.
    for (int a = 0; a < 2000; a += 7) {
        for (int b = 0; b < 2000; b += 13) {
            const double sum = a / 100.0 + b / 100.0 + 0.1 + 0.2;
            const int cents = a + b + 30;
            std::string expected = std::to_string(cents / 100);
            if (cents % 100 != 0) {
                expected += (cents % 100 < 10 ? "-0" : "-") + std::to_string(cents % 100);
            }
            ASSERT_EQ(format_float_f(sum), expected) << a << " " << b;
        }
    }
}

TEST(KopeckDigits, RoundLikeTheRublesKopecksForm) {
    const struct {
        double amount;
        const char* digits;
    } cases[] = {{1000.0, "00"}, {1000.05, "05"}, {0.29, "29"}, {1234.5, "50"},
                 {1.999, "00"},  {0.015, "02"},   {-5.5, "50"}, {300.99999999999994, "00"},
                 {1e300, "00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(kopeck_digits(c.amount), c.digits) << c.amount;
    }
}

TEST(FormatFloat, RefusesTextThatIsNoNumber) {
    for (const char* text : {"", "abc", "1.5", "-"}) {
        EXPECT_EQ(test::message_of([&] { (void)format_float(text, ','); }),
                  "'" + std::string(text) + "' is not a valid floating point value");
        EXPECT_THROW((void)format_float_eq(text, ','), Error);
    }
}

}  // namespace
}  // namespace tarilon
