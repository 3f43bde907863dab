#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/error.h"
#include "support.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

using test::message_of;

struct AmountCase {
    const char* text;
    char sep;
    std::optional<std::int64_t> kopecks;  // nullopt: refused
};

class ReadAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ReadAmount, ReadsRublesAndAtMostTwoKopeckDigits) {
    const AmountCase& c = GetParam();
    const std::optional<Kopecks> read = read_amount(c.text, c.sep);
    if (c.kopecks) {
        ASSERT_TRUE(read.has_value()) << "'" << c.text << "' sep " << c.sep;
        EXPECT_EQ(read->count(), *c.kopecks) << "'" << c.text << "' sep " << c.sep;
        if (*read < kAmountLimit) {
            EXPECT_EQ(parse_amount(c.text, c.sep, "x"), *read);
        }
    } else {
        EXPECT_FALSE(read.has_value()) << "'" << c.text << "' sep " << c.sep << " read as " << read->count();
        EXPECT_EQ(message_of([&] { (void)parse_amount(c.text, c.sep, "F"); }).substr(0, 2), "F:") << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Accepted, ReadAmount,
                         ::testing::Values(AmountCase{"1234,56", ',', 123456}, AmountCase{"1234.56", '.', 123456},
                                           // the other of "," and "." is the separator too
                                           AmountCase{"250.25", ',', 25025}, AmountCase{"250,25", '.', 25025},
                                           AmountCase{"0", ',', 0}, AmountCase{"5,", ',', 500},
                                           AmountCase{"1,5", ',', 150}, AmountCase{"0,05", ',', 5},
                                           AmountCase{"  12,5  ", ',', 1250}, AmountCase{"99999999", ',', 9999999900},
                                           AmountCase{"00012", ',', 1200}, AmountCase{"1 000", ',', 100000},
                                           AmountCase{"12 345 678,90", ',', 1234567890},
                                           AmountCase{"999 999 999,99", ',', 99999999999},
                                           // read, though the field refuses it: the limit is not the grammar's
                                           AmountCase{"1000000000", ',', 100000000000}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ReadAmount,
    ::testing::Values(AmountCase{",", ',', std::nullopt}, AmountCase{",5", ',', std::nullopt},
                      AmountCase{"-5", ',', std::nullopt}, AmountCase{"+7", ',', std::nullopt},
                      AmountCase{"-", ',', std::nullopt}, AmountCase{"1E-3", ',', std::nullopt},
                      AmountCase{"1,5E2", ',', std::nullopt}, AmountCase{"9E99", ',', std::nullopt},
                      AmountCase{"1e3", '.', std::nullopt}, AmountCase{"1,005", ',', std::nullopt},
                      AmountCase{"1234,565", ',', std::nullopt}, AmountCase{"1,000,00", ',', std::nullopt},
                      AmountCase{"1.000,00", ',', std::nullopt}, AmountCase{"12 34", ',', std::nullopt},
                      AmountCase{"1234 567", ',', std::nullopt}, AmountCase{"1  000", ',', std::nullopt},
                      AmountCase{"1 000 ,5", ',', std::nullopt}, AmountCase{"12a", ',', std::nullopt},
                      AmountCase{"0x10", ',', std::nullopt}, AmountCase{"inf", ',', std::nullopt},
                      AmountCase{"1\t000", ',', std::nullopt}, AmountCase{"1;5", ',', std::nullopt},
                      AmountCase{"1\n000", ',', std::nullopt},
                      AmountCase{"1 \xA0"
                                 "000",
                                 ',', std::nullopt}));

// Amounts as they come pasted from a bank statement, a spreadsheet or a
// message (Windows-1251, every width of space as the edge gives it: 0xA0):
// read as the amount they show, or refused where they show none.
struct PastedCase {
    const char* utf8;
    std::optional<std::int64_t> kopecks;
};

class PastedAmount : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedAmount, IsReadAsTheAmountItShows) {
    const PastedCase& c = GetParam();
    const std::optional<Kopecks> read = read_amount(test::w(c.utf8), ',');
    ASSERT_EQ(read.has_value(), c.kopecks.has_value()) << c.utf8;
    if (c.kopecks) {
        EXPECT_EQ(read->count(), *c.kopecks) << c.utf8;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, PastedAmount,
    ::testing::Values(PastedCase{"1\u00A0234,56", 123456}, PastedCase{"12\u00A0345\u00A0678,90", 1234567890},
                      PastedCase{"1234,56\n", 123456}, PastedCase{"1234,56\r\n", 123456},
                      PastedCase{"\t1 234,56\t", 123456}, PastedCase{"1234,56 руб.", 123456},
                      PastedCase{"1234,56 р.", 123456}, PastedCase{"1234,56р.", 123456},
                      PastedCase{"1 234 РУБ.", 123400}, PastedCase{"1234,56 руб", 123456},
                      PastedCase{"1234,56 р", 123456}, PastedCase{"1 234,56\u00A0руб.\r\n", 123456},
                      PastedCase{"999 999 999,99 руб.", 99999999999},
                      // nothing but the currency, or the currency twice, or before the figure: no amount
                      PastedCase{"руб.", std::nullopt}, PastedCase{"р.", std::nullopt},
                      PastedCase{"12 руб. руб.", std::nullopt}, PastedCase{"руб. 12", std::nullopt},
                      PastedCase{"12 рублей", std::nullopt}, PastedCase{"12 коп.", std::nullopt}));

TEST(TotalIsNone, EmptyBlankAndZeroTotalsStateNoAmount) {
    for (const char* none : {"", "  ", "0", "0,00", "0.0", "000", " 0 \r\n"}) {
        EXPECT_TRUE(total_is_none(none)) << none;
    }
    // A total that is some amount, or no amount at all, is another matter: the slip reads it.
    for (const char* some : {"0,01", "1", "abc", "-0"}) {
        EXPECT_FALSE(total_is_none(some)) << some;
    }
}

TEST(ParseAmount, NamesTheFieldInARussianMessage) {
    const std::string field = amount_field_name(2);
    EXPECT_EQ(test::u(message_of([&] { (void)parse_amount(test::w("1E-3"), ',', field); })),
              "Сумма источника 2: «1E-3» — не сумма в рублях и копейках (например 1234,56)");
    EXPECT_EQ(test::u(message_of([&] { (void)parse_amount("-5", '.', field); })),
              "Сумма источника 2: «-5» — не сумма в рублях и копейках (например 1234.56)");
    EXPECT_EQ(test::u(message_of([&] { (void)parse_amount("  ", ',', total_field_name()); })),
              "Итоговая сумма не указана");
    for (const char* over : {"1000000000", "1 000 000 000,00", "99999999999999999999999"}) {
        EXPECT_EQ(test::u(message_of([&] { (void)parse_amount(over, ',', total_field_name()); })),
                  "Итоговая сумма: миллиард рублей или больше — такую сумму бланк прописью не вмещает")
            << over;
    }
    EXPECT_EQ(parse_amount("999999999,99", ',', field), Kopecks(kAmountLimit.count() - 1));
}

TEST(DecimalText, WritesTwoDecimalsWithTheSeparator) {
    EXPECT_EQ(decimal_text(Kopecks(100000), ','), "1000,00");
    EXPECT_EQ(decimal_text(Kopecks(100000), '.'), "1000.00");
    EXPECT_EQ(decimal_text(Kopecks(5), ','), "0,05");
    EXPECT_EQ(decimal_text(Kopecks(0), ','), "0,00");
    EXPECT_EQ(decimal_text(Kopecks(39999999600), ','), "399999996,00");
}

// What an earlier version stored with a third decimal reopens rounded half
// away from zero on its digits, not on a binary double (1,005 is 1.00499... there).
TEST(RoundedToKopecks, RoundsAThirdDecimalOnTheText) {
    struct Case {
        const char* text;
        char sep;
        const char* expected;
    };
    for (const Case& c :
         {Case{"1,005", ',', "1,01"}, Case{"1234,565", ',', "1234,57"}, Case{"1,125", ',', "1,13"},
          Case{"1,004", ',', "1,00"}, Case{"0,999", ',', "1,00"}, Case{"99,995", ',', "100,00"},
          Case{"2.675", ',', "2.68"}, Case{"1,0049", ',', "1,00"}, Case{"1.005", '.', "1.01"},
          // no third decimal, or no plain number: as stored
          Case{"1,5", ',', "1,5"}, Case{"1,05", ',', "1,05"}, Case{"12", ',', "12"}, Case{"1E-3", ',', "1E-3"},
          Case{"-1,005", ',', "-1,005"}, Case{",005", ',', ",005"}, Case{"1,0,05", ',', "1,0,05"}, Case{"", ',', ""}}) {
        EXPECT_EQ(rounded_to_kopecks(c.text, c.sep), c.expected) << c.text;
    }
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
        EXPECT_EQ(message_of([&] { (void)parse_int32(c.text); }), message(Msg::NotAnInteger, {std::string(c.text)}));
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

}  // namespace
}  // namespace tarilon
