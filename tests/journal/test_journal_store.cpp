// The journal file: what is written comes back, newest first, filtered; old files are brought up to date.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string_view>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "files/file_error.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "journal/sqlite_db.h"
#include "journal_fixture.h"
#include "scratch_fs.h"
#include "support.h"
#include "text/messages.h"
#if !defined(_WIN32)
#include "fifo_watchdog.h"
#include "other_user.h"
#endif

namespace tarilon {
namespace {

using test::message_of;
using test::sample_entry;
using test::ScratchDir;

void expect_same_slip(const JournalEntry& got, const JournalEntry& want) {
    EXPECT_EQ(got.made_at, want.made_at);
    EXPECT_EQ(got.document.account_kind, want.document.account_kind);
    EXPECT_EQ(got.document.date_text, want.document.date_text);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(got.document.sources[r].source_name, want.document.sources[r].source_name) << "row " << r + 1;
        EXPECT_EQ(got.document.sources[r].source_code, want.document.sources[r].source_code) << "row " << r + 1;
        EXPECT_EQ(got.document.sources[r].amount_text, want.document.sources[r].amount_text) << "row " << r + 1;
    }
    EXPECT_EQ(got.document.total_text, want.document.total_text);
    EXPECT_EQ(got.document.total_words, want.document.total_words);
    EXPECT_EQ(got.decimal_separator, want.decimal_separator);
}

TEST(JournalStore, WhatIsAddedComesBackWithItsRowsAndSettings) {
    ScratchDir dir;
    JournalEntry first = sample_entry("a");
    JournalEntry second = sample_entry("b", "2026-03-06 09:00:00");
    second.document.account_kind = AccountKind::OffBudget;
    second.decimal_separator = '.';
    second.document.sources[2] = {"x\ty", "", "1.5"};
    std::int64_t first_id = 0;
    std::int64_t second_id = 0;
    {
        JournalStore store(dir.path());
        first_id = store.add(first);
        second_id = store.add(second);
        EXPECT_GT(second_id, first_id);
    }
    const JournalStore store(dir.path());
    const std::vector<JournalEntry> all = store.list();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, second_id);  // newest first
    expect_same_slip(all[0], second);
    expect_same_slip(all[1], first);
    EXPECT_TRUE(all[0].settings.empty());
    EXPECT_EQ(store.settings_of(first_id), first.settings);
    EXPECT_TRUE(store.settings_of(9999).empty());
}

TEST(JournalStore, TextsAreStoredAsUtf8InAWriteAheadLogFile) {
    ScratchDir dir;
    { JournalStore(dir.path()).add(sample_entry("a")); }
    const auto file = JournalStore::file_path(dir.path());
    EXPECT_EQ(test::query_text(file, "SELECT source_name FROM entry_row WHERE row = 2"), "Аренда «Ёлка»");
    EXPECT_EQ(test::query_text(file, "SELECT value FROM entry_setting WHERE key = 'bd_from'"), "ООО «Ромашка»");
    EXPECT_EQ(test::query_text(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), std::to_string(JournalStore::kSchemaVersion));
}

TEST(JournalStore, ListingNewestFirstSinceADayAndByText) {
    ScratchDir dir;
    JournalStore store(dir.path());
    JournalEntry a = sample_entry("a", "2026-01-31 23:59:59");
    JournalEntry b = sample_entry("b", "2026-02-01 00:00:00");
    b.document.sources[0].source_name = utf8_to_cp1251("Питание");
    b.document.sources[1] = {};
    b.document.total_text = "500,00";
    JournalEntry c = sample_entry("c", "2026-02-01 00:00:00");  // same second: the later id is newer
    const std::int64_t ia = store.add(a);
    const std::int64_t ib = store.add(b);
    const std::int64_t ic = store.add(c);
    const auto ids = [&](const JournalQuery& q) {
        std::vector<std::int64_t> out;
        for (const JournalEntry& e : store.list(q)) {
            out.push_back(e.id);
        }
        return out;
    };
    EXPECT_EQ(ids({}), (std::vector<std::int64_t>{ic, ib, ia}));
    EXPECT_EQ(ids({"2026-02-01", "", std::nullopt, std::nullopt}), (std::vector<std::int64_t>{ic, ib}));
    EXPECT_EQ(ids({"2026-02-02", "", std::nullopt, std::nullopt}), (std::vector<std::int64_t>{}));
    EXPECT_EQ(ids({std::nullopt, utf8_to_cp1251("питан"), std::nullopt, std::nullopt}),
              (std::vector<std::int64_t>{ib}));
    EXPECT_EQ(ids({std::nullopt, "500", std::nullopt, std::nullopt}), (std::vector<std::int64_t>{ib}));
    EXPECT_EQ(ids({"2026-02-01", utf8_to_cp1251("ЁЛКА"), std::nullopt, std::nullopt}), (std::vector<std::int64_t>{ic}));
    // A range of days, both ends kept; a day of its own is a daily register.
    EXPECT_EQ(ids({std::nullopt, "", std::nullopt, "2026-01-31"}), (std::vector<std::int64_t>{ia}));
    EXPECT_EQ(ids({"2026-02-01", "", std::nullopt, "2026-02-01"}), (std::vector<std::int64_t>{ic, ib}));
    EXPECT_EQ(ids({"2026-01-01", "", std::nullopt, "2026-02-28"}), (std::vector<std::int64_t>{ic, ib, ia}));
    EXPECT_EQ(ids({"2026-02-02", "", std::nullopt, "2026-01-01"}), (std::vector<std::int64_t>{}));
    // A query keeps in memory the entries its listing gives.
    for (const JournalQuery& q : {JournalQuery{"2026-02-01", "", std::nullopt, "2026-02-01"},
                                  JournalQuery{std::nullopt, "500", std::string(), std::nullopt},
                                  JournalQuery{std::nullopt, "", std::string("other"), std::nullopt},
                                  JournalQuery{std::nullopt, "", std::nullopt, "2026-01-31"}}) {
        std::vector<std::int64_t> kept;
        for (const JournalEntry& e : store.list()) {
            if (q.keeps(e)) {
                kept.push_back(e.id);
            }
        }
        EXPECT_EQ(kept, ids(q));
    }
}

// The first layout of the file, as the first version of the program wrote it.
constexpr const char* kVersion1 = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE entry (id INTEGER PRIMARY KEY, made_at TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('budget', 'offbudget')), date_text TEXT NOT NULL,
    total_text TEXT NOT NULL, total_words TEXT NOT NULL);
CREATE TABLE entry_row (entry_id INTEGER NOT NULL REFERENCES entry (id) ON DELETE CASCADE,
    row INTEGER NOT NULL CHECK (row BETWEEN 1 AND 4), source_name TEXT NOT NULL, source_code TEXT NOT NULL,
    amount_text TEXT NOT NULL, PRIMARY KEY (entry_id, row));
CREATE TABLE entry_setting (entry_id INTEGER NOT NULL REFERENCES entry (id) ON DELETE CASCADE,
    position INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (entry_id, position));
INSERT INTO entry VALUES (7, '2025-12-30 16:00:00', 'offbudget', '30 декабря 2025г.', '99,50', 'Девяносто девять ');
INSERT INTO entry_row VALUES (7, 1, 'Питание', '130', '99,5'), (7, 2, '', '', ''), (7, 3, '', '', ''),
    (7, 4, '', '', '');
INSERT INTO entry_setting VALUES (7, 0, 'vb_inn', '123');
PRAGMA user_version = 1;
)sql";

TEST(JournalStore, AVersion1FileIsBroughtUpToDateAndKeepsItsEntries) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, kVersion1));
    JournalStore store(dir.path());
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), std::to_string(JournalStore::kSchemaVersion));
    EXPECT_EQ(test::query_text(file, "SELECT name FROM sqlite_master WHERE name = 'entry_made_at'"), "entry_made_at");
    const std::int64_t added = store.add(sample_entry("new"));
    const auto all = store.list();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, added);
    const JournalEntry& old = all[1];
    EXPECT_EQ(old.id, 7);
    EXPECT_EQ(old.document.account_kind, AccountKind::OffBudget);
    EXPECT_EQ(old.document.date_text, utf8_to_cp1251("30 декабря 2025г."));
    EXPECT_EQ(old.document.sources[0].source_name, utf8_to_cp1251("Питание"));
    EXPECT_EQ(old.document.sources[0].amount_text, "99,5");
    EXPECT_EQ(old.document.total_words, utf8_to_cp1251("Девяносто девять "));
    EXPECT_EQ(old.decimal_separator, ',');  // version 1 knew only the comma
    EXPECT_EQ(store.settings_of(7), (std::vector<SettingText>{{"vb_inn", "123"}}));
    EXPECT_EQ(test::query_text(file, "PRAGMA integrity_check"), "ok");
}

// The file as the program wrote it before organisations and numbers: version 2.
constexpr const char* kVersion2Steps = R"sql(
ALTER TABLE entry ADD COLUMN decimal_separator TEXT NOT NULL DEFAULT ',';
CREATE INDEX entry_made_at ON entry (made_at, id);
INSERT INTO entry VALUES (8, '2026-12-18 09:00:00', 'budget', '18 декабря 2026г.', '10.00', 'Десять ', '.');
INSERT INTO entry_row VALUES (8, 1, 'Аренда', '120', '10'), (8, 2, '', '', ''), (8, 3, '', '', ''),
    (8, 4, '', '', '');
PRAGMA user_version = 2;
)sql";

TEST(JournalStore, AVersion2FileMigratesItsSlipsToTheFirstOrganisationUnnumbered) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, std::string(kVersion1) + kVersion2Steps));
    ASSERT_EQ(test::query_text(file, "PRAGMA user_version"), "2");
    {
        // Read as it is, without bringing it up to date.
        const std::optional<JournalStore> reader = JournalStore::open_for_reading(dir.path());
        ASSERT_TRUE(reader);
        const auto as_is = reader->list({std::nullopt, "", std::string()});
        ASSERT_EQ(as_is.size(), 2u);
        EXPECT_EQ(as_is[0].org_id, "");
        EXPECT_EQ(as_is[0].document.number, "");
        EXPECT_TRUE(reader->list({std::nullopt, "", std::string("school")}).empty());
        EXPECT_EQ(reader->next_number("", 2026), 1);
        EXPECT_FALSE(reader->number_used("", 2026, 1));
        EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), "2");
    }
    JournalStore store(dir.path());
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), std::to_string(JournalStore::kSchemaVersion));
    EXPECT_EQ(test::query_text(file, "SELECT name FROM sqlite_master WHERE name = 'entry_number'"), "entry_number");
    const auto old = store.list();
    ASSERT_EQ(old.size(), 2u);
    for (const JournalEntry& e : old) {
        EXPECT_EQ(e.org_id, "") << e.id;
        EXPECT_EQ(e.org_name, "") << e.id;
        EXPECT_EQ(e.document.number, "") << e.id;
    }
    EXPECT_EQ(old[0].id, 8);
    EXPECT_EQ(old[0].decimal_separator, '.');
    EXPECT_EQ(old[0].document.sources[0].source_name, utf8_to_cp1251("Аренда"));
    // The unnumbered slips of 2026 count for nothing: the first number is 1.
    EXPECT_EQ(store.next_number("", 2026), 1);
    EXPECT_EQ(store.list({std::nullopt, "", std::string()}).size(), 2u);
    EXPECT_EQ(store.list({std::nullopt, "", std::string("other")}).size(), 0u);
    EXPECT_EQ(test::query_text(file, "PRAGMA integrity_check"), "ok");
}

// The file as the program wrote it before it recorded how a slip left: version 3.
constexpr const char* kVersion3Steps = R"sql(
ALTER TABLE entry ADD COLUMN org_id TEXT NOT NULL DEFAULT '';
ALTER TABLE entry ADD COLUMN org_name TEXT NOT NULL DEFAULT '';
ALTER TABLE entry ADD COLUMN number INTEGER;
ALTER TABLE entry ADD COLUMN number_year INTEGER;
CREATE INDEX entry_number ON entry (org_id, number_year, number);
INSERT INTO entry VALUES (9, '2026-12-19 08:00:00', 'budget', '19 декабря 2026г.', '5,00', 'Пять ', ',',
    'Школа № 7', 'Школа № 7', 17, 2026);
INSERT INTO entry_row VALUES (9, 1, 'Питание', '131', '5'), (9, 2, '', '', ''), (9, 3, '', '', ''),
    (9, 4, '', '', '');
PRAGMA user_version = 3;
)sql";

TEST(JournalStore, AVersion3FileMigratesWithItsSlipsLeftUnknownAndNoneAReprint) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, std::string(kVersion1) + kVersion2Steps + kVersion3Steps));
    const auto expect_old = [](const std::vector<JournalEntry>& entries) {
        ASSERT_EQ(entries.size(), 3u);
        for (const JournalEntry& e : entries) {
            EXPECT_EQ(e.output, SentAs::Unknown) << e.id;
            EXPECT_EQ(e.copies, 0) << e.id;
            EXPECT_EQ(e.reprint_of, 0) << e.id;
        }
        EXPECT_EQ(entries[0].id, 9);
        EXPECT_EQ(entries[0].document.number, "17");
        EXPECT_EQ(entries[0].org_name, utf8_to_cp1251("Школа № 7"));
    };
    {
        // Read as it is, without bringing it up to date.
        const std::optional<JournalStore> reader = JournalStore::open_for_reading(dir.path());
        ASSERT_TRUE(reader);
        expect_old(reader->list());
        EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), "3");
    }
    JournalStore store(dir.path());
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), std::to_string(JournalStore::kSchemaVersion));
    expect_old(store.list());
    EXPECT_EQ(store.next_number(utf8_to_cp1251("Школа № 7"), 2026), 18);
    JournalEntry again = sample_entry("again", "2026-12-19 09:00:00");
    again.output = SentAs::Printed;
    again.copies = 2;
    again.reprint_of = 9;
    const std::int64_t id = store.add(again);
    const auto all = store.list();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].id, id);
    EXPECT_EQ(all[0].output, SentAs::Printed);
    EXPECT_EQ(all[0].copies, 2);
    EXPECT_EQ(all[0].reprint_of, 9);
    EXPECT_EQ(test::query_text(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(test::query_text(file, "SELECT count(*) FROM pragma_foreign_key_check"), "0");
}

// How each slip left comes back as it was written; a PDF has no copies, and
// a reprint must name an entry there is.
TEST(JournalStore, HowTheSlipLeftItsCopiesAndTheSlipItPrintsAgain) {
    ScratchDir dir;
    JournalStore store(dir.path());
    const struct {
        SentAs output;
        int copies;
        SentAs output_back;
        int copies_back;
    } cases[] = {
        {SentAs::Printed, 1, SentAs::Printed, 1}, {SentAs::Printed, 3, SentAs::Printed, 3},
        {SentAs::Printed, 0, SentAs::Printed, 0},  // copies not known
        {SentAs::Pdf, 2, SentAs::Pdf, 0},          // a PDF is one file
        {SentAs::Unknown, 2, SentAs::Unknown, 0},
    };
    std::vector<std::int64_t> ids;
    for (const auto& c : cases) {
        JournalEntry e = sample_entry("x");
        e.output = c.output;
        e.copies = c.copies;
        e.reprint_of = ids.empty() ? 0 : ids.front();
        ids.push_back(store.add(e));
    }
    const auto all = store.list();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const JournalEntry& e = all[all.size() - 1 - i];  // newest first
        EXPECT_EQ(e.id, ids[i]);
        EXPECT_EQ(e.output, cases[i].output_back) << i;
        EXPECT_EQ(e.copies, cases[i].copies_back) << i;
        EXPECT_EQ(e.reprint_of, i == 0 ? 0 : ids.front()) << i;
    }
    JournalEntry dangling = sample_entry("y");
    dangling.reprint_of = 999;
    EXPECT_THROW(store.add(dangling), Error);
    EXPECT_EQ(store.list().size(), std::size(cases));
}

// A slip of the organisation with that number, dated in words as the tab dates it.
JournalEntry numbered(const std::string& org_id, const std::string& number, const std::string& date_text) {
    JournalEntry e = sample_entry("");
    e.org_id = org_id;
    e.org_name = org_id.empty() ? std::string() : "Name of " + org_id;
    e.document.number = number;
    e.document.date_text = utf8_to_cp1251(date_text);
    return e;
}

TEST(JournalStore, TheNextNumberCountsPerOrganisationAndYear) {
    ScratchDir dir;
    JournalStore store(dir.path());
    EXPECT_EQ(store.next_number("", 2026), 1);
    store.add(numbered("", "1", "5 марта 2026г."));
    store.add(numbered("", "2", "6 марта 2026г."));
    store.add(numbered("", "", "7 марта 2026г."));  // unnumbered
    store.add(numbered("school", "17", "19 декабря 2026г."));
    store.add(numbered("school", "3", "20 декабря 2026г."));  // typed lower: the highest counts
    store.add(numbered("", "40", "31 декабря 2025г."));
    const struct {
        const char* org;
        int year;
        int next;
    } cases[] = {
        {"", 2026, 3}, {"school", 2026, 18}, {"", 2025, 41}, {"school", 2025, 1}, {"", 2027, 1}, {"other", 2026, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.next_number(c.org, c.year), c.next) << c.org << " " << c.year;
    }
    EXPECT_TRUE(store.number_used("school", 2026, 17));
    EXPECT_FALSE(store.number_used("", 2026, 17));
    EXPECT_FALSE(store.number_used("school", 2025, 17));
    EXPECT_TRUE(store.number_used("", 2025, 40));
    // A reopened slip printed again keeps its number, and the next one stays as it was.
    const auto school = store.list({std::nullopt, "", std::string("school")});
    ASSERT_EQ(school.size(), 2u);
    JournalEntry again = school[1];
    ASSERT_EQ(again.document.number, "17");
    EXPECT_EQ(again.org_name, "Name of school");
    again.reprint_of = again.id;
    store.add(again);
    EXPECT_EQ(store.next_number("school", 2026), 18);
    EXPECT_EQ(store.list({std::nullopt, "", std::string("school")}).size(), 3u);
}

// Two copies of the program on one folder, each with its own connection: both
// look and find number 1 free, both print. The second record is refused under
// the write lock, so a number never appears twice; a reprint keeps its number.
TEST(JournalNumbers, TwoStoresThatCheckTheSameNumberRecordItOnce) {
    ScratchDir dir;
    JournalStore first(dir.path());
    JournalStore second(dir.path());
    ASSERT_FALSE(first.number_used("", 2026, 1));
    ASSERT_FALSE(second.number_used("", 2026, 1));
    const std::int64_t id = first.add(numbered("", "1", "5 марта 2026г."));
    try {
        second.add(numbered("", "1", "5 марта 2026г."));
        ADD_FAILURE() << "a second slip № 1 was recorded";
    } catch (const NumberTakenError& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(test::u(e.what()), test::u(message(Msg::NumberRepeated, {"1", "2026"})));
    }
    JournalEntry again = numbered("", "1", "5 марта 2026г.");
    again.reprint_of = id;
    second.add(again);
    second.add(numbered("", "1", "5 марта 2027г."));        // another year
    second.add(numbered("school", "1", "5 марта 2026г."));  // another organisation
    EXPECT_EQ(second.list().size(), 4u);
    EXPECT_EQ(second.next_number("", 2026), 2);
}

// A file of version 4 in which two slips had one number (recorded before the
// rule): both stay listed with it, and the rule holds from then on, in the
// program and in the file's schema.
TEST(JournalNumbers, OldRepeatedNumbersStayReadableAndNoNewOneIsAdded) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, std::string(kVersion1) + kVersion2Steps + kVersion3Steps + R"sql(
ALTER TABLE entry ADD COLUMN output TEXT CHECK (output IN ('print', 'pdf'));
ALTER TABLE entry ADD COLUMN copies INTEGER CHECK (copies > 0);
ALTER TABLE entry ADD COLUMN reprint_of INTEGER REFERENCES entry (id);
INSERT INTO entry VALUES (10, '2026-12-19 09:00:00', 'budget', '19 декабря 2026г.', '6,00', 'Шесть ', ',',
    'Школа № 7', 'Школа № 7', 17, 2026, 'print', 1, NULL);
INSERT INTO entry VALUES (11, '2026-12-19 10:00:00', 'budget', '19 декабря 2026г.', '5,00', 'Пять ', ',',
    'Школа № 7', 'Школа № 7', 17, 2026, 'print', 1, 9);
PRAGMA user_version = 4;
)sql"));
    const std::string org = utf8_to_cp1251("Школа № 7");
    JournalStore store(dir.path());
    const auto all = store.list({std::nullopt, "", org});
    ASSERT_EQ(all.size(), 3u);
    for (const JournalEntry& e : all) {
        EXPECT_EQ(e.document.number, "17") << e.id;
    }
    EXPECT_EQ(test::query_text(file, "SELECT group_concat(id) FROM entry WHERE number_repeated = 1"), "10");
    EXPECT_THROW(store.add(numbered(org, "17", "20 декабря 2026г.")), NumberTakenError);
    EXPECT_EQ(store.next_number(org, 2026), 18);
    store.add(numbered(org, "18", "20 декабря 2026г."));
    // The schema's own rule, past the program's check.
    EXPECT_FALSE(test::exec_sql(file,
                                "INSERT INTO entry (made_at, kind, date_text, total_text, total_words, org_id, "
                                "number, number_year) VALUES ('x', 'budget', '', '', '', 'Школа № 7', 18, 2026)"));
    EXPECT_EQ(store.list({std::nullopt, "", org}).size(), 4u);
    EXPECT_EQ(test::query_text(file, "PRAGMA integrity_check"), "ok");
}

// The box holds six digits: after 999999 there is no next number (the seventh
// digit was cut off on the page), and a file holding a larger integer,
// whatever its size, gives no proposal instead of an overflow or "0".
TEST(JournalNumbers, NoProposalBeyondWhatTheBoxHolds) {
    const struct {
        const char* highest;
        int next;  // 0: refused
    } cases[] = {{"999998", 999999}, {"999999", 0}, {"2147483647", 0}, {"9223372036854775807", 0}, {"-5", 1}};
    for (const auto& c : cases) {
        ScratchDir dir;
        const auto file = JournalStore::file_path(dir.path());
        { JournalStore(dir.path()).add(numbered("", "1", "5 марта 2026г.")); }
        ASSERT_TRUE(test::exec_sql(file, std::string("UPDATE entry SET number = ") + c.highest));
        const auto store = JournalStore::open_for_reading(dir.path());
        if (c.next != 0) {
            EXPECT_EQ(store->next_number("", 2026), c.next) << c.highest;
        } else {
            EXPECT_EQ(test::u(message_of([&] { (void)store->next_number("", 2026); })),
                      test::u(message(Msg::NumbersExhausted, {"2026"})))
                << c.highest;
        }
    }
}

TEST(JournalStore, ASlipWhoseNumberIsNoNumberIsNotWritten) {
    ScratchDir dir;
    JournalStore store(dir.path());
    for (const char* bad : {"0", "1234567", "12a", "-5", " 7"}) {
        EXPECT_NE(message_of([&] { store.add(numbered("", bad, "1 января 2026г.")); }), "(no error)") << bad;
    }
    EXPECT_TRUE(store.list().empty());
}

// Pages walk the listing in its order, the organisation's alone where one is
// asked for, with entries made at the same second kept apart by their ids;
// the count and the organisations with slips agree with the listing.
TEST(JournalStore, PagesWalkTheListingAndTheCountAgrees) {
    ScratchDir dir;
    JournalStore store(dir.path());
    std::vector<JournalEntry> entries;
    for (int i = 0; i < 23; ++i) {
        JournalEntry e = sample_entry(std::to_string(i), "2026-03-0" + std::to_string(1 + i % 4) + " 10:00:00");
        e.org_id = i % 3 == 0 ? "" : "school";
        e.org_name = i % 3 == 0 ? "First" : "School " + std::to_string(i);
        entries.push_back(e);
    }
    const std::vector<std::int64_t> ids = store.add_all(entries);
    for (const std::optional<std::string>& org : {std::optional<std::string>(), std::optional<std::string>("school")}) {
        JournalQuery query;
        query.org_id = org;
        const std::vector<JournalEntry> all = store.list(query);
        EXPECT_EQ(store.count(query), static_cast<std::int64_t>(all.size()));
        for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{100}}) {
            std::vector<std::int64_t> walked;
            std::vector<JournalEntry> page = store.list_page(query, nullptr, size);
            while (!page.empty()) {
                EXPECT_LE(page.size(), size);
                for (const JournalEntry& e : page) {
                    walked.push_back(e.id);
                }
                const JournalEntry last = page.back();
                page = store.list_page(query, &last, size);
            }
            std::vector<std::int64_t> listed;
            for (const JournalEntry& e : all) {
                listed.push_back(e.id);
            }
            EXPECT_EQ(walked, listed) << "pages of " << size << (org ? " of one organisation" : "");
        }
    }
    EXPECT_EQ(store.slip_organisations(),
              (std::vector<std::pair<std::string, std::string>>{{"", "First"}, {"school", "School 22"}}));
    EXPECT_EQ(store.made_at_of(ids[5]), std::optional<std::string>("2026-03-02 10:00:00"));
    EXPECT_EQ(store.made_at_of(ids.back() + 1), std::nullopt);
}

// Several entries are one transaction: one that cannot be written leaves none.
TEST(JournalStore, EntriesAddedTogetherAreWrittenAllOrNone) {
    ScratchDir dir;
    JournalStore store(dir.path());
    const std::vector<std::int64_t> ids = store.add_all({sample_entry("a"), sample_entry("b")});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_NE(message_of([&] {
                  store.add_all({sample_entry("c"), numbered("", "12a", "1 января 2026г.")});
              }),
              "(no error)");
    EXPECT_EQ(store.list().size(), 2u);
}

TEST(JournalStore, AFileOfANewerProgramIsRefusedAndLeftAlone) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, "CREATE TABLE later (x); PRAGMA user_version = 9;"));
    const std::string message = message_of([&] { JournalStore store(dir.path()); });
    EXPECT_NE(message.find("journal.db"), std::string::npos) << message;
    EXPECT_NE(message.find(tarilon::message(Msg::JournalNewer, {"9"})), std::string::npos) << message;
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), "9");
    EXPECT_EQ(test::query_text(file, "SELECT count(*) FROM sqlite_master WHERE name = 'entry'"), "0");
}

TEST(JournalStore, AFileThatIsNoDatabaseIsAnErrorNamingIt) {
    ScratchDir dir;
    test::put_file(JournalStore::file_path(dir.path()), std::string(4096, 'x'));
    EXPECT_THROW(JournalStore{dir.path()}, Error);
}

TEST(JournalStore, AMissingOrReadOnlyDirectoryIsAnErrorNamingTheFile) {
    ScratchDir scratch;
    const auto missing = scratch.path() / "no" / "such";
    const std::string message = message_of([&] { JournalStore store(missing); });
    EXPECT_NE(message.find(path_text(missing / "journal.db")), std::string::npos) << message;
    const auto read_only = test::make_read_only_dir(scratch, {});
    if (read_only.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    EXPECT_THROW(JournalStore{read_only}.add(sample_entry("a")), Error);
    EXPECT_FALSE(std::filesystem::exists(read_only / "journal.db"));
}

TEST(JournalStore, OpeningAnExistingJournalCreatesNone) {
    ScratchDir dir;
    EXPECT_FALSE(JournalStore::open_for_reading(dir.path()).has_value());
    EXPECT_FALSE(std::filesystem::exists(JournalStore::file_path(dir.path())));
    { JournalStore(dir.path()).add(sample_entry("a")); }
    const auto store = JournalStore::open_for_reading(dir.path());
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->list().size(), 1u);
}

// ---- a damaged file

struct DamagedCase {
    const char* what;
    bool version2;       // a file of the program before organisations, else one of this version
    const char* broken;  // the table or index whose page is overwritten
};

class DamagedJournal : public ::testing::TestWithParam<DamagedCase> {};

// A damaged file is refused before anything is written, migration included,
// and before anything is listed, with one message naming it and saying what
// to do; the file stays as it was for a copy to be mended or restored. A
// version-2 file with a broken index once took the new slip without a word
// and then listed nothing. Opening checks no page: the refusals come from
// SQLite meeting the broken page, and the whole check and the export, which
// runs it, find it too.
TEST_P(DamagedJournal, IsRefusedByTheWriterTheReaderAndTheCheckAndLeftAsItWas) {
    const DamagedCase& c = GetParam();
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    if (c.version2) {
        ASSERT_TRUE(test::exec_sql(file, std::string(kVersion1) + kVersion2Steps));
    } else {
        JournalStore store(dir.path());
        for (const char* tag : {"a", "b", "c"}) {
            store.add(sample_entry(tag));
        }
    }
    ASSERT_TRUE(test::damage_page_of(file, c.broken)) << c.what;
    ASSERT_NE(test::query_text(file, "PRAGMA quick_check(1)"), "ok") << c.what;
    const std::string before = test::file_bytes(file);
    const std::string refused = test::u(message(Msg::JournalFailed, {path_text(file), message(Msg::JournalDamaged)}));
    EXPECT_EQ(test::u(message_of([&] { JournalStore(dir.path()).add(sample_entry("new")); })), refused) << c.what;
    const auto read = [&](const std::function<void(const JournalStore&)>& what) {
        return test::u(message_of([&] { what(*JournalStore::open_for_reading(dir.path())); }));
    };
    EXPECT_EQ(read([](const JournalStore& s) { s.verify(); }), refused) << c.what;
    if (std::string_view(c.broken) != "entry_number") {  // the listing never reads the numbers' index
        EXPECT_EQ(read([](const JournalStore& s) { (void)s.list(); }), refused) << c.what;
    }
    const auto csv = dir.path() / "out.csv";
    EXPECT_EQ(test::u(message_of([&] { export_journal_csv(dir.path(), {}, csv); })), refused) << c.what;
    EXPECT_FALSE(std::filesystem::exists(csv)) << c.what;
    EXPECT_TRUE(test::file_bytes(file) == before) << c.what;  // the bytes of pages are not worth printing
    EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"})) << c.what;
}

// Opening costs the same on a file of years as on a new one, so a damage
// that SQLite does not meet on the way is found by the whole check: here an
// index lacking rows of its table, every page of it sound, which SQLite's
// quick check passes and through which a listing then misses slips. The
// check and the export refuse it; the file stays as it was.
TEST(DamagedJournalIndex, AnIndexLackingRowsOfItsTableIsFoundByTheCheck) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    { JournalStore(dir.path()).add(sample_entry("a")); }
    // A row made while the listing index took none, then the index as it was.
    const auto set_index = [&](const std::string& sql) {
        return test::exec_sql(
            file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='" + sql + "' WHERE name='entry_made_at';");
    };
    ASSERT_TRUE(set_index("CREATE INDEX entry_made_at ON entry (made_at, id) WHERE 0"));
    ASSERT_TRUE(test::exec_sql(file,
                               "INSERT INTO entry (made_at, kind, date_text, total_text, total_words) "
                               "VALUES ('2026-12-19 10:00:00', 'budget', '', '1', '')"));
    ASSERT_TRUE(set_index("CREATE INDEX entry_made_at ON entry (made_at, id)"));
    ASSERT_EQ(test::query_text(file, "PRAGMA quick_check(1)"), "ok");
    const std::string before = test::file_bytes(file);
    const std::string refused = test::u(message(Msg::JournalFailed, {path_text(file), message(Msg::JournalDamaged)}));
    EXPECT_EQ(test::u(message_of([&] { JournalStore::open_for_reading(dir.path())->verify(); })), refused);
    EXPECT_EQ(test::u(message_of([&] { JournalStore(dir.path()).verify(); })), refused);
    EXPECT_EQ(test::u(message_of([&] { export_journal_csv(dir.path(), {}, dir.path() / "out.csv"); })), refused);
    EXPECT_TRUE(test::file_bytes(file) == before);
}

TEST(JournalCheck, ASoundFileOfEveryKindPasses) {
    ScratchDir dir;
    test::put_file(JournalStore::file_path(dir.path()), "");
    EXPECT_EQ(message_of([&] { JournalStore::open_for_reading(dir.path())->verify(); }), "(no error)");
    std::filesystem::remove(JournalStore::file_path(dir.path()));
    JournalStore store(dir.path());
    store.add(sample_entry("a"));
    EXPECT_EQ(message_of([&] { store.verify(); }), "(no error)");
    EXPECT_EQ(message_of([&] { JournalStore::open_for_reading(dir.path())->verify(); }), "(no error)");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedJournal,
                         ::testing::Values(DamagedCase{"a version-2 file, its listing index", true, "entry_made_at"},
                                           DamagedCase{"a current file, its listing index", false, "entry_made_at"},
                                           DamagedCase{"a current file, its number index", false, "entry_number"},
                                           DamagedCase{"a current file, its table of rows", false, "entry_row"}));

// ---- files that are no journal of this program

struct ForeignCase {
    const char* what;
    const char* sql;  // run on a new file; nullptr: the bytes below are the file
    const char* bytes;
};

class ForeignJournal : public ::testing::TestWithParam<ForeignCase> {};

// Neither adding nor listing touches such a file: the same bytes, no file
// beside it. A negative version once indexed the migrations below their start.
TEST_P(ForeignJournal, IsRefusedByTheWriterAndTheReaderAndLeftAsItWas) {
    const ForeignCase& c = GetParam();
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    if (c.sql != nullptr) {
        ASSERT_TRUE(test::exec_sql(file, c.sql));
    } else {
        test::put_file(file, c.bytes);
    }
    const std::string before = test::file_bytes(file);
    const std::string refused = test::u(not_a_journal(file).what());
    EXPECT_EQ(test::u(message_of([&] { JournalStore(dir.path()).add(sample_entry("a")); })), refused) << c.what;
    EXPECT_EQ(test::u(message_of([&] { (void)JournalStore::open_for_reading(dir.path())->list(); })), refused)
        << c.what;
    EXPECT_EQ(test::file_bytes(file), before) << c.what;
    EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignJournal,
    ::testing::Values(ForeignCase{"version -1", "CREATE TABLE entry (x); PRAGMA user_version = -1;", nullptr},
                      ForeignCase{"version -5", "PRAGMA user_version = -5;", nullptr},
                      ForeignCase{"the lowest version", "PRAGMA user_version = -2147483648;", nullptr},
                      ForeignCase{"another program's database", "CREATE TABLE contacts (name TEXT);", nullptr},
                      ForeignCase{"another program's database in WAL mode",
                                  "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr},
                      ForeignCase{"a version without the entries", "CREATE TABLE t (x); PRAGMA user_version = 1;",
                                  nullptr},
                      ForeignCase{"no database at all", nullptr, "this is a text file, not a journal\n"}));

// ---- a journal whose schema is not the program's

struct HostileCase {
    const char* what;
    const char* sql;  // run on a journal of two slips of this version
};

class HostileJournal : public ::testing::TestWithParam<HostileCase> {};

// A file whose tables, columns or indexes differ from those of its version,
// or that has a view or a trigger, is refused as damaged before a statement
// of the program reads it: an endless view in place of the rows kept every
// listing busy for ever, a trigger deleted slips at the next print. Nothing
// of the file changes.
TEST_P(HostileJournal, IsRefusedAsDamagedByTheWriterAndTheReader) {
    const HostileCase& c = GetParam();
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    {
        JournalStore store(dir.path());
        store.add(sample_entry("a"));
        store.add(sample_entry("b"));
    }
    ASSERT_TRUE(test::exec_sql(file, c.sql)) << c.what;
    const std::string before = test::file_bytes(file);
    const std::string refused = test::u(message(Msg::JournalFailed, {path_text(file), message(Msg::JournalDamaged)}));
    EXPECT_EQ(test::u(message_of([&] { JournalStore(dir.path()).add(sample_entry("new")); })), refused) << c.what;
    EXPECT_EQ(test::u(message_of([&] { (void)JournalStore::open_for_reading(dir.path())->list(); })), refused)
        << c.what;
    EXPECT_TRUE(test::file_bytes(file) == before) << c.what;
    EXPECT_EQ(test::query_text(file, "SELECT count(*) FROM entry"), "2") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, HostileJournal,
    ::testing::Values(
        HostileCase{"the rows an endless recursive view",
                    "DROP TABLE entry_row; CREATE VIEW entry_row AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                    "SELECT x + 1 FROM n) SELECT x AS entry_id, 1 AS row, '' AS source_name, '' AS source_code, "
                    "'' AS amount_text FROM n;"},
        HostileCase{"a trigger deleting the slips",
                    "CREATE TRIGGER gone AFTER INSERT ON entry BEGIN DELETE FROM entry WHERE id <> new.id; END;"},
        HostileCase{"a view of its own", "CREATE VIEW zz AS SELECT * FROM entry;"},
        HostileCase{"a table of its own", "CREATE TABLE extra (x);"},
        HostileCase{"an index of its own", "CREATE INDEX entry_kind ON entry (kind);"},
        HostileCase{"a column of its own", "ALTER TABLE entry ADD COLUMN extra TEXT;"},
        HostileCase{"an index on other columns",
                    "DROP INDEX entry_number; CREATE INDEX entry_number ON entry (org_id, number);"},
        HostileCase{"a column missing", "ALTER TABLE entry DROP COLUMN copies;"},
        HostileCase{"a version the columns are not of", "PRAGMA user_version = 4;"}));

// A file that says it is of version 4 but has the columns of version 3 was
// refused with a bare SQLite code at the first listing.
TEST(HostileJournalVersion, AFileLackingTheColumnsOfItsVersionIsDamaged) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(
        test::exec_sql(file, std::string(kVersion1) + kVersion2Steps + kVersion3Steps + "PRAGMA user_version = 4;"));
    const std::string refused = test::u(message(Msg::JournalFailed, {path_text(file), message(Msg::JournalDamaged)}));
    EXPECT_EQ(test::u(message_of([&] { (void)JournalStore::open_for_reading(dir.path())->list(); })), refused);
    EXPECT_EQ(test::u(message_of([&] { JournalStore(dir.path()).add(sample_entry("new")); })), refused);
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), "4");
}

// The reason a failure of the database is told by: the system's cause where
// SQLite gives one. A nearly full disk once said "ошибка базы данных (код
// 4874)" (the log's shared memory that could not grow).
TEST(JournalFailureReason, NamesTheSystemsCause) {
    const struct {
        int code;
        int system_error;
        Msg reason;
    } cases[] = {
        {SQLITE_IOERR_SHMSIZE, 0, Msg::JournalDiskFull},      {SQLITE_IOERR_WRITE, ENOSPC, Msg::JournalDiskFull},
        {SQLITE_IOERR_FSYNC, ENOSPC, Msg::JournalDiskFull},   {SQLITE_FULL, 0, Msg::JournalDiskFull},
        {SQLITE_IOERR_READ, EMFILE, Msg::ReasonTooManyFiles}, {SQLITE_CANTOPEN, ENFILE, Msg::ReasonTooManyFiles},
        {SQLITE_CANTOPEN, EACCES, Msg::JournalDenied},        {SQLITE_CORRUPT, 0, Msg::JournalDamaged},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::u(sql::failure_reason(sql::DbError("x", c.code, c.system_error))), test::u(message(c.reason)))
            << c.code << " " << c.system_error;
    }
    EXPECT_EQ(test::u(sql::failure_reason(sql::DbError("x", SQLITE_IOERR_READ, EIO))), "ошибка базы данных (код 266)");
}

// A folder where the journal should be is said as such, not as a device.
TEST(JournalFileKind, AFolderInItsPlaceIsSaidAsAFolder) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    std::filesystem::create_directory(file);
    const std::string said =
        test::u(file_failed(file, std::make_error_code(std::errc::is_a_directory), FileAccess::Read).what());
    EXPECT_NE(said.find("на месте файла папка"), std::string::npos) << said;
    EXPECT_EQ(test::u(message_of([&] { JournalStore(dir.path()).add(sample_entry("a")); })), said);
    EXPECT_EQ(test::u(message_of([&] { (void)JournalStore::open_for_reading(dir.path()); })), said);
}

// On a network share (detection forced) the journal keeps a rollback journal:
// no "-wal" or "-shm" beside it, whose shared memory a share cannot give; a
// file that was in write-ahead-log mode is turned over, and back on a local disk.
TEST(JournalOnANetworkShare, KeepsARollbackJournalAndItsSlips) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    { JournalStore(dir.path()).add(sample_entry("local")); }
    ASSERT_EQ(test::query_text(file, "PRAGMA journal_mode"), "wal");
    JournalStore::force_network_file_system(true);
    {
        JournalStore store(dir.path());
        store.add(sample_entry("shared"));
        EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"}));
        EXPECT_EQ(store.list().size(), 2u);
    }
    EXPECT_EQ(test::query_text(file, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(JournalStore::open_for_reading(dir.path())->list().size(), 2u);
    JournalStore::force_network_file_system(false);
    { JournalStore(dir.path()).add(sample_entry("local again")); }
    JournalStore::force_network_file_system(std::nullopt);
    EXPECT_EQ(test::query_text(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(JournalStore::open_for_reading(dir.path())->list().size(), 3u);
}

// On a full disk a listing, which only reads, failed (there was no room for
// the log's files) and left empty journal.db-wal and -shm behind: the file,
// which holds every slip where there is no log, is read as it is.
TEST(JournalReadingOnAFullDisk, ListsTheSlipsAndLeavesNothingBeside) {
    ScratchDir scratch;
    std::string journal;
    {
        ScratchDir made;
        { JournalStore(made.path()).add(sample_entry("a")); }
        journal = test::file_bytes(JournalStore::file_path(made.path()));
    }
    const auto dir = test::make_full_dir(scratch, {{"journal.db", journal}});
    if (dir.empty()) {
        GTEST_SKIP() << "a full file system needs a small tmpfs, which only root may mount";
    }
    const auto listing = test::dir_listing(dir);
    const auto store = JournalStore::open_for_reading(dir);
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->list().size(), 1u);
    EXPECT_EQ(test::dir_listing(dir), listing);
}

// ---- listing changes nothing

TEST(JournalReading, AnEmptyFileIsAnEmptyJournalAndStaysEmpty) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    test::put_file(file, "");
    const auto store = JournalStore::open_for_reading(dir.path());
    ASSERT_TRUE(store.has_value());
    EXPECT_TRUE(store->list().empty());
    EXPECT_TRUE(store->settings_of(1).empty());
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// An old file is listed as it is: bringing it up to date is for the next
// slip, which writes anyway.
TEST(JournalReading, AnOldFileIsListedWithoutBeingBroughtUpToDate) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, kVersion1));
    const std::string before = test::file_bytes(file);
    {
        const auto store = JournalStore::open_for_reading(dir.path());
        ASSERT_TRUE(store.has_value());
        const auto all = store->list();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].id, 7);
        EXPECT_EQ(all[0].decimal_separator, ',');
        EXPECT_EQ(all[0].document.sources[0].amount_text, "99,5");
        EXPECT_EQ(store->settings_of(7), (std::vector<SettingText>{{"vb_inn", "123"}}));
    }
    EXPECT_EQ(test::file_bytes(file), before);
    EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"}));
}

TEST(JournalReading, ListingLeavesNoFileBesideTheJournal) {
    ScratchDir dir;
    { JournalStore(dir.path()).add(sample_entry("a")); }
    const std::string before = test::file_bytes(JournalStore::file_path(dir.path()));
    EXPECT_EQ(JournalStore::open_for_reading(dir.path())->list().size(), 1u);
    EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"}));
    EXPECT_EQ(test::file_bytes(JournalStore::file_path(dir.path())), before);
}

// A journal in a folder nobody may write (a copy on a read-only share) is listed.
TEST(JournalReading, AJournalInAReadOnlyFolderIsListed) {
    ScratchDir made;
    { JournalStore(made.path()).add(sample_entry("a")); }
    ScratchDir scratch;
    const auto dir =
        test::make_read_only_dir(scratch, {{"journal.db", test::file_bytes(JournalStore::file_path(made.path()))}});
    if (dir.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    const auto store = JournalStore::open_for_reading(dir);
    ASSERT_TRUE(store.has_value());
    const auto all = store->list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(store->settings_of(all[0].id).size(), 4u);
    EXPECT_EQ(test::dir_listing(dir), (std::set<std::string>{"journal.db"}));
}

#if !defined(_WIN32)
// Another user's journal in a shared folder: the listing leaves no "-wal" or
// "-shm" file of the reader's, which the journal's owner could not write.
using JournalReadingAsAnotherUser = test::OrdinaryUserDirTest;

TEST_F(JournalReadingAsAnotherUser, AJournalTheUserMayNotWriteIsListedAndNothingIsLeftBeside) {
    { JournalStore(dir.path()).add(sample_entry("a")); }
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const std::string listed = test::run_as(*user, [&] {
        const auto store = JournalStore::open_for_reading(dir.path());
        return std::to_string(store->list().size()) + " entries";
    });
    EXPECT_EQ(listed, "1 entries");
    EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"}));
    EXPECT_EQ(JournalStore(dir.path()).add(sample_entry("b")), 2);
}

// A folder the user may list but not enter hides whether there is a journal:
// that is an access refusal naming the file, not an empty journal.
TEST_F(JournalReadingAsAnotherUser, AFolderTheUserMayNotEnterIsRefusedNotTakenForNoJournal) {
    { JournalStore(dir.path()).add(sample_entry("a")); }
    ASSERT_EQ(::chmod(dir.path().c_str(), 0644), 0);
    const std::string opened =
        test::run_as(*user, [&] { return message_of([&] { (void)JournalStore::open_for_reading(dir.path()); }); });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(opened, test::read_failed(JournalStore::file_path(dir.path()).string(), Msg::ReasonReadDenied));
}

// A FIFO or a device as journal.db: refused before SQLite opens it, nothing
// made beside it or beside the device.
TEST(JournalFileKind, AFifoOrADeviceIsRefusedAndNothingIsMade) {
    for (const char* what : {"fifo", "/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(what);
        ScratchDir dir;
        const auto file = JournalStore::file_path(dir.path());
        if (std::string(what) == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink(what, file);
        }
        const bool device_journal_before = std::filesystem::exists(std::string(what) + "-journal");
        const test::FifoWatchdog watchdog(file);
        const std::string refused = not_a_regular_file(file).what();
        EXPECT_EQ(message_of([&] { JournalStore(dir.path()).add(sample_entry("a")); }), refused);
        EXPECT_EQ(message_of([&] { (void)JournalStore::open_for_reading(dir.path()); }), refused);
        EXPECT_FALSE(watchdog.fired());
        EXPECT_EQ(test::dir_listing(dir.path()), (std::set<std::string>{"journal.db"}));
        if (!device_journal_before) {
            EXPECT_FALSE(std::filesystem::exists(std::string(what) + "-journal"));
        }
    }
}

// A FIFO, a device or a folder in the place of the journal's shared memory,
// log or rollback journal once failed as "ошибка базы данных (код 4618)" or
// as a file the user may not write: that file is named, the slips stay.
TEST(JournalFileKind, ACompanionFileThatIsNoFileIsNamed) {
    const struct {
        const char* suffix;
        const char* kind;
    } cases[] = {{"-shm", "fifo"}, {"-shm", "folder"}, {"-wal", "fifo"}, {"-shm", "/dev/null"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + c.kind);
        ScratchDir dir;
        const auto file = JournalStore::file_path(dir.path());
        { JournalStore(dir.path()).add(sample_entry("a")); }
        std::filesystem::path companion = file;
        companion += c.suffix;
        std::filesystem::remove(companion);
        std::string refused = not_a_regular_file(companion).what();
        if (std::string(c.kind) == "fifo") {
            ASSERT_EQ(::mkfifo(companion.c_str(), 0644), 0);
        } else if (std::string(c.kind) == "folder") {
            std::filesystem::create_directory(companion);
            refused = file_failed(companion, std::make_error_code(std::errc::is_a_directory), FileAccess::Read).what();
        } else {
            std::filesystem::create_symlink(c.kind, companion);
            refused = "";  // a link to a device: SQLite itself refuses it as a link, no device is written
        }
        const std::string added = message_of([&] { JournalStore(dir.path()).add(sample_entry("b")); });
        if (!refused.empty()) {
            EXPECT_EQ(added, refused);
            // A listing needs no log where there is none: it may list, or it names the file.
            const std::string listed = message_of([&] { (void)JournalStore::open_for_reading(dir.path())->list(); });
            EXPECT_TRUE(listed == "(no error)" || listed == refused) << test::u(listed);
        } else {
            EXPECT_EQ(test::u(added).find("(код"), std::string::npos) << test::u(added);
        }
        std::filesystem::remove(companion);
        EXPECT_GE(JournalStore::open_for_reading(dir.path())->list().size(), 1u);
    }
}
#endif

}  // namespace
}  // namespace tarilon
