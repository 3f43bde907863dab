// A slip as the journal records it, and whether the journal has its number already.
#include <gtest/gtest.h>

#include "journal/journal_store.h"
#include "journal/slip_draft.h"
#include "journal_fixture.h"
#include "scratch_fs.h"

namespace tarilon {
namespace {

// A slip of the budget tab numbered 5 in 2026, as make_slip leaves it.
Slip numbered_slip(const std::string& org_id, int number, int year) {
    Slip slip;
    slip.entry = test::sample_entry("").document;
    slip.entry.number = std::to_string(number);
    slip.organisation.id = org_id;
    slip.organisation.name = "Org " + org_id;
    slip.decimal_separator = '.';
    slip.number = number;
    slip.year = year;
    slip.filled = true;
    slip.settings.texts = {{"bd_inn", "7701234567"}};
    return slip;
}

TEST(SlipDraft, CarriesTheEntryTheOrganisationTheSeparatorAndTheSettings) {
    const Slip slip = numbered_slip("school", 5, 2026);
    const JournalEntry draft = journal_draft(slip);
    EXPECT_EQ(draft.document.number, "5");
    EXPECT_EQ(draft.document.total_text, slip.entry.total_text);
    EXPECT_EQ(draft.org_id, "school");
    EXPECT_EQ(draft.org_name, "Org school");
    EXPECT_EQ(draft.decimal_separator, '.');
    EXPECT_EQ(draft.settings, slip.settings.texts);
    EXPECT_EQ(draft.id, 0);
    EXPECT_EQ(draft.reprint_of, 0);
}

TEST(SlipDraft, TheNumberIsTakenOnlyByASlipOfTheSameOrganisationAndYear) {
    test::ScratchDir dir;
    EXPECT_FALSE(number_taken(dir.path(), numbered_slip("", 5, 2026))) << "no journal yet";
    JournalEntry recorded = test::sample_entry("");  // dated 5 March 2026
    recorded.document.number = "5";
    JournalStore(dir.path()).add(recorded);

    struct Case {
        const char* what;
        Slip slip;
        bool taken;
    };
    Slip unnumbered = numbered_slip("", 5, 2026);
    unnumbered.number.reset();
    Slip without_total = numbered_slip("", 5, 2026);
    without_total.filled = false;
    const Case cases[] = {
        {"the same", numbered_slip("", 5, 2026), true},
        {"another number", numbered_slip("", 6, 2026), false},
        {"another year", numbered_slip("", 5, 2027), false},
        {"another organisation", numbered_slip("school", 5, 2026), false},
        {"unnumbered", unnumbered, false},
        {"without a total", without_total, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_taken(dir.path(), c.slip), c.taken) << c.what;
    }
}

TEST(SlipDraft, AJournalThatCannotBeReadTakesNoNumber) {
    test::ScratchDir dir;
    test::put_file(JournalStore::file_path(dir.path()), "not a database, not at all, not even close to one");
    EXPECT_FALSE(number_taken(dir.path(), numbered_slip("", 5, 2026)));
}

}  // namespace
}  // namespace tarilon
