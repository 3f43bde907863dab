#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/error.h"
#include "entry/entry_model.h"
#include "support.h"

namespace tarilon {
namespace {

using test::w;

// A tab whose lists hold the names A, B, C and the codes 1, 2, 3.
class Tab {
public:
    explicit Tab(AccountKind kind, char sep = ',') : model(kind, sep) {
        model.fill_names({"A", "B", "C"});
        model.fill_codes({"1", "2", "3"});
    }
    // Chooses the name on `line` (from 1) of the names file in `row`.
    void choose_line(int row, int line) {
        const bool empty_first = model.kind() == AccountKind::OffBudget && row > 0;
        model.name(row).choose(empty_first ? line : line - 1);
    }
    EntryModel model;
};

struct SumCase {
    const char* what;
    std::array<const char*, 4> names;
    std::array<const char*, 4> amounts;
    const char* total;  // UTF-8
    const char* words;  // UTF-8
};

class Recalculation : public ::testing::TestWithParam<SumCase> {};

TEST_P(Recalculation, SumsTheNamedRowsWithAnAmount) {
    const SumCase& c = GetParam();
    for (AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        EntryModel model(kind, ',');
        for (int row = 0; row < EntryModel::kRows; ++row) {
            model.name(row).set_text(c.names[static_cast<std::size_t>(row)]);
            model.amount(row).set_text(c.amounts[static_cast<std::size_t>(row)]);
        }
        EXPECT_EQ(model.total().text(), w(c.total)) << c.what;
        EXPECT_EQ(model.words().text(), w(c.words)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sums, Recalculation,
    ::testing::Values(
        SumCase{
            "one row", {"A", "", "", ""}, {"1234,56", "", "", ""}, "1234,56", "Одна тысяча двести тридцать четыре "},
        SumCase{"unnamed row adds nothing", {"A", "", "C", ""}, {"5", "abc", "7", ""}, "12,00", "Двенадцать "},
        SumCase{"named row without amount", {"A", "B", "", ""}, {"", "", "", ""}, "", ""},
        SumCase{"sum of zero", {"A", "B", "", ""}, {"0", "0,00", "", ""}, "", ""},
        SumCase{"a separator without kopecks", {"A", "B", "", ""}, {"5,", "3", "", ""}, "8,00", "Восемь "},
        SumCase{"eight nines, four times",
                {"A", "B", "C", "D"},
                {"99999999", "99999999", "99999999", "99999999"},
                "399999996,00",
                "Триста девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто шесть "},
        SumCase{"groups and blanks", {"A", "B", "", ""}, {"1 000", " 0,5 ", "", ""}, "1000,50", "Одна тысяча "},
        SumCase{"kopecks add up", {"A", "B", "", ""}, {"0,1", "0,2", "", ""}, "0,30", "Ноль "},
        SumCase{"a point where the separator is a comma",
                {"A", "", "", ""},
                {"250.25", "", "", ""},
                "250,25",
                "Двести пятьдесят "},
        SumCase{"four rows of 1,01", {"A", "B", "C", "D"}, {"1,01", "1,01", "1,01", "1,01"}, "4,04", "Четыре "}));

// Typing never throws: a text that is not (yet) an amount is the row's
// problem, and the total and the words show the rows that are amounts.
TEST(AmountProblem, AMalformedAmountIsLeftOutAndNamedUntilItIsAnAmount) {
    for (AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        EntryModel model(kind, ',');
        model.name(0).set_text("A");
        model.name(1).set_text("B");
        model.amount(0).set_text("12");
        model.amount(1).set_text("1,5E2");
        EXPECT_EQ(test::u(model.amount_problem(1)),
                  "Сумма источника 2: «1,5E2» — не сумма в рублях и копейках (например 1234,56)");
        EXPECT_EQ(model.amount_problem(0), "");
        EXPECT_EQ(model.amount(1).text(), "1,5E2");
        EXPECT_EQ(model.total().text(), "12,00");
        EXPECT_EQ(model.words().text(), w("Двенадцать "));
        ASSERT_TRUE(model.first_problem());
        EXPECT_EQ(model.first_problem()->box, 1);
        // No sign, no third decimal; each keystroke of "250.25" is fine.
        for (const char* refused : {"-", "-5", "1,005", "1E-3", "2;5"}) {
            model.amount(1).set_text(refused);
            EXPECT_NE(model.amount_problem(1), "") << refused;
            EXPECT_EQ(model.total().text(), "12,00") << refused;
        }
        for (const char* typed : {"2", "25", "250", "250.", "250.2", "250.25"}) {
            model.amount(1).set_text(typed);
            EXPECT_EQ(model.amount_problem(1), "") << typed;
        }
        EXPECT_EQ(model.total().text(), "262,25");
        EXPECT_FALSE(model.first_problem());
        // A row without a source is not read, but whatever it holds is said:
        // it is in neither the total nor the slip.
        model.amount(1).set_text("x");
        model.name(1).set_text("");
        EXPECT_EQ(test::u(model.amount_problem(1)),
                  "Сумма источника 2 указана без источника взноса: она не войдёт ни в итог, ни в документ. "
                  "Выберите источник или сотрите сумму");
        EXPECT_EQ(model.total().text(), "12,00");
        ASSERT_TRUE(model.first_problem());
        EXPECT_EQ(model.first_problem()->box, 1);
        model.amount(1).set_text("");
        EXPECT_FALSE(model.first_problem());
    }
}

// 800 in a named row and 444 in a row whose source was taken away: the total
// is 800 and the row of 444 is the slip's problem, not a figure dropped unsaid.
TEST(AmountProblem, AnAmountInARowWithoutASourceIsMarkedInEitherKind) {
    for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        Tab tab(kind);
        tab.model.amount(0).set_text("800");
        tab.choose_line(1, 1);
        tab.model.amount(1).set_text("444");
        EXPECT_EQ(tab.model.total().text(), "1244,00");
        EXPECT_FALSE(tab.model.slip_problem());
        if (kind == AccountKind::OffBudget) {
            tab.model.name(1).choose(0);  // the empty entry
        } else {
            tab.model.name(1).set_text("");  // the name rubbed out
        }
        EXPECT_EQ(tab.model.total().text(), "800,00");
        ASSERT_TRUE(tab.model.slip_problem());
        EXPECT_EQ(tab.model.slip_problem()->box, 1);
        EXPECT_NE(test::u(tab.model.slip_problem()->message).find("Сумма источника 2 указана без источника"),
                  std::string::npos);
        // Blanks alone are no amount to lose.
        tab.model.amount(1).set_text("");
        EXPECT_FALSE(tab.model.slip_problem());
    }
}

// Nothing of a milliard or more reaches the total: its words would not fit the form.
TEST(AmountProblem, AnAmountOrSumOfAMilliardIsNamedAndLeftOut) {
    EntryModel model(AccountKind::Budget, ',');
    for (int row = 0; row < 3; ++row) {
        model.name(row).set_text("A");
    }
    model.amount(0).set_text("1000000000");
    EXPECT_EQ(test::u(model.amount_problem(0)),
              "Сумма источника 1: миллиард рублей или больше — такую сумму бланк прописью не вмещает");
    EXPECT_EQ(model.total().text(), "");
    model.amount(0).set_text("999999999,99");
    EXPECT_EQ(model.total().text(), "999999999,99");
    EXPECT_EQ(model.total_problem(), "");
    model.amount(1).set_text("0,01");
    EXPECT_EQ(test::u(model.total_problem()),
              "Итоговая сумма: миллиард рублей или больше — такую сумму бланк прописью не вмещает");
    EXPECT_EQ(model.total().text(), "");
    EXPECT_EQ(model.words().text(), "");
    model.amount(1).set_text("");
    EXPECT_EQ(model.total().text(), "999999999,99");
    EXPECT_EQ(model.total_problem(), "");
}

TEST(AmountProblem, TheDecimalSeparatorIsTheOnePassedInAndTheOtherOfCommaAndPoint) {
    EntryModel model(AccountKind::Budget, '.');
    model.name(0).set_text("A");
    model.amount(0).set_text("2.5");
    EXPECT_EQ(model.total().text(), "2.50");
    model.amount(0).set_text("2,75");
    EXPECT_EQ(model.total().text(), "2.75");
    model.amount(0).set_text("1 750");
    EXPECT_EQ(model.total().text(), "1750.00");
}

// At the document: a problem of a box, or a row 2 to 4 with a source and no
// amount; row 1, whose source is chosen from the start, without an amount is
// simply no row of the slip.
TEST(SlipProblem, NamesTheFirstBoxThatKeepsTheSlipFromBeingMade) {
    Tab tab(AccountKind::Budget);
    tab.model.amount(1).set_text("5");
    ASSERT_TRUE(tab.model.slip_problem());  // row 2 has an amount and no source
    EXPECT_EQ(tab.model.slip_problem()->box, 1);
    tab.model.amount(1).set_text("");
    EXPECT_FALSE(tab.model.slip_problem());  // row 1 has its source and no amount
    tab.choose_line(2, 2);
    tab.model.amount(2).set_text("");
    ASSERT_TRUE(tab.model.slip_problem());
    EXPECT_EQ(tab.model.slip_problem()->box, 2);
    EXPECT_EQ(test::u(tab.model.slip_problem()->message), "Сумма источника 3 не указана");
    EXPECT_FALSE(tab.model.first_problem());  // while typing, an empty box is no problem
    tab.model.amount(2).set_text("7");
    tab.model.amount(3).set_text("abc");  // no source: not read, but said
    ASSERT_TRUE(tab.model.slip_problem());
    EXPECT_EQ(tab.model.slip_problem()->box, 3);
    tab.model.amount(3).set_text("");
    EXPECT_FALSE(tab.model.slip_problem());
    tab.model.amount(0).set_text("1,2,3");
    ASSERT_TRUE(tab.model.slip_problem());
    EXPECT_EQ(tab.model.slip_problem()->box, 0);

    Tab off(AccountKind::OffBudget);
    off.model.amount(0).set_text("7");
    off.model.total().set_text("7 0");
    ASSERT_TRUE(off.model.slip_problem());
    EXPECT_EQ(off.model.slip_problem()->box, EntryModel::kTotal);
}

TEST(TotalBox, OnTheBudgetTabATypedTotalIsReplacedAtOnce) {
    Tab tab(AccountKind::Budget);
    tab.model.amount(0).set_text("7");
    ASSERT_EQ(tab.model.total().text(), "7,00");
    std::vector<std::string> words_written;
    tab.model.words().on_change = [&] { words_written.push_back(tab.model.words().text()); };
    tab.model.total().set_text("75,00");
    EXPECT_EQ(tab.model.total().text(), "7,00");
    EXPECT_EQ(tab.model.words().text(), w("Семь "));
    // The typed total's words never showed: the nested handler wrote the
    // computed total's words before the typed ones could be written.
    EXPECT_TRUE(words_written.empty());
}

TEST(TotalBox, OnTheOffBudgetTabATypedTotalStaysAndItsWordsFollow) {
    Tab tab(AccountKind::OffBudget);
    tab.model.amount(0).set_text("7");
    tab.model.total().set_text("75,00");
    EXPECT_EQ(tab.model.total().text(), "75,00");
    EXPECT_EQ(tab.model.words().text(), w("Семьдесят пять "));
    // The next change of an amount puts the computed total back.
    tab.model.amount(1).set_text("3");  // row 2 has no name: still 7
    EXPECT_EQ(tab.model.total().text(), "7,00");
    EXPECT_EQ(tab.model.words().text(), w("Семь "));
}

TEST(TotalBox, ATypedTotalThatIsNoAmountHasNoWordsAndIsNamed) {
    Tab tab(AccountKind::OffBudget);
    tab.model.amount(0).set_text("7");
    tab.model.total().set_text("7 0");
    EXPECT_EQ(test::u(tab.model.total_problem()),
              "Итоговая сумма: «7 0» — не сумма в рублях и копейках (например 1234,56)");
    EXPECT_EQ(tab.model.total().text(), "7 0");
    EXPECT_EQ(tab.model.words().text(), "");
    tab.model.total().set_text("70");
    EXPECT_EQ(tab.model.total_problem(), "");
    EXPECT_EQ(tab.model.words().text(), w("Семьдесят "));
}

TEST(TotalBox, OnTheBudgetTabATypedTotalGivesWayToTheValidRows) {
    EntryModel model(AccountKind::Budget, ',');
    model.name(0).set_text("A");
    model.amount(0).set_text("x");
    model.total().set_text("5");
    EXPECT_EQ(model.total().text(), "");
    EXPECT_EQ(model.words().text(), "");
    EXPECT_NE(model.amount_problem(0), "");
}

TEST(CodeSynchronisation, ChoosingANameSelectsTheCodeOnTheSameLine) {
    for (AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        Tab tab(kind);
        for (int row = 0; row < EntryModel::kRows; ++row) {
            for (int line = 1; line <= 3; ++line) {
                tab.choose_line(row, line);
                EXPECT_EQ(tab.model.code(row).selected(), line - 1);
                EXPECT_EQ(tab.model.code(row).text(), std::to_string(line));
            }
        }
    }
}

TEST(CodeSynchronisation, TheEmptyEntryOfAnOffBudgetRowEmptiesTheCode) {
    Tab tab(AccountKind::OffBudget);
    tab.choose_line(2, 2);
    tab.model.amount(2).set_text("10");
    ASSERT_EQ(tab.model.total().text(), "10,00");
    tab.model.name(2).choose(0);
    EXPECT_EQ(tab.model.name(2).text(), "");
    EXPECT_EQ(tab.model.code(2).selected(), ListControl::kNone);
    EXPECT_EQ(tab.model.code(2).text(), "");
    EXPECT_EQ(tab.model.total().text(), "");
    tab.model.name(2).choose(1);
    EXPECT_EQ(tab.model.code(2).text(), "1");
    EXPECT_EQ(tab.model.total().text(), "10,00");
}

TEST(CodeSynchronisation, ATypedNameShowsItsCodeOrNone) {
    Tab tab(AccountKind::OffBudget);
    tab.model.name(1).set_text("C");
    EXPECT_EQ(tab.model.code(1).text(), "3");
    tab.model.name(1).set_text("Cx");
    EXPECT_EQ(tab.model.code(1).selected(), ListControl::kNone);
    EXPECT_EQ(tab.model.code(1).text(), "");
}

TEST(CodeSynchronisation, ANameWithoutACodeLineGetsNoCode) {
    EntryModel model(AccountKind::Budget, ',');
    model.fill_names({"A", "B", "C"});
    model.fill_codes({"1", "2"});
    model.name(1).choose(2);
    EXPECT_EQ(model.code(1).selected(), ListControl::kNone);
    EXPECT_EQ(model.code(1).text(), "");
}

TEST(CodeSynchronisation, ACodeTypedByTheUserStaysUntilTheNameChanges) {
    Tab tab(AccountKind::Budget);
    tab.choose_line(1, 1);
    tab.model.code(1).set_text("99");
    tab.model.amount(1).set_text("5");
    EXPECT_EQ(tab.model.code(1).text(), "99");
    tab.choose_line(1, 2);
    EXPECT_EQ(tab.model.code(1).text(), "2");
}

// A row that is no amount stops neither step of a name change.
TEST(CodeSynchronisation, ARowThatIsNoAmountStillGetsItsCode) {
    for (AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        Tab tab(kind);
        tab.choose_line(1, 1);
        tab.model.amount(1).set_text("abc");
        tab.choose_line(1, 2);
        EXPECT_EQ(tab.model.name(1).text(), "B");
        EXPECT_EQ(tab.model.code(1).text(), "2");
        EXPECT_NE(tab.model.amount_problem(1), "");
    }
}

TEST(CodeSynchronisation, AChosenNameJoinsTheTotal) {
    Tab tab(AccountKind::Budget);
    tab.model.amount(1).set_text("4");
    EXPECT_EQ(tab.model.total().text(), "");
    tab.choose_line(1, 3);
    EXPECT_EQ(tab.model.total().text(), "4,00");
    EXPECT_EQ(tab.model.words().text(), w("Четыре "));
}

TEST(ListFilling, OffBudgetRowsTwoToFourStartWithAnEmptyEntry) {
    const std::vector<std::string> abc = {"A", "B", "C"};
    const std::vector<std::string> empty_abc = {"", "A", "B", "C"};
    const std::vector<std::string> codes = {"1", "2", "3"};
    for (AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        Tab tab(kind);
        for (int row = 0; row < EntryModel::kRows; ++row) {
            const bool empty_first = kind == AccountKind::OffBudget && row > 0;
            EXPECT_EQ(tab.model.name(row).items(), empty_first ? empty_abc : abc);
            EXPECT_EQ(tab.model.code(row).items(), codes);
            EXPECT_EQ(tab.model.name(row).selected(), row == 0 ? 0 : ListControl::kNone);
            EXPECT_EQ(tab.model.code(row).selected(), row == 0 ? 0 : ListControl::kNone);
        }
        EXPECT_EQ(tab.model.name(0).text(), "A");
        EXPECT_EQ(tab.model.code(0).text(), "1");
    }
}

TEST(ListFilling, RunsNoHandlerAndKeepsTheTextsOfRowsTwoToFour) {
    Tab tab(AccountKind::Budget);
    tab.model.name(0).set_text("");
    tab.model.amount(0).set_text("5");
    tab.choose_line(1, 2);
    tab.model.amount(1).set_text("3");
    ASSERT_EQ(tab.model.total().text(), "3,00");
    tab.model.clear_lists();
    tab.model.fill_names({"X", "Y"});
    tab.model.fill_codes({"9"});
    // Row 1 now counts, but nothing recalculated.
    EXPECT_EQ(tab.model.name(0).text(), "X");
    EXPECT_EQ(tab.model.code(0).text(), "9");
    EXPECT_EQ(tab.model.total().text(), "3,00");
    EXPECT_EQ(tab.model.name(1).text(), "B");
    EXPECT_EQ(tab.model.name(1).selected(), ListControl::kNone);
    EXPECT_EQ(tab.model.code(1).text(), "2");
    tab.model.amount(2).set_text("0");  // the next change recalculates
    EXPECT_EQ(tab.model.total().text(), "8,00");
}

TEST(Entry, ReadsTheTextsOfTheControls) {
    Tab tab(AccountKind::OffBudget);
    tab.model.date().set_text(w("13 августа 2003г."));
    tab.model.amount(0).set_text("12,5");
    tab.choose_line(3, 3);
    tab.model.code(3).set_text("77");
    const DepositEntry e = tab.model.entry();
    EXPECT_EQ(e.account_kind, AccountKind::OffBudget);
    EXPECT_EQ(e.date_text, w("13 августа 2003г."));
    EXPECT_EQ(e.sources[0].source_name, "A");
    EXPECT_EQ(e.sources[0].source_code, "1");
    EXPECT_EQ(e.sources[0].amount_text, "12,5");
    EXPECT_EQ(e.sources[3].source_name, "C");
    EXPECT_EQ(e.sources[3].source_code, "77");
    EXPECT_EQ(e.sources[3].amount_text, "");
    EXPECT_EQ(e.total_text, "12,50");
    EXPECT_EQ(e.total_words, w("Двенадцать "));
}

}  // namespace
}  // namespace tarilon
