// The journal file "journal.db": adding slips, listing them newest first, one slip's settings.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"
#include "journal/journal_entry.h"

namespace tarilon {

namespace sql {
class Database;
}

// The refusal of a slip whose number the organisation has already used that
// year (a reprint from the journal aside): Msg::NumberRepeated.
class NumberTakenError : public Error {
public:
    NumberTakenError(int number, int year);
    int number() const { return number_; }

private:
    int number_;
};

// Which entries a listing gives.
struct JournalQuery {
    std::optional<std::string> since;                 // "YYYY-MM-DD": made on that day or later
    std::string text;                                 // entry_matches; empty: every entry
    std::optional<std::string> org_id;                // only the slips of that organisation ("" the first)
    std::optional<std::string> until = std::nullopt;  // "YYYY-MM-DD": made on that day or earlier

    // Whether the query keeps the entry, as a listing of it does.
    bool keeps(const JournalEntry& entry) const;
};

// An SQLite file in write-ahead-log mode: every entry is one transaction,
// synced before add() returns. Several processes may write at once. Texts are
// stored as UTF-8. Opening checks the file's header, version and schema
// (tables, columns and indexes of its version, no view or trigger) before
// anything is read or written, at a cost that does not grow with the file; a
// broken page SQLite meets later is refused as damage (Msg::JournalDamaged).
// Every failure throws Error naming the file, which is left as it was.
class JournalStore {
public:
    // The schema this program writes; older files are brought up to it when opened for writing.
    static constexpr int kSchemaVersion = 5;

    static std::filesystem::path file_path(const std::filesystem::path& dir);

    // A folder on a network file system (NFS, SMB; found by statfs on Linux,
    // by the volume's drive type on Windows) keeps the journal with a rollback
    // journal (journal_mode DELETE), since the write-ahead log's shared memory
    // and locks are not to be trusted there. Tests force the answer (nullopt:
    // found as it is).
    static void force_network_file_system(std::optional<bool> network);

    // Opens dir/journal.db for adding entries, creating it when there is none.
    explicit JournalStore(const std::filesystem::path& dir);
    // Opens an existing journal for listing only: nothing in the folder is
    // written, not even an old file brought up to date, so a read-only folder
    // or file is listed as any other. nullopt when there is no file.
    static std::optional<JournalStore> open_for_reading(const std::filesystem::path& dir);
    ~JournalStore();
    JournalStore(JournalStore&&) noexcept;
    JournalStore& operator=(JournalStore&&) = delete;
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    // Writes one entry (its id is ignored) with its rows and settings; returns
    // the id given, never one an earlier entry had. A numbered slip whose
    // number its organisation has that year already (a reprint aside) is
    // refused with NumberTakenError: the check and the write are one
    // transaction under the file's write lock, and the schema holds the rule
    // too. Not for a journal opened for reading.
    std::int64_t add(const JournalEntry& entry);
    // Writes the entries in their order as one transaction: all of them or,
    // when one fails, none. Returns their ids.
    std::vector<std::int64_t> add_all(const std::vector<JournalEntry>& entries);

    // Newest first (by the time made, then by id). The settings are left empty.
    std::vector<JournalEntry> list(const JournalQuery& query = {}) const;
    // The next `limit` entries of the listing's order after `after` (nullptr:
    // from the newest), as list() gives them; the query's text is not applied.
    // Its cost grows with the page, not with the journal.
    std::vector<JournalEntry> list_page(const JournalQuery& query, const JournalEntry* after, std::size_t limit) const;
    // How many entries the listing of the query gives, its text aside.
    std::int64_t count(const JournalQuery& query = {}) const;
    // Every organisation that has slips: its id and the name its newest slip
    // recorded, in the order of the ids.
    std::vector<std::pair<std::string, std::string>> slip_organisations() const;
    // When the entry of that id was made; nullopt for an unknown id.
    std::optional<std::string> made_at_of(std::int64_t id) const;

    // The number to propose for the organisation's next slip of the year: one
    // more than the highest it has that year, 1 when it has none; Error
    // (Msg::NumbersExhausted) when the highest is kMaxSlipNumber or more.
    int next_number(std::string_view org_id, int year) const;
    // Whether a slip of the organisation has that number in that year.
    bool number_used(std::string_view org_id, int year, int number) const;

    // The whole file checked for damage, every index against its table: Error
    // (Msg::JournalDamaged) when it is broken. Its time grows with the file.
    void verify() const;

    // The recorded settings of one entry, in their order; empty for an unknown id.
    std::vector<SettingText> settings_of(std::int64_t id) const;

    const std::filesystem::path& path() const { return path_; }

private:
    enum class Access { Write, Read };
    JournalStore(const std::filesystem::path& dir, Access access);
    void bring_up_to_date();
    std::int64_t insert(const JournalEntry& entry);  // inside a write transaction
    // The listing without its text; limit -1: every entry.
    std::vector<JournalEntry> read_entries(const JournalQuery& query,
                                           const std::optional<std::pair<std::string, std::int64_t>>& after,
                                           std::int64_t limit) const;

    std::filesystem::path path_;
    std::unique_ptr<sql::Database> db_;
    int version_ = 0;  // of the file as found; 0: a new file, no tables yet
};

}  // namespace tarilon
