// The register of a listing: the days oldest first, each with its totals per kind.
#include <gtest/gtest.h>

#include "journal/day_register.h"
#include "journal_fixture.h"

namespace tarilon {
namespace {

JournalEntry slip(std::int64_t id, const char* made_at, AccountKind kind, const char* total, char sep = ',') {
    JournalEntry e = test::sample_entry("", made_at);
    e.id = id;
    e.document.account_kind = kind;
    e.document.total_text = total;
    e.decimal_separator = sep;
    return e;
}

TEST(DayRegister, ADaysSlipsOldestFirstWithTheirTotalsPerKind) {
    // Newest first, as the journal lists them.
    std::vector<JournalEntry> listed = {
        slip(6, "2027-01-05 09:00:00", AccountKind::Budget, "1 000"),
        slip(5, "2027-01-04 17:30:00", AccountKind::OffBudget, "250.5", '.'),
        slip(4, "2027-01-04 12:00:00", AccountKind::Budget, "15300,00"),
        slip(3, "2027-01-04 12:00:00", AccountKind::Budget, "0,99"),  // same second: by id
        slip(2, "2027-01-04 09:15:00", AccountKind::OffBudget, "100,00"),
        slip(1, "2027-01-03 23:59:59", AccountKind::Budget, "7"),
    };
    const DayRegister r = day_register(listed);
    ASSERT_EQ(r.days.size(), 3U);
    EXPECT_EQ(r.days[0].day, "03.01.2027");
    EXPECT_EQ(r.days[1].day, "04.01.2027");
    EXPECT_EQ(r.days[2].day, "05.01.2027");
    std::vector<std::int64_t> ids;
    for (const JournalEntry& e : r.days[1].slips) {
        ids.push_back(e.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3, 4, 5}));
    EXPECT_EQ(r.days[1].budget, Kopecks(1530099));
    EXPECT_EQ(r.days[1].off_budget, Kopecks(35050));
    EXPECT_EQ(r.days[0].budget, Kopecks(700));
    EXPECT_EQ(r.days[0].off_budget, Kopecks());
    EXPECT_EQ(r.days[2].budget, Kopecks(100000));
    EXPECT_EQ(r.budget, Kopecks(1630799));
    EXPECT_EQ(r.off_budget, Kopecks(35050));
    EXPECT_EQ(r.counted, 6);
}

// A reprint is the same deposit again, and a total that is no amount cannot be summed: both are listed only.
TEST(DayRegister, ReprintsAndUnreadableTotalsAreListedButNotSummed) {
    JournalEntry again = slip(3, "2027-01-04 12:00:00", AccountKind::Budget, "500,00");
    again.reprint_of = 1;
    const DayRegister r = day_register({again, slip(2, "2027-01-04 11:00:00", AccountKind::Budget, "abc"),
                                        slip(1, "2027-01-04 10:00:00", AccountKind::Budget, "500,00")});
    ASSERT_EQ(r.days.size(), 1U);
    EXPECT_EQ(r.days[0].slips.size(), 3U);
    EXPECT_EQ(r.days[0].budget, Kopecks(50000));
    EXPECT_EQ(r.counted, 1);
    EXPECT_TRUE(day_register({}).days.empty());
}

}  // namespace
}  // namespace tarilon
