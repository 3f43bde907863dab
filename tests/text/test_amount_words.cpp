#include <gtest/gtest.h>

#include "core/error.h"
#include "support.h"
#include "text/amount_words.h"

namespace tarilon {
namespace {

using test::message_of;
using test::u;
using test::w;

struct WordsCase {
    const char* input;
    const char* expected;  // UTF-8
};

class AmountToWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountToWords, WritesTheWholeRubles) {
    const WordsCase& c = GetParam();
    EXPECT_EQ(u(amount_to_words(w(c.input))), c.expected) << "input: " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AmountToWords,
    ::testing::Values(WordsCase{"101", "Сто один "}, WordsCase{"011", "Одиннадцать "}, WordsCase{"1.5", "Один "},
                      WordsCase{"12,", "Двенадцать "}, WordsCase{"1234,56", "Одна тысяча двести тридцать четыре "},
                      WordsCase{"2014,00", "Две тысячи четырнадцать "}, WordsCase{"12000,00", "Двенадцать тысяч "},
                      WordsCase{"21000,00", "Двадцать одна тысяча "}, WordsCase{"40000,00", "Сорок тысяч "},
                      WordsCase{"1000000,00", "Один миллион "}, WordsCase{"2000000,00", "Два миллиона "},
                      WordsCase{"3000003,00", "Три миллиона три "},
                      WordsCase{"5001011,00", "Пять миллионов одна тысяча одиннадцать "},
                      WordsCase{"100000000,00", "Сто миллионов "},
                      WordsCase{"999999999,99",
                                "Девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч "
                                "девятьсот девяносто девять "}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AmountToWords,
    ::testing::Values(WordsCase{"", ""},
                      // leading zeros change nothing
                      WordsCase{"000000101", "Сто один "}, WordsCase{"0000000000000000101,00", "Сто один "},
                      // either separator ends the whole part, only the first counts
                      WordsCase{"12.34,56", "Двенадцать "}, WordsCase{"12,34.56", "Двенадцать "},
                      WordsCase{"7,abc", "Семь "},
                      // the forms after teens and after 21 to 24
                      WordsCase{"11000", "Одиннадцать тысяч "}, WordsCase{"12000", "Двенадцать тысяч "},
                      WordsCase{"14000", "Четырнадцать тысяч "}, WordsCase{"111000", "Сто одиннадцать тысяч "},
                      WordsCase{"22000", "Двадцать две тысячи "}, WordsCase{"24000", "Двадцать четыре тысячи "},
                      WordsCase{"25000", "Двадцать пять тысяч "}, WordsCase{"10000", "Десять тысяч "},
                      WordsCase{"1000", "Одна тысяча "}, WordsCase{"2000", "Две тысячи "},
                      WordsCase{"11000000", "Одиннадцать миллионов "}, WordsCase{"22000000", "Двадцать два миллиона "},
                      WordsCase{"1001001", "Один миллион одна тысяча один "}, WordsCase{"10", "Десять "},
                      WordsCase{"19", "Девятнадцать "}, WordsCase{"20", "Двадцать "}, WordsCase{"110", "Сто десять "},
                      // a whole part of zero
                      WordsCase{"0", "Ноль "}, WordsCase{"0,50", "Ноль "}, WordsCase{",50", "Ноль "},
                      WordsCase{".", "Ноль "},
                      // ten to twelve digits: billions by the rules of the millions
                      WordsCase{"1234567890",
                                "Один миллиард двести тридцать четыре миллиона пятьсот шестьдесят семь тысяч "
                                "восемьсот девяносто "},
                      WordsCase{"2000000000,00", "Два миллиарда "}, WordsCase{"5000000001", "Пять миллиардов один "},
                      WordsCase{"11000000000", "Одиннадцать миллиардов "},
                      WordsCase{"999999999999",
                                "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
                                "девятьсот девяносто девять тысяч девятьсот девяносто девять "},
                      // beyond twelve digits: nothing
                      WordsCase{"1000000000000", ""}, WordsCase{"1000000000000,00", ""}));

TEST(AmountToWordsFormat, EveryWordIsFollowedByOneBlankAndNoDoubleBlanks) {
    for (const char* input : {"1", "10", "100", "1000", "1000000", "1000000000", "987654321012", "400000004"}) {
        const std::string text = amount_to_words(input);
        ASSERT_FALSE(text.empty()) << input;
        EXPECT_EQ(text.back(), ' ') << input;
        EXPECT_NE(text.front(), ' ') << input;
        EXPECT_EQ(text.find("  "), std::string::npos) << input;
    }
}

struct FailureCase {
    const char* input;
    const char* message;
};

class AmountToWordsFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AmountToWordsFailure, NamesTheLeftmostCharacterThatIsNoDigit) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(u(message_of([&] { (void)amount_to_words(w(c.input)); })), c.message) << c.input;
}

INSTANTIATE_TEST_SUITE_P(NotDigits, AmountToWordsFailure,
                         ::testing::Values(FailureCase{"-5", "«-» — не целое число: введите только цифры"},
                                           FailureCase{"+5,00", "«+» — не целое число: введите только цифры"},
                                           FailureCase{" 12", "« » — не целое число: введите только цифры"},
                                           FailureCase{"12a4,00", "«a» — не целое число: введите только цифры"},
                                           FailureCase{"1E3", "«E» — не целое число: введите только цифры"},
                                           FailureCase{"сто", "«с» — не целое число: введите только цифры"}));

}  // namespace
}  // namespace tarilon
