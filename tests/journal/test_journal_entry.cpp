// Matching an entry against the search text, the dates of the journal, the sources joined.
#include <gtest/gtest.h>

#include "journal/journal_entry.h"
#include "journal_fixture.h"
#include "support.h"

namespace tarilon {
namespace {

struct MatchCase {
    const char* query;  // UTF-8
    bool matches;
};

class JournalMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(JournalMatch, ByKindSourceCodeAmountOrDate) {
    const JournalEntry entry = test::sample_entry("", "2026-03-05 10:15:42");
    EXPECT_EQ(entry_matches(entry, utf8_to_cp1251(GetParam().query)), GetParam().matches) << GetParam().query;
}

INSTANTIATE_TEST_SUITE_P(
    Queries, JournalMatch,
    ::testing::Values(MatchCase{"", true}, MatchCase{"   ", true},
                      MatchCase{"родительская", true},  // any case, Cyrillic too
                      MatchCase{"РОДИТЕЛЬСКАЯ ПЛАТА", true}, MatchCase{" аренда ", true}, MatchCase{"ёлка", true},
                      MatchCase{"ЁЛКА", true}, MatchCase{"1244,56", true}, MatchCase{"1244.56", true},
                      MatchCase{"1244", true}, MatchCase{"марта", true}, MatchCase{"05.03.2026", true},
                      MatchCase{"2026-03-05", true}, MatchCase{"10:15", true}, MatchCase{"питание", false},
                      MatchCase{"Одна тысяча", false}, MatchCase{"бюджет", true},
                      MatchCase{"БЮДЖЕТ", true},                                                      // the kind
                      MatchCase{"внебюджет", false}, MatchCase{"130", true}, MatchCase{"120", true},  // a row's code
                      MatchCase{"999", false}, MatchCase{"1234,56", true},                            // a row's amount
                      MatchCase{"1 244", true}, MatchCase{"1 244,56", true},                          // digit groups
                      MatchCase{" 1 234.56 ", true}, MatchCase{"1 245", false}, MatchCase{"10,00", true},
                      MatchCase{"10.0", true},  // a whole amount: row 2's "10" by value
                      MatchCase{"1 234,560", false}, MatchCase{"11,00", false},
                      MatchCase{"плата 1244", false}));  // a blank in a text stays one

// How the slip left and its organisation are found as the list shows them.
TEST(JournalMatchOutput, HowItLeftAndTheOrganisation) {
    JournalEntry entry = test::sample_entry("");
    entry.org_name = utf8_to_cp1251("МБОУ СОШ № 7");
    EXPECT_TRUE(entry_matches(entry, utf8_to_cp1251("сош № 7")));
    EXPECT_FALSE(entry_matches(entry, utf8_to_cp1251("печать")));  // not recorded
    entry.output = SentAs::Printed;
    entry.copies = 2;
    EXPECT_EQ(output_title(entry), "печать, 2 экз.");
    EXPECT_TRUE(entry_matches(entry, utf8_to_cp1251("Печать")));
    EXPECT_TRUE(entry_matches(entry, utf8_to_cp1251("2 экз")));
    EXPECT_FALSE(entry_matches(entry, "PDF"));
    entry.output = SentAs::Pdf;
    entry.reprint_of = 3;
    EXPECT_EQ(output_title(entry), "повтор, PDF");
    EXPECT_TRUE(entry_matches(entry, "pdf"));
    EXPECT_TRUE(entry_matches(entry, utf8_to_cp1251("повтор")));
    EXPECT_FALSE(entry_matches(entry, utf8_to_cp1251("печать")));
}

// A whole amount is found however it or the slip's amount is typed.
TEST(JournalMatchAmount, AWholeAmountByValue) {
    JournalEntry entry = test::sample_entry("");
    entry.document.sources[0].amount_text = "15 300";
    entry.document.total_text = "15310,00";
    for (const char* query : {"15300,00", "15 300,00", "15300.00", "15300,0", "15 300", "15300"}) {
        EXPECT_TRUE(entry_matches(entry, query)) << query;
    }
    entry.decimal_separator = '.';
    entry.document.sources[0].amount_text = "15300.5";
    EXPECT_TRUE(entry_matches(entry, "15300,50"));
    EXPECT_FALSE(entry_matches(entry, "15300,05"));
}

// An amount typed with digit groups is found by its figures and the other way round.
TEST(JournalMatchAmount, GroupsOnEitherSideAreNone) {
    JournalEntry entry = test::sample_entry("");
    entry.document.sources[0].amount_text = "1 750";
    entry.document.total_text = "1760,00";
    EXPECT_TRUE(entry_matches(entry, "1750"));
    EXPECT_TRUE(entry_matches(entry, "1 750"));
    EXPECT_TRUE(entry_matches(entry, "1 760,00"));
    EXPECT_FALSE(entry_matches(entry, "1 770"));
    entry.document.account_kind = AccountKind::OffBudget;
    EXPECT_TRUE(entry_matches(entry, utf8_to_cp1251("Внебюджет")));
}

TEST(JournalEntryText, MadeAtReadsAsDayMonthYear) {
    EXPECT_EQ(made_at_display("2026-03-05 10:15:42"), "05.03.2026 10:15");
    EXPECT_EQ(made_at_display("garbage"), "garbage");
    const std::string now = local_timestamp_now();
    ASSERT_EQ(now.size(), 19u) << now;
    EXPECT_TRUE(is_iso_date(now.substr(0, 10))) << now;
}

TEST(JournalEntryText, IsoDatesOfTheCalendarOnly) {
    for (const char* good : {"2026-01-01", "2024-02-29", "2000-02-29", "2026-12-31"}) {
        EXPECT_TRUE(is_iso_date(good)) << good;
    }
    for (const char* bad : {"", "2026-1-01", "2026-13-01", "2026-00-10", "2026-02-29", "1900-02-29", "2026-04-31",
                            "2026-04-00", "2026/04/01", "20260401", "2026-04-01 ", "abcd-ef-gh"}) {
        EXPECT_FALSE(is_iso_date(bad)) << bad;
    }
}

TEST(JournalEntryText, SourcesJoinedSkipEmptyRows) {
    DepositEntry doc = test::sample_entry("").document;
    EXPECT_EQ(cp1251_to_utf8(joined_sources(doc)), "Родительская плата, Аренда «Ёлка»");
    doc.sources = {};
    EXPECT_EQ(joined_sources(doc), "");
}

TEST(NameOrganisations, TheNameNowOrTheNameThenForOneThatIsGone) {
    std::vector<JournalEntry> entries(3);
    entries[0].org_id = "";
    entries[1].org_id = "school";
    entries[1].org_name = "Old school";
    entries[2].org_id = "gone";
    entries[2].org_name = "Gone one";
    Organisation first;
    first.name = "Main";
    Organisation school;
    school.id = "school";
    school.name = "Lyceum";
    name_organisations(entries, {first, school});
    EXPECT_EQ(entries[0].org_name, "Main");
    EXPECT_EQ(entries[1].org_name, "Lyceum");
    EXPECT_EQ(entries[2].org_name, "Gone one");
}

}  // namespace
}  // namespace tarilon
