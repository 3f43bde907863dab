// The journal file "journal.db": adding slips, listing them newest first, one slip's settings.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_entry.h"

namespace tarilon {

namespace sql {
class Database;
}

// Which entries a listing gives.
struct JournalQuery {
    std::optional<std::string> since;  // "YYYY-MM-DD": made on that day or later
    std::string text;                  // entry_matches; empty: every entry
};

// An SQLite file in write-ahead-log mode: every entry is one transaction,
// fully synced before add() returns, so an entry reported as written survives
// a crash of the program or of the machine. Several processes may write at
// once; each waits for the others' locks. Texts are stored as UTF-8.
//
// Every failure (a directory that cannot be written, a damaged file, a file
// of a newer journal) throws Error with a message naming the file.
class JournalStore {
public:
    // The schema this program writes; older files are brought up to it when opened.
    static constexpr int kSchemaVersion = 2;

    static std::filesystem::path file_path(const std::filesystem::path& dir);

    // Opens dir/journal.db, creating it when there is none.
    explicit JournalStore(const std::filesystem::path& dir);
    // Opens an existing journal; nullopt when there is no file.
    static std::optional<JournalStore> open_existing(const std::filesystem::path& dir);
    ~JournalStore();
    JournalStore(JournalStore&&) noexcept;
    JournalStore& operator=(JournalStore&&) = delete;
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    // Writes one entry (its id is ignored) with its rows and settings; returns the id given.
    std::int64_t add(const JournalEntry& entry);

    // Newest first (by the time made, then by id). The settings are left empty.
    std::vector<JournalEntry> list(const JournalQuery& query = {}) const;

    // The recorded settings of one entry, in their order; empty for an unknown id.
    std::vector<SettingText> settings_of(std::int64_t id) const;

    const std::filesystem::path& path() const { return path_; }

private:
    enum class Create { Yes, No };
    JournalStore(const std::filesystem::path& dir, Create create);
    void bring_up_to_date();

    std::filesystem::path path_;
    std::unique_ptr<sql::Database> db_;
};

}  // namespace tarilon
