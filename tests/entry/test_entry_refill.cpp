// A recorded entry put back into a tab gives the entry that was recorded, whatever the tab held.
#include <gtest/gtest.h>

#include "core/error.h"
#include "entry/entry_refill.h"
#include "support.h"

namespace tarilon {
namespace {

using test::w;

void expect_entry(const DepositEntry& got, const DepositEntry& want) {
    EXPECT_EQ(got.date_text, want.date_text);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(got.sources[r].source_name, want.sources[r].source_name) << "row " << r + 1;
        EXPECT_EQ(got.sources[r].source_code, want.sources[r].source_code) << "row " << r + 1;
        EXPECT_EQ(got.sources[r].amount_text, want.sources[r].amount_text) << "row " << r + 1;
    }
    EXPECT_EQ(got.total_text, want.total_text);
    EXPECT_EQ(got.total_words, want.total_words);
}

// A tab whose lists hold the names A, B, C and the codes 1, 2, 3.
std::unique_ptr<EntryModel> tab(AccountKind kind) {
    auto model = std::make_unique<EntryModel>(kind, ',');
    model->fill_names({"A", "B", "C"});
    model->fill_codes({"1", "2", "3"});
    return model;
}

// What the user made on a tab: B in row 1, a name typed in row 2 with a code
// chosen by hand, C in row 4 with its code typed over.
DepositEntry typed_on(EntryModel& m) {
    m.date().set_text(w("1 марта 2026г."));
    m.name(0).choose(1);  // B: row 1 has no empty entry on either tab
    m.amount(0).set_text("100,5");
    m.name(1).set_text(w("Своё"));
    m.code(1).choose(2);
    m.amount(1).set_text("20");
    m.name(3).set_text("C");
    m.code(3).set_text("77");
    m.amount(3).set_text("1");
    return m.entry();
}

TEST(EntryRefill, GivesTheRecordedEntryBackOnBothKinds) {
    for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        const auto source = tab(kind);
        const DepositEntry recorded = typed_on(*source);
        ASSERT_EQ(recorded.total_text, "121,50");
        // A tab the user has since filled otherwise, a malformed amount included.
        const auto target = tab(kind);
        target->name(0).set_text("A");
        target->name(2).set_text("B");
        target->amount(2).set_text("12,3,4");
        ASSERT_NE(target->amount_problem(2), "");
        target->words().set_text("x");
        refill_entry(*target, recorded);
        expect_entry(target->entry(), recorded);
        EXPECT_EQ(target->code(0).selected(), 1);  // chosen, not only typed
    }
}

TEST(EntryRefill, ATypedTotalStaysOnTheOffBudgetTabOnly) {
    for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        const auto source = tab(kind);
        DepositEntry recorded = typed_on(*source);
        recorded.total_text = "500,00";
        recorded.total_words = w("Пятьсот ");
        const auto target = tab(kind);
        refill_entry(*target, recorded);
        if (kind == AccountKind::OffBudget) {
            expect_entry(target->entry(), recorded);
        } else {
            EXPECT_EQ(target->total().text(), "121,50");  // the budget tab puts the sum back
        }
    }
}

TEST(EntryRefill, EditedWordsAreTypedBack) {
    const auto source = tab(AccountKind::Budget);
    DepositEntry recorded = typed_on(*source);
    recorded.total_words = w("Сто двадцать один рубль ");
    const auto target = tab(AccountKind::Budget);
    refill_entry(*target, recorded);
    EXPECT_EQ(target->words().text(), recorded.total_words);
}

TEST(EntryRefill, ARecordedAmountThatIsNoNumberNowIsTheBoxsProblem) {
    const auto source = tab(AccountKind::Budget);
    DepositEntry recorded = typed_on(*source);
    recorded.sources[0].amount_text = "1E2";  // an exponent an earlier version read
    const auto target = tab(AccountKind::Budget);
    refill_entry(*target, recorded);
    EXPECT_EQ(target->amount(0).text(), "1E2");
    EXPECT_NE(target->amount_problem(0), "");
    EXPECT_EQ(target->total().text(), "21,00");  // the rows that are amounts
    EXPECT_EQ(target->date().text(), recorded.date_text);
}

// A slip recorded where "," was the decimal separator reopens where it is "."
// (another computer, changed regional settings) with the amounts written with
// the tab's separator, none of them a problem, and the same total.
TEST(EntryRefill, AnEntryRecordedWithTheOtherSeparatorTakesTheTabsSeparator) {
    for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        const auto source = tab(kind);
        const DepositEntry recorded = typed_on(*source);
        auto target = std::make_unique<EntryModel>(kind, '.');
        target->fill_names({"A", "B", "C"});
        target->fill_codes({"1", "2", "3"});
        refill_entry(*target, recorded);
        EXPECT_EQ(target->amount(0).text(), "100.5");
        EXPECT_EQ(target->amount(1).text(), "20");
        EXPECT_EQ(target->total().text(), "121.50");
        for (int row = 0; row < EntryModel::kRows; ++row) {
            EXPECT_EQ(target->amount_problem(row), "") << "row " << row + 1;
        }
        EXPECT_EQ(target->total_problem(), "");
        EXPECT_EQ(target->words().text(), recorded.total_words);
    }
}

}  // namespace
}  // namespace tarilon
