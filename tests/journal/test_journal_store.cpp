// The journal file: what is written comes back, newest first, filtered; old files are brought up to date.
#include <gtest/gtest.h>

#include "files/file_error.h"
#include "journal/journal_store.h"
#include "journal_fixture.h"
#include "scratch_fs.h"
#include "support.h"
#include "text/error.h"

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
    EXPECT_EQ(ids({"2026-02-01", ""}), (std::vector<std::int64_t>{ic, ib}));
    EXPECT_EQ(ids({"2026-02-02", ""}), (std::vector<std::int64_t>{}));
    EXPECT_EQ(ids({std::nullopt, utf8_to_cp1251("питан")}), (std::vector<std::int64_t>{ib}));
    EXPECT_EQ(ids({std::nullopt, "500"}), (std::vector<std::int64_t>{ib}));
    EXPECT_EQ(ids({"2026-02-01", utf8_to_cp1251("ЁЛКА")}), (std::vector<std::int64_t>{ic}));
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
    EXPECT_EQ(test::query_text(file, "PRAGMA user_version"), "2");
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

TEST(JournalStore, AFileOfANewerProgramIsRefusedAndLeftAlone) {
    ScratchDir dir;
    const auto file = JournalStore::file_path(dir.path());
    ASSERT_TRUE(test::exec_sql(file, "CREATE TABLE later (x); PRAGMA user_version = 9;"));
    const std::string message = message_of([&] { JournalStore store(dir.path()); });
    EXPECT_NE(message.find("journal.db"), std::string::npos) << message;
    EXPECT_NE(message.find("newer version"), std::string::npos) << message;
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
    EXPECT_EQ(message.rfind(path_text(missing / "journal.db"), 0), 0u) << message;
    const auto read_only = test::make_read_only_dir(scratch, {});
    if (read_only.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    EXPECT_THROW(JournalStore{read_only}.add(sample_entry("a")), Error);
    EXPECT_FALSE(std::filesystem::exists(read_only / "journal.db"));
}

TEST(JournalStore, OpeningAnExistingJournalCreatesNone) {
    ScratchDir dir;
    EXPECT_FALSE(JournalStore::open_existing(dir.path()).has_value());
    EXPECT_FALSE(std::filesystem::exists(JournalStore::file_path(dir.path())));
    { JournalStore(dir.path()).add(sample_entry("a")); }
    const auto store = JournalStore::open_existing(dir.path());
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->list().size(), 1u);
}

}  // namespace
}  // namespace tarilon
