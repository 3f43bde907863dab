#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "support.h"
#include "text/error.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

using test::message_of;

struct AmountCase {
    const char* text;
    char sep;
    std::optional<double> value;  // nullopt: refused
};

class ParseAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ParseAmount, ReadsTheNumberFormat) {
    const AmountCase& c = GetParam();
    if (c.value) {
        EXPECT_DOUBLE_EQ(parse_amount(c.text, c.sep), *c.value) << "'" << c.text << "' sep " << c.sep;
        EXPECT_TRUE(is_valid_amount(c.text, c.sep));
        ASSERT_TRUE(try_parse_amount(c.text, c.sep).has_value());
        EXPECT_DOUBLE_EQ(*try_parse_amount(c.text, c.sep), *c.value);
    } else {
        EXPECT_FALSE(is_valid_amount(c.text, c.sep)) << "'" << c.text << "' sep " << c.sep;
        EXPECT_FALSE(try_parse_amount(c.text, c.sep).has_value());
        EXPECT_EQ(message_of([&] { (void)parse_amount(c.text, c.sep); }),
                  "'" + std::string(c.text) + "' is not a valid floating point value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseAmount,
    ::testing::Values(AmountCase{"1234,56", ',', 1234.56}, AmountCase{"1234.56", '.', 1234.56},
                      AmountCase{"0", ',', 0.0}, AmountCase{",", ',', 0.0}, AmountCase{".", '.', 0.0},
                      AmountCase{"-,", ',', 0.0}, AmountCase{",5", ',', 0.5}, AmountCase{"5,", ',', 5.0},
                      AmountCase{"+7", ',', 7.0}, AmountCase{"-7,25", ',', -7.25}, AmountCase{"1E3", ',', 1000.0},
                      AmountCase{"1e3", '.', 1000.0}, AmountCase{"1,5E+2", ',', 150.0}, AmountCase{"25E-1", ',', 2.5},
                      AmountCase{",E2", ',', 0.0}, AmountCase{"  12,5  ", ',', 12.5}, AmountCase{" -3", ',', -3.0},
                      AmountCase{"99999999", ',', 99999999.0}, AmountCase{"00012", ',', 12.0},
                      AmountCase{"1E-400", ',', 0.0}, AmountCase{"0,01E310", ',', 1e308}));

INSTANTIATE_TEST_SUITE_P(Refused, ParseAmount,
                         ::testing::Values(AmountCase{"", ',', std::nullopt}, AmountCase{" ", ',', std::nullopt},
                                           AmountCase{"-", ',', std::nullopt}, AmountCase{"+", ',', std::nullopt},
                                           AmountCase{"1.5", ',', std::nullopt}, AmountCase{"1,5", '.', std::nullopt},
                                           AmountCase{"1 000", ',', std::nullopt},
                                           AmountCase{"1,000,00", ',', std::nullopt},
                                           AmountCase{"12a", ',', std::nullopt}, AmountCase{"E3", ',', std::nullopt},
                                           AmountCase{"1E", ',', std::nullopt}, AmountCase{"1E+", ',', std::nullopt},
                                           AmountCase{"--1", ',', std::nullopt}, AmountCase{"- 1", ',', std::nullopt},
                                           AmountCase{"1E400", ',', std::nullopt},
                                           AmountCase{"0,001E312", ',', std::nullopt},
                                           AmountCase{"0x10", ',', std::nullopt}, AmountCase{"inf", ',', std::nullopt},
                                           AmountCase{"nan", ',', std::nullopt}, AmountCase{"1\t", ',', std::nullopt}));

TEST(ParseAmountMessage, CarriesTheTextAsTyped) {
    EXPECT_EQ(test::u(message_of([] { (void)parse_amount(test::w("  12,5 руб"), ','); })),
              "'  12,5 руб' is not a valid floating point value");
}

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

class ParseInt32 : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt32, ReadsDecimalIntegers) {
    const IntCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(parse_int32(c.text), *c.value) << c.text;
    } else {
        EXPECT_EQ(message_of([&] { (void)parse_int32(c.text); }),
                  "'" + std::string(c.text) + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseInt32,
                         ::testing::Values(IntCase{"12", 12}, IntCase{" 12", 12}, IntCase{"-1", -1}, IntCase{"+3", 3},
                                           IntCase{"0", 0}, IntCase{"007", 7}, IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                                           IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                                           IntCase{"99999999999999999999", std::nullopt}, IntCase{"12 ", std::nullopt},
                                           IntCase{"abc", std::nullopt}, IntCase{"1,5", std::nullopt},
                                           IntCase{"1.5", std::nullopt}, IntCase{"", std::nullopt},
                                           IntCase{"-", std::nullopt}, IntCase{" ", std::nullopt},
                                           IntCase{"- 1", std::nullopt}));

struct FixedCase {
    double value;
    char sep;
    const char* expected;
};

class FormatFixed2 : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixed2, WritesTwoDecimals) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(format_fixed_2(c.value, c.sep), c.expected) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixed2,
    ::testing::Values(FixedCase{1000.0, ',', "1000,00"}, FixedCase{1000.0, '.', "1000.00"},
                      FixedCase{1234.56, ',', "1234,56"}, FixedCase{0.5, ',', "0,50"}, FixedCase{0.0, ',', "0,00"},
                      FixedCase{399999996.0, ',', "399999996,00"},
                      // 0.1 + 0.2 is 0.30000000000000004: 18 digits round to 0,30
                      FixedCase{0.1 + 0.2, ',', "0,30"},
                      // 300.99999999999994 is 300.999999999999943 in 18 digits: 301,00
                      FixedCase{300.99999999999994, ',', "301,00"},
                      // the decimal digit 5 in the third place rounds away from zero
                      FixedCase{0.125, ',', "0,13"}, FixedCase{2.675, ',', "2,67"}, FixedCase{1.005, ',', "1,00"},
                      FixedCase{999999999.995, ',', "1000000000,00"}, FixedCase{1e20, ',', "100000000000000000000,00"},
                      FixedCase{-2.5, ',', "-2,50"}, FixedCase{-0.001, ',', "0,00"}, FixedCase{1e-9, ',', "0,00"}));

// The kopecks of every amount on the slip come from the total's rounding: the
// result is the double of the two-decimal text format_fixed_2 writes.
TEST(RoundToKopecks, RoundsAsTheTotalDoes) {
    struct Case {
        double value;
        double expected;
    };
    for (const Case& c :
         {Case{1234.565, 1234.57}, Case{0.125, 0.13}, Case{2.675, 2.67}, Case{1.005, 1.00}, Case{10.125, 10.13},
          Case{300.99999999999994, 301.0}, Case{0.1 + 0.2, 0.3}, Case{1234.56, 1234.56}, Case{0.29, 0.29},
          Case{1000.0, 1000.0}, Case{0.0, 0.0}, Case{-2.675, -2.67}, Case{-0.125, -0.13},
          Case{399999996.0, 399999996.0}, Case{999999999.995, 1000000000.0}}) {
        EXPECT_EQ(round_to_kopecks(c.value), c.expected) << c.value;
        EXPECT_EQ(format_fixed_2(round_to_kopecks(c.value), ','), format_fixed_2(c.value, ',')) << c.value;
    }
    EXPECT_EQ(round_to_kopecks(1e300), 1e300);
    EXPECT_EQ(round_to_kopecks(HUGE_VAL), HUGE_VAL);
    EXPECT_TRUE(std::isnan(round_to_kopecks(std::nan(""))));
}

}  // namespace
}  // namespace tarilon
