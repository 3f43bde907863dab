// A thin owner of one SQLite connection and its prepared statements, failures as exceptions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tarilon::sql {

// A failure of the database: SQLite's own message and its result code.
class DbError : public std::runtime_error {
public:
    // `system_error`: the errno of the system call that failed (sqlite3_system_errno), 0 when none.
    DbError(const std::string& message, int code, int system_error = 0)
        : std::runtime_error(message), code_(code), system_error_(system_error) {}
    int code() const { return code_; }
    int system_error() const { return system_error_; }

private:
    int code_;
    int system_error_;
};

// What the user is told of the failure: the journal's reason with what to do (Windows-1251).
std::string failure_reason(const DbError& error);

class Statement;

class Database {
public:
    // ReadOnly opens the file without writing it; Immutable also takes no lock
    // and needs no "-shm" file beside it, for a file that nobody can be writing
    // (see SQLite's "immutable" parameter).
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly, Immutable };

    // Waits up to `busy_timeout_ms` for a lock another connection holds
    // before a statement gives up with SQLITE_BUSY. Every connection is
    // defensive (SQLITE_DBCONFIG_DEFENSIVE) and trusts no schema.
    Database(const std::filesystem::path& file, Mode mode, int busy_timeout_ms);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs statements that take no parameters (schema, pragmas, BEGIN/COMMIT).
    void exec(std::string_view sql);
    // As exec, for a statement that SQLite refuses at once with SQLITE_BUSY
    // instead of waiting while another connection is in the file (switching
    // the journal mode is one): tried again until the busy timeout has passed.
    void exec_waiting(std::string_view sql);
    Statement prepare(std::string_view sql);
    std::int64_t last_insert_id() const;

    sqlite3* handle() const { return db_; }
    Mode mode() const { return mode_; }

private:
    sqlite3* db_ = nullptr;
    Mode mode_;
    int busy_timeout_ms_ = 0;
};

// A prepared statement. Values only ever reach SQL as bound parameters,
// numbered from 1; columns are counted from 0.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    // NULL for nullopt.
    Statement& bind(int index, std::optional<std::int64_t> value);

    // True while there is a row to read; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Ready to run again with new parameters.
    void reset();

    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool is_null(int column) const;

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs the body in a transaction that takes the write lock at once, so two
// writers wait for each other instead of failing halfway; a throw rolls it back.
template <class F>
void write_transaction(Database& db, F&& body) {
    db.exec("BEGIN IMMEDIATE");
    try {
        body();
        db.exec("COMMIT");
    } catch (...) {
        try {
            db.exec("ROLLBACK");
        } catch (...) {
            // The failed statement may already have ended the transaction.
        }
        throw;
    }
}

}  // namespace tarilon::sql
