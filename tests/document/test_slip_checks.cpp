// What a slip states against itself: a total other than its rows' sum, words other than its total's, a date that is
// no day; and the slip's name from the day the page shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/slip.h"
#include "document/slip_checks.h"
#include "support.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

struct DisagreementCase {
    const char* what;
    std::array<const char*, 4> names;
    std::array<const char*, 4> amounts;
    const char* total;
    const char* words;
    const char* date;
    std::vector<std::string> lines;  // UTF-8
};

DepositEntry entry_of(const DisagreementCase& c) {
    DepositEntry e;
    e.account_kind = AccountKind::OffBudget;
    const auto text = [](const char* utf8) { return utf8 == nullptr ? std::string() : w(utf8); };
    for (std::size_t i = 0; i < 4; ++i) {
        e.sources[i] = {text(c.names[i]), "1", text(c.amounts[i])};
    }
    e.total_text = w(c.total);
    e.total_words = w(c.words);
    e.date_text = w(c.date);
    return e;
}

class Disagreements : public ::testing::TestWithParam<DisagreementCase> {};

TEST_P(Disagreements, AreSaidOneALine) {
    const DisagreementCase& c = GetParam();
    std::vector<std::string> lines;
    for (const std::string& line : slip_disagreements(entry_of(c), ',')) {
        lines.push_back(u(line));
    }
    EXPECT_EQ(lines, c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Disagreements,
    ::testing::Values(
        DisagreementCase{"agreeing",
                         {"A", "B", "", ""},
                         {"100", "50,5", "", ""},
                         "150,50",
                         "Сто пятьдесят ",
                         "19 декабря 2026г.",
                         {}},
        DisagreementCase{
            "words with other blanks and case", {"A"}, {"1000"}, "1000,00", "  одна  тысяча", "19.12.2026", {}},
        DisagreementCase{"a total typed over the sum",
                         {"Аренда"},
                         {"100"},
                         "150",
                         "Сто пятьдесят ",
                         "19 декабря 2026г.",
                         {"Сумма 150,00 не равна сумме источников 100,00"}},
        DisagreementCase{"a total with no rows",
                         {},
                         {},
                         "7",
                         "Семь ",
                         "19 декабря 2026г.",
                         {"Сумма 7,00 не равна сумме источников 0,00"}},
        DisagreementCase{"an unnamed row is no source",
                         {"A", ""},
                         {"5", "2"},
                         "7,00",
                         "Семь ",
                         "19 декабря 2026г.",
                         {"Сумма 7,00 не равна сумме источников 5,00"}},
        DisagreementCase{"typed words",
                         {"A"},
                         {"1000"},
                         "1000,00",
                         "Сто",
                         "19 декабря 2026г.",
                         {"Сумма прописью «Сто» — не сумма 1000,00 («Одна тысяча»)"}},
        DisagreementCase{"words emptied",
                         {"A"},
                         {"5"},
                         "5,00",
                         "",
                         "19 декабря 2026г.",
                         {"Сумма прописью «» — не сумма 5,00 («Пять»)"}},
        DisagreementCase{"no such day",
                         {"A"},
                         {"5"},
                         "5,00",
                         "Пять ",
                         "31 февраля 2027г.",
                         {"Дата «31 февраля 2027г.» — не день календаря"}},
        DisagreementCase{
            "no date at all", {"A"}, {"5"}, "5,00", "Пять ", "завтра", {"Дата «завтра» — не день календаря"}},
        DisagreementCase{"all three, in order",
                         {"A"},
                         {"100"},
                         "150",
                         "Сто",
                         "",
                         {"Сумма 150,00 не равна сумме источников 100,00",
                          "Сумма прописью «Сто» — не сумма 150,00 («Сто пятьдесят»)", "Дата «» — не день календаря"}},
        // A total that is none is the amount checks' and the refusal's, not a disagreement.
        DisagreementCase{"a total that is no amount", {"A"}, {"5"}, "abc", "Пять ", "19.12.2026", {}},
        DisagreementCase{"a row that is no amount", {"A", "B"}, {"5", "x"}, "5,00", "Пять ", "19.12.2026", {}}));

TEST(DateProblem, IsEmptyForADayAndNamesTheTextOtherwise) {
    for (const char* day : {"19 декабря 2026г.", "29 февраля 2028г.", "19.12.2026", "1 января 2027"}) {
        EXPECT_EQ(date_problem(w(day)), "") << day;
    }
    for (const char* none : {"31 февраля 2027г.", "29 февраля 2027г.", "32.01.2027", "13 месяца 2027г.", ""}) {
        EXPECT_EQ(u(date_problem(w(none))), std::string("Дата «") + none + "» — не день календаря") << none;
    }
}

// The slip's name gives the day the page shows, never today in place of a typed date.
TEST(SlipTitle, GivesTheDayThePageShows) {
    struct Case {
        const char* date;
        const char* number;
        const char* title;
    };
    const Case cases[] = {
        {"19 декабря 2026г.", "17", "Объявление № 17 от 19.12.2026"},
        {"5.1.2027", "", "Объявление от 05.01.2027"},
        {"31 февраля 2027г.", "3", "Объявление № 3 от 31 февраля 2027г."},
        {" 31 февраля 2027г. ", "", "Объявление от 31 февраля 2027г."},
        {"", "4", "Объявление № 4 от 04.01.2027"},  // nothing typed: today
    };
    for (const Case& c : cases) {
        Slip slip;
        slip.entry.date_text = w(c.date);
        slip.entry.number = c.number;
        slip.date = date_from_words(slip.entry.date_text);
        EXPECT_EQ(u(slip_title(slip, CalendarDate{2027, 1, 4})), c.title) << c.date;
    }
}

}  // namespace
}  // namespace tarilon
