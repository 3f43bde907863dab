#include "journal/journal_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include "core/error.h"
#include "files/file_error.h"
#include "journal/sqlite_db.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// The schema, one step per version: step N brings a file of version N to N + 1.
// Version 1: entries, their rows and their settings.
// Version 2: the decimal separator of the amounts, and the index the listing
// newest first walks.
// Version 3: the organisation (its id, "" for the first, and its name then)
// and the slip's number with the year it counts in (NULL: unnumbered), with
// the index the next number is found by. Older slips are the first
// organisation's, unnumbered.
// Version 4: how the slip left ('print', 'pdf'; NULL: not recorded), the
// copies a print asked for, and for a slip printed again from the journal the
// entry it prints again. Older slips have none of them.
// Version 5: a number is used once per organisation and year, a reprint
// aside. Older slips that repeat an earlier
// slip's number are kept, marked as repeats, and the rule leaves them out.
constexpr std::array<const char*, JournalStore::kSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE entry (
    id INTEGER PRIMARY KEY,
    made_at TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('budget', 'offbudget')),
    date_text TEXT NOT NULL,
    total_text TEXT NOT NULL,
    total_words TEXT NOT NULL
);
CREATE TABLE entry_row (
    entry_id INTEGER NOT NULL REFERENCES entry (id) ON DELETE CASCADE,
    row INTEGER NOT NULL CHECK (row BETWEEN 1 AND 4),
    source_name TEXT NOT NULL,
    source_code TEXT NOT NULL,
    amount_text TEXT NOT NULL,
    PRIMARY KEY (entry_id, row)
);
CREATE TABLE entry_setting (
    entry_id INTEGER NOT NULL REFERENCES entry (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (entry_id, position)
);
)sql",
    R"sql(
ALTER TABLE entry ADD COLUMN decimal_separator TEXT NOT NULL DEFAULT ',';
CREATE INDEX entry_made_at ON entry (made_at, id);
)sql",
    R"sql(
ALTER TABLE entry ADD COLUMN org_id TEXT NOT NULL DEFAULT '';
ALTER TABLE entry ADD COLUMN org_name TEXT NOT NULL DEFAULT '';
ALTER TABLE entry ADD COLUMN number INTEGER;
ALTER TABLE entry ADD COLUMN number_year INTEGER;
CREATE INDEX entry_number ON entry (org_id, number_year, number);
)sql",
    R"sql(
ALTER TABLE entry ADD COLUMN output TEXT CHECK (output IN ('print', 'pdf'));
ALTER TABLE entry ADD COLUMN copies INTEGER CHECK (copies > 0);
ALTER TABLE entry ADD COLUMN reprint_of INTEGER REFERENCES entry (id);
)sql",
    R"sql(
ALTER TABLE entry ADD COLUMN number_repeated INTEGER NOT NULL DEFAULT 0 CHECK (number_repeated IN (0, 1));
UPDATE entry SET number_repeated = 1
WHERE number IS NOT NULL AND reprint_of IS NULL AND EXISTS (
    SELECT 1 FROM entry AS earlier
    WHERE earlier.org_id = entry.org_id AND earlier.number_year = entry.number_year
        AND earlier.number = entry.number AND earlier.reprint_of IS NULL AND earlier.id < entry.id);
CREATE UNIQUE INDEX entry_number_once ON entry (org_id, number_year, number)
WHERE number IS NOT NULL AND reprint_of IS NULL AND number_repeated = 0;
)sql",
};

const char* kind_name(AccountKind kind) { return kind == AccountKind::Budget ? "budget" : "offbudget"; }

std::optional<std::int64_t> positive_or_null(std::int64_t value) {
    return value > 0 ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::string utf8(std::string_view cp1251) { return cp1251_to_utf8(cp1251); }

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
    throw Error(message(Msg::JournalFailed, {path_text(path), reason}));
}

// A FIFO, a device, a socket or a folder in the place of a file SQLite keeps
// beside the journal (its log, its shared memory, its rollback journal) makes
// it fail with a bare input or output error, or as a file it may not write:
// that file is named instead.
void check_companions(const std::filesystem::path& path) {
    for (const char* suffix : {"-shm", "-wal", "-journal"}) {
        std::filesystem::path companion = path;
        companion += suffix;
        std::error_code ec;
        const std::filesystem::file_type type = std::filesystem::symlink_status(companion, ec).type();
        if (type == std::filesystem::file_type::directory) {
            throw file_failed(companion, std::make_error_code(std::errc::is_a_directory), FileAccess::Read);
        }
        if (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::socket ||
            type == std::filesystem::file_type::block || type == std::filesystem::file_type::character) {
            throw not_a_regular_file(companion);
        }
    }
}

template <class F>
auto guarded(const std::filesystem::path& path, F&& step) {
    try {
        return step();
    } catch (const sql::DbError& e) {
        const int primary = e.code() & 0xff;
        if (primary != SQLITE_CONSTRAINT && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            check_companions(path);
        }
        fail(path, sql::failure_reason(e));
    }
}

// The schema version of a file this program may use, read without writing:
// 0 for a new, empty file. A file that is no database, another program's
// database (tables but no version, or a version without the entries) and a
// version no program writes (below 0) are not journals; a file of a newer
// program is refused as such.
int journal_version(sql::Database& db, const std::filesystem::path& path) {
    std::int64_t version = 0;
    std::int64_t objects = 0;
    std::int64_t entries = 0;
    try {
        // One statement, so one moment of the file: another process may be
        // bringing it up to date meanwhile.
        sql::Statement st = db.prepare(
            "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master), "
            "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entry')");
        st.step();
        version = st.integer(0);
        objects = st.integer(1);
        entries = st.integer(2);
    } catch (const sql::DbError& e) {
        if ((e.code() & 0xff) == SQLITE_NOTADB) {
            throw not_a_journal(path);
        }
        throw;
    }
    if (version > JournalStore::kSchemaVersion) {
        fail(path, message(Msg::JournalNewer, {std::to_string(version)}));
    }
    if (version < 0 || (version == 0 && objects != 0) || (version > 0 && entries == 0)) {
        throw not_a_journal(path);
    }
    return static_cast<int>(version);
}

// The schema as a text, one line per object of sqlite_master in the order of
// their names: its type, name and table; for a table each column (name,
// declared type, NOT NULL, key position, hidden or generated), for an index
// its columns and whether it is unique or partial. The columns of a view are
// never asked for: a view may be made to recurse for ever.
std::string schema_of(sql::Database& db) {
    struct Object {
        std::string type, name, table;
    };
    std::vector<Object> objects;
    {
        sql::Statement st = db.prepare("SELECT type, name, tbl_name FROM sqlite_master ORDER BY name");
        while (st.step()) {
            objects.push_back({st.text(0), st.text(1), st.text(2)});
        }
    }
    std::string text;
    for (const Object& o : objects) {
        text += o.type + ' ' + o.name + ' ' + o.table + '\n';
        if (o.type == "table") {
            sql::Statement st =
                db.prepare("SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo(?1) ORDER BY cid");
            st.bind(1, o.name);
            while (st.step()) {
                text += "  " + st.text(0) + ' ' + st.text(1) + ' ' + st.text(2) + ' ' + st.text(3) + ' ' + st.text(4) +
                        '\n';
            }
            sql::Statement ix =
                db.prepare("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1) ORDER BY name");
            ix.bind(1, o.name);
            while (ix.step()) {
                text += "  index " + ix.text(0) + ' ' + ix.text(1) + ' ' + ix.text(2) + ' ' + ix.text(3) + '\n';
            }
        } else if (o.type == "index") {
            sql::Statement st = db.prepare("SELECT seqno, cid, name FROM pragma_index_info(?1) ORDER BY seqno");
            st.bind(1, o.name);
            while (st.step()) {
                text += "  " + st.text(0) + ' ' + st.text(1) + ' ' + st.text(2) + '\n';
            }
        } else {
            break;  // a view or a trigger: no journal of this program has one
        }
    }
    return text;
}

// The schema of a file of `version` as this program's steps make it.
const std::string& expected_schema(int version) {
    static std::mutex mutex;
    static std::array<std::string, JournalStore::kSchemaVersion + 1> schemas;
    const std::lock_guard<std::mutex> lock(mutex);
    std::string& schema = schemas[static_cast<std::size_t>(version)];
    if (schema.empty() && version > 0) {
        sql::Database db(":memory:", sql::Database::Mode::ReadWriteCreate, 0);
        for (int v = 0; v < version; ++v) {
            db.exec(kMigrations[static_cast<std::size_t>(v)]);
        }
        schema = schema_of(db);
    }
    return schema;
}

// Refuses, as damaged, a file whose tables, columns and indexes are not those
// its version has, or that has views or triggers: a view put in place of a
// table could keep every listing busy for ever, a trigger could delete slips
// at the next print.
void check_schema(sql::Database& db, const std::filesystem::path& path, int version) {
    if (version > 0 && schema_of(db) != expected_schema(version)) {
        fail(path, message(Msg::JournalDamaged));
    }
}

// The whole file checked: every page, and every index against its table (an
// index lacking rows of its table passes SQLite's quick check, and a listing
// through it then misses slips). Its cost grows with the file, so opening
// never runs it: SQLite reports a broken page it reads as SQLITE_CORRUPT,
// which guarded() turns into the same refusal.
void check_sound(sql::Database& db, const std::filesystem::path& path) {
    bool sound = false;
    try {
        sql::Statement st = db.prepare("PRAGMA integrity_check(1)");
        sound = st.step() && st.text(0) == "ok";
    } catch (const sql::DbError& e) {
        if ((e.code() & 0xff) != SQLITE_CORRUPT) {
            throw;
        }
    }
    if (!sound) {
        fail(path, message(Msg::JournalDamaged));
    }
}

// A FIFO or a device where the journal should be is never opened: SQLite would
// fail on it with "disk I/O error" after making its "-journal" file beside the
// device's. False when there is no file (a dangling link counts as none); a
// folder on the way that the user may not enter is said as such, not taken
// for no journal.
bool journal_file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::none && ec) {
        throw file_failed(path, ec, FileAccess::Read);
    }
    if (!std::filesystem::exists(status)) {
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        throw file_failed(path, std::make_error_code(std::errc::is_a_directory), FileAccess::Read);
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw not_a_regular_file(path);
    }
    return true;
}

bool writable(const std::filesystem::path& path) {
#if defined(_WIN32)
    return ::_waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

// How a listing opens the file without changing anything beside it. Where the
// program could write the file and its folder, a connection that may not
// write (query_only) behaves as any writer's does: it makes the "-wal" and
// "-shm" files of the write-ahead log and, as the last to close, removes
// them. A read-only connection cannot remove them and would leave them
// behind, owned by whoever listed; and where it cannot make them (a read-only
// folder) it cannot read at all. So where the program may not write, a file
// with no "-wal" beside it is read as immutable: all its entries are in the
// file, and nothing is made. A "-wal" beside it is read with it.
sql::Database::Mode reading_mode(const std::filesystem::path& path) {
    const std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (writable(path) && writable(dir)) {
        return sql::Database::Mode::ReadWrite;
    }
    std::error_code ec;
    std::filesystem::path wal = path;
    wal += "-wal";
    return std::filesystem::exists(wal, ec) ? sql::Database::Mode::ReadOnly : sql::Database::Mode::Immutable;
}

std::optional<bool>& forced_network_file_system() {
    static std::optional<bool> forced;
    return forced;
}

// Whether the folder lies on a network file system (NFS, SMB/CIFS and their
// kin): on Linux by the file system's magic number (statfs), on Windows by
// the drive type of the folder's volume. Unknown counts as local.
bool on_network_file_system(const std::filesystem::path& dir) {
    if (forced_network_file_system()) {
        return *forced_network_file_system();
    }
#if defined(_WIN32)
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(dir, ec);
    wchar_t volume[MAX_PATH + 1] = {};
    if (ec || !GetVolumePathNameW(full.c_str(), volume, MAX_PATH)) {
        return false;
    }
    return GetDriveTypeW(volume) == DRIVE_REMOTE;
#elif defined(__linux__)
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0) {
        return false;
    }
    constexpr std::array<unsigned long, 8> kNetwork = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x564C,      // NCP
        0x5346414F,  // AFS
        0x73757245,  // Coda
        0x01021997,  // 9P
    };
    const auto type = static_cast<unsigned long>(fs.f_type);
    return std::find(kNetwork.begin(), kNetwork.end(), type) != kNetwork.end();
#else
    return false;
#endif
}

}  // namespace

std::filesystem::path JournalStore::file_path(const std::filesystem::path& dir) { return dir / "journal.db"; }

NumberTakenError::NumberTakenError(int number, int year)
    : Error(message(Msg::NumberRepeated, {std::to_string(number), std::to_string(year)})), number_(number) {}

void JournalStore::force_network_file_system(std::optional<bool> network) { forced_network_file_system() = network; }

JournalStore::JournalStore(const std::filesystem::path& dir) : JournalStore(dir, Access::Write) {}

JournalStore::JournalStore(const std::filesystem::path& dir, Access access) : path_(file_path(dir)) {
    const bool exists = journal_file_exists(path_);
    guarded(path_, [&] {
        if (access == Access::Read) {
            std::filesystem::path wal = path_;
            wal += "-wal";
            std::filesystem::path shm = path_;
            shm += "-shm";
            std::error_code ec;
            const bool log_there = std::filesystem::exists(std::filesystem::symlink_status(wal, ec)) ||
                                   std::filesystem::exists(std::filesystem::symlink_status(shm, ec));
            const auto open_as = [&](sql::Database::Mode mode) {
                db_ = std::make_unique<sql::Database>(path_, mode, kBusyTimeoutMs);
                if (db_->mode() == sql::Database::Mode::ReadWrite) {
                    db_->exec("PRAGMA query_only = ON");
                }
                version_ = journal_version(*db_, path_);
                check_schema(*db_, path_, version_);
            };
            const sql::Database::Mode mode = reading_mode(path_);
            try {
                open_as(mode);
            } catch (const sql::DbError& e) {
                // A full disk leaves no room for the log's files a listing
                // would make: where there was no log, every slip is in the
                // file, which is read as it is, and the empty files the try
                // made go again.
                if (mode != sql::Database::Mode::ReadWrite || log_there ||
                    sql::failure_reason(e) != message(Msg::JournalDiskFull)) {
                    throw;
                }
                db_.reset();
                if (std::filesystem::file_size(wal, ec) == 0) {
                    std::filesystem::remove(wal, ec);
                    std::filesystem::remove(shm, ec);
                }
                open_as(sql::Database::Mode::Immutable);
            }
            return;
        }
        db_ = std::make_unique<sql::Database>(
            path_, exists ? sql::Database::Mode::ReadWrite : sql::Database::Mode::ReadWriteCreate, kBusyTimeoutMs);
        // Before anything is written: a file refused stays as it was.
        version_ = journal_version(*db_, path_);
        check_schema(*db_, path_, version_);
        if (version_ > 0 && version_ < kSchemaVersion) {
            // Bringing a file up to date (its log mode first) writes where no
            // slip does: once in its life, it is worth the whole check.
            check_sound(*db_, path_);
        }
        // FULL: a commit reaches the disk before add() reports it written.
        // A network share gives the write-ahead log no shared memory it can
        // trust: there the journal keeps a rollback journal instead.
        db_->exec_waiting(on_network_file_system(dir) ? "PRAGMA journal_mode = DELETE" : "PRAGMA journal_mode = WAL");
        db_->exec("PRAGMA synchronous = FULL");
        db_->exec("PRAGMA foreign_keys = ON");
    });
    if (access == Access::Write) {
        bring_up_to_date();
    }
}

std::optional<JournalStore> JournalStore::open_for_reading(const std::filesystem::path& dir) {
    if (!journal_file_exists(file_path(dir))) {
        return std::nullopt;
    }
    return JournalStore(dir, Access::Read);
}

JournalStore::~JournalStore() = default;
JournalStore::JournalStore(JournalStore&&) noexcept = default;

void JournalStore::bring_up_to_date() {
    if (version_ >= kSchemaVersion) {
        return;
    }
    guarded(path_, [&] {
        // Another process may be doing the same: the write lock decides who
        // migrates, and the version is read again under it.
        sql::write_transaction(*db_, [&] {
            int version = journal_version(*db_, path_);
            check_schema(*db_, path_, version);
            for (; version < kSchemaVersion; ++version) {
                db_->exec(kMigrations[static_cast<std::size_t>(version)]);
            }
            db_->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        });
    });
    version_ = kSchemaVersion;
}

std::int64_t JournalStore::add(const JournalEntry& entry) { return add_all({entry}).front(); }

std::vector<std::int64_t> JournalStore::add_all(const std::vector<JournalEntry>& entries) {
    return guarded(path_, [&] {
        std::vector<std::int64_t> ids;
        ids.reserve(entries.size());
        sql::write_transaction(*db_, [&] {
            for (const JournalEntry& entry : entries) {
                ids.push_back(insert(entry));
            }
        });
        return ids;
    });
}

std::int64_t JournalStore::insert(const JournalEntry& entry) {
    {
        std::int64_t id = 0;
        const std::optional<int> number = slip_number(entry.document.number);
        const int year = slip_year(entry.document.date_text, entry.made_at);
        {
            const DepositEntry& doc = entry.document;
            // Under the write lock: no other writer can take the number between the look and the write.
            if (number && entry.reprint_of == 0 && number_used(entry.org_id, year, *number)) {
                throw NumberTakenError(*number, year);
            }
            sql::Statement insert = db_->prepare(
                "INSERT INTO entry (made_at, kind, date_text, total_text, total_words, decimal_separator, "
                "org_id, org_name, number, number_year, output, copies, reprint_of) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
            insert.bind(1, entry.made_at)
                .bind(2, kind_name(doc.account_kind))
                .bind(3, utf8(doc.date_text))
                .bind(4, utf8(doc.total_text))
                .bind(5, utf8(doc.total_words))
                .bind(6, utf8(std::string(1, entry.decimal_separator)))
                .bind(7, utf8(entry.org_id))
                .bind(8, utf8(entry.org_name))
                .bind(9, number ? std::optional<std::int64_t>(*number) : std::nullopt)
                .bind(10, number ? std::optional<std::int64_t>(year) : std::nullopt)
                .bind(12, entry.output == SentAs::Printed ? positive_or_null(entry.copies) : std::nullopt)
                .bind(13, positive_or_null(entry.reprint_of))
                .bind(11, std::optional<std::int64_t>());  // NULL: how it left is not known
            if (entry.output != SentAs::Unknown) {
                insert.bind(11, output_code(entry.output));
            }
            insert.run();
            id = db_->last_insert_id();
            sql::Statement row = db_->prepare(
                "INSERT INTO entry_row (entry_id, row, source_name, source_code, amount_text) "
                "VALUES (?1, ?2, ?3, ?4, ?5)");
            for (std::size_t r = 0; r < doc.sources.size(); ++r) {
                const DepositSource& source = doc.sources[r];
                row.bind(1, id)
                    .bind(2, static_cast<std::int64_t>(r + 1))
                    .bind(3, utf8(source.source_name))
                    .bind(4, utf8(source.source_code))
                    .bind(5, utf8(source.amount_text))
                    .run();
                row.reset();
            }
            sql::Statement setting =
                db_->prepare("INSERT INTO entry_setting (entry_id, position, key, value) VALUES (?1, ?2, ?3, ?4)");
            for (std::size_t i = 0; i < entry.settings.size(); ++i) {
                setting.bind(1, id)
                    .bind(2, static_cast<std::int64_t>(i))
                    .bind(3, utf8(entry.settings[i].first))
                    .bind(4, utf8(entry.settings[i].second))
                    .run();
                setting.reset();
            }
        }
        return id;
    }
}

std::vector<JournalEntry> JournalStore::list(const JournalQuery& query) const {
    std::vector<JournalEntry> entries = read_entries(query, std::nullopt, -1);
    if (!query.text.empty()) {
        std::erase_if(entries, [&](const JournalEntry& e) { return !entry_matches(e, query.text); });
    }
    return entries;
}

std::vector<JournalEntry> JournalStore::list_page(const JournalQuery& query, const JournalEntry* after,
                                                  std::size_t limit) const {
    std::optional<std::pair<std::string, std::int64_t>> from;
    if (after != nullptr) {
        from.emplace(after->made_at, after->id);
    }
    return read_entries(query, from, static_cast<std::int64_t>(limit));
}

std::vector<JournalEntry> JournalStore::read_entries(const JournalQuery& query,
                                                     const std::optional<std::pair<std::string, std::int64_t>>& after,
                                                     std::int64_t limit) const {
    std::vector<JournalEntry> entries;
    if (version_ == 0) {
        return entries;  // a new file that no entry reached
    }
    guarded(path_, [&] {
        // One statement: the entries with their four rows, of one moment.
        // A file of version 1, read as it is, knew only the comma; one before
        // version 3 held only the first organisation's slips, unnumbered. A
        // page starts after the entry it is given, in the same order.
        sql::Statement st = db_->prepare(
            std::string("SELECT e.id, e.made_at, e.kind, e.date_text, e.total_text, e.total_words, ") +
            (version_ >= 2 ? "e.decimal_separator, " : "',', ") +
            (version_ >= 3 ? "e.org_id, e.org_name, e.number, " : "'', '', NULL, ") +
            (version_ >= 4 ? "e.output, e.copies, e.reprint_of, " : "NULL, NULL, NULL, ") +
            "r1.source_name, r1.source_code, r1.amount_text, r2.source_name, r2.source_code, r2.amount_text, "
            "r3.source_name, r3.source_code, r3.amount_text, r4.source_name, r4.source_code, r4.amount_text "
            "FROM entry e "
            "LEFT JOIN entry_row r1 ON r1.entry_id = e.id AND r1.row = 1 "
            "LEFT JOIN entry_row r2 ON r2.entry_id = e.id AND r2.row = 2 "
            "LEFT JOIN entry_row r3 ON r3.entry_id = e.id AND r3.row = 3 "
            "LEFT JOIN entry_row r4 ON r4.entry_id = e.id AND r4.row = 4 "
            "WHERE e.made_at >= ?1 AND (?3 IS NULL OR substr(e.made_at, 1, 10) <= ?3) AND (?2 IS NULL OR " +
            (version_ >= 3 ? "e.org_id" : "''") + " = ?2) " + (after ? "AND (e.made_at, e.id) < (?4, ?5) " : "") +
            "ORDER BY e.made_at DESC, e.id DESC LIMIT ?6");
        st.bind(1, query.since ? *query.since : std::string());
        if (query.until) {
            st.bind(3, *query.until);
        }
        if (query.org_id) {
            st.bind(2, utf8(*query.org_id));
        }
        if (after) {
            st.bind(4, after->first).bind(5, after->second);
        }
        st.bind(6, limit);
        if (limit > 0) {
            entries.reserve(static_cast<std::size_t>(limit));
        }
        while (st.step()) {
            JournalEntry& e = entries.emplace_back();
            e.id = st.integer(0);
            e.made_at = st.text(1);
            e.document.account_kind = st.text(2) == "offbudget" ? AccountKind::OffBudget : AccountKind::Budget;
            e.document.date_text = utf8_to_cp1251(st.text(3));
            e.document.total_text = utf8_to_cp1251(st.text(4));
            e.document.total_words = utf8_to_cp1251(st.text(5));
            const std::string sep = utf8_to_cp1251(st.text(6));
            e.decimal_separator = sep.size() == 1 ? sep[0] : ',';
            e.org_id = utf8_to_cp1251(st.text(7));
            e.org_name = utf8_to_cp1251(st.text(8));
            e.document.number = st.is_null(9) ? std::string() : std::to_string(st.integer(9));
            e.output = output_of_code(st.text(10));
            e.copies = e.output == SentAs::Printed && !st.is_null(11)
                           ? static_cast<int>(std::clamp<std::int64_t>(st.integer(11), 1, 9999))
                           : 0;
            e.reprint_of = st.is_null(12) ? 0 : st.integer(12);
            for (int r = 0; r < 4; ++r) {
                DepositSource& source = e.document.sources[static_cast<std::size_t>(r)];
                source.source_name = utf8_to_cp1251(st.text(13 + 3 * r));
                source.source_code = utf8_to_cp1251(st.text(14 + 3 * r));
                source.amount_text = utf8_to_cp1251(st.text(15 + 3 * r));
            }
        }
    });
    return entries;
}

bool JournalQuery::keeps(const JournalEntry& entry) const {
    const std::string_view day = std::string_view(entry.made_at).substr(0, 10);
    return (!since || entry.made_at >= *since) && (!until || day <= *until) && (!org_id || entry.org_id == *org_id) &&
           entry_matches(entry, text);
}

std::int64_t JournalStore::count(const JournalQuery& query) const {
    if (version_ == 0) {
        return 0;
    }
    return guarded(path_, [&] {
        sql::Statement st =
            db_->prepare(std::string("SELECT count(*) FROM entry WHERE made_at >= ?1 AND "
                                     "(?3 IS NULL OR substr(made_at, 1, 10) <= ?3) AND (?2 IS NULL OR ") +
                         (version_ >= 3 ? "org_id" : "''") + " = ?2)");
        st.bind(1, query.since ? *query.since : std::string());
        if (query.until) {
            st.bind(3, *query.until);
        }
        if (query.org_id) {
            st.bind(2, utf8(*query.org_id));
        }
        st.step();
        return st.integer(0);
    });
}

std::vector<std::pair<std::string, std::string>> JournalStore::slip_organisations() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (version_ == 0) {
        return out;
    }
    if (version_ < 3) {
        out.emplace_back(std::string(), std::string());  // every slip is the first organisation's
        return out;
    }
    guarded(path_, [&] {
        // The ids from the numbers' index, then each one's newest slip.
        std::vector<std::string> ids;
        {
            sql::Statement st = db_->prepare("SELECT DISTINCT org_id FROM entry ORDER BY org_id");
            while (st.step()) {
                ids.push_back(st.text(0));
            }
        }
        sql::Statement name =
            db_->prepare("SELECT org_name FROM entry WHERE id = (SELECT max(id) FROM entry WHERE org_id = ?1)");
        for (const std::string& id : ids) {
            name.bind(1, id);
            out.emplace_back(utf8_to_cp1251(id), name.step() ? utf8_to_cp1251(name.text(0)) : std::string());
            name.reset();
        }
    });
    return out;
}

std::optional<std::string> JournalStore::made_at_of(std::int64_t id) const {
    if (version_ == 0) {
        return std::nullopt;
    }
    return guarded(path_, [&]() -> std::optional<std::string> {
        sql::Statement st = db_->prepare("SELECT made_at FROM entry WHERE id = ?1");
        st.bind(1, id);
        return st.step() ? std::optional<std::string>(st.text(0)) : std::nullopt;
    });
}

int JournalStore::next_number(std::string_view org_id, int year) const {
    if (version_ < 3) {
        return 1;  // no slip of an older file has a number
    }
    return guarded(path_, [&] {
        sql::Statement st =
            db_->prepare("SELECT COALESCE(MAX(number), 0) FROM entry WHERE org_id = ?1 AND number_year = ?2");
        st.bind(1, utf8(org_id)).bind(2, static_cast<std::int64_t>(year));
        st.step();
        // A file may hold any integer: one beyond the box has no next.
        const std::int64_t highest = st.integer(0);
        if (highest >= kMaxSlipNumber) {
            throw Error(message(Msg::NumbersExhausted, {std::to_string(year)}));
        }
        return static_cast<int>(std::max<std::int64_t>(highest, 0)) + 1;
    });
}

bool JournalStore::number_used(std::string_view org_id, int year, int number) const {
    if (version_ < 3) {
        return false;
    }
    return guarded(path_, [&] {
        sql::Statement st =
            db_->prepare("SELECT EXISTS (SELECT 1 FROM entry WHERE org_id = ?1 AND number_year = ?2 AND number = ?3)");
        st.bind(1, utf8(org_id)).bind(2, static_cast<std::int64_t>(year)).bind(3, static_cast<std::int64_t>(number));
        st.step();
        return st.integer(0) != 0;
    });
}

void JournalStore::verify() const {
    guarded(path_, [&] { check_sound(*db_, path_); });
}

std::vector<SettingText> JournalStore::settings_of(std::int64_t id) const {
    std::vector<SettingText> settings;
    if (version_ == 0) {
        return settings;
    }
    guarded(path_, [&] {
        sql::Statement st = db_->prepare("SELECT key, value FROM entry_setting WHERE entry_id = ?1 ORDER BY position");
        st.bind(1, id);
        while (st.step()) {
            settings.emplace_back(utf8_to_cp1251(st.text(0)), utf8_to_cp1251(st.text(1)));
        }
    });
    return settings;
}

}  // namespace tarilon
