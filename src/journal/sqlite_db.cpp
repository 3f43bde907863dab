#include "journal/sqlite_db.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "text/messages.h"

namespace tarilon::sql {

namespace {

[[noreturn]] void fail(sqlite3* db, int code) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw DbError(message != nullptr ? message : sqlite3_errstr(code), code,
                  db != nullptr ? sqlite3_system_errno(db) : 0);
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK) {
        fail(db, code);
    }
}

int length_of(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw DbError(sqlite3_errstr(SQLITE_TOOBIG), SQLITE_TOOBIG);
    }
    return static_cast<int>(text.size());
}

// A "file:" URI of the path with every byte but the unreserved ones and "/"
// escaped, so that no "?" or "#" in a folder's name reads as a parameter.
std::string file_uri(const std::filesystem::path& file, std::string_view parameters) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(file, ec);
    if (ec) {
        full = file;
    }
    const std::u8string path = full.generic_u8string();
    std::string uri = "file:";
    if (path.empty() || path.front() != u8'/') {
        uri += '/';  // "file:/C:/…" on Windows
    }
    constexpr const char* kHex = "0123456789ABCDEF";
    for (const char8_t c8 : path) {
        const auto c = static_cast<unsigned char>(c8);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

int open_flags(Database::Mode mode) {
    switch (mode) {
        case Database::Mode::ReadWriteCreate:
            return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        case Database::Mode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case Database::Mode::ReadOnly:
            return SQLITE_OPEN_READONLY;
        case Database::Mode::Immutable:
            return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    return SQLITE_OPEN_READONLY;
}

}  // namespace

std::string failure_reason(const DbError& error) {
    // An input or output error is named by the system's cause where it gave
    // one; the shared memory of the write-ahead log that cannot grow is a
    // full disk.
    if ((error.code() & 0xff) == SQLITE_IOERR) {
        const int cause = error.system_error();
        if (cause == ENOSPC || error.code() == SQLITE_IOERR_SHMSIZE
#if defined(EDQUOT)
            || cause == EDQUOT
#endif
        ) {
            return message(Msg::JournalDiskFull);
        }
        if (cause == EMFILE || cause == ENFILE) {
            return message(Msg::ReasonTooManyFiles);
        }
    }
    if ((error.code() & 0xff) == SQLITE_CANTOPEN &&
        (error.system_error() == EMFILE || error.system_error() == ENFILE)) {
        return message(Msg::ReasonTooManyFiles);
    }
    switch (error.code() & 0xff) {  // the primary code of an extended one
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return message(Msg::JournalBusy);
        case SQLITE_CORRUPT:
            return message(Msg::JournalDamaged);
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return message(Msg::JournalCorrupt);
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return message(Msg::JournalDenied);
        case SQLITE_FULL:
            return message(Msg::JournalDiskFull);
        case SQLITE_TOOBIG:
            return message(Msg::JournalTooBig);
        default:
            return message(Msg::JournalOther, {std::to_string(error.code())});
    }
}

Database::Database(const std::filesystem::path& file, Mode mode, int busy_timeout_ms)
    : mode_(mode), busy_timeout_ms_(busy_timeout_ms) {
    const int flags = open_flags(mode) | SQLITE_OPEN_NOMUTEX;
    const std::u8string plain = file.u8string();
    const std::string name =
        mode == Mode::Immutable ? file_uri(file, "immutable=1") : std::string(plain.begin(), plain.end());
    const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(message, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busy_timeout_ms);
    // A file from elsewhere may carry a schema made to harm whoever opens it:
    // defensive mode keeps statements from writing the schema or the file's
    // pages directly, and an untrusted schema runs no function with side
    // effects in its views, triggers, defaults or checks.
    int on = 0;
    int trusted = 1;
    if (sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1 ||
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) != SQLITE_OK || trusted != 0) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(sqlite3_errstr(SQLITE_MISUSE), SQLITE_MISUSE);
    }
}

Database::~Database() { sqlite3_close_v2(db_); }

void Database::exec(std::string_view sql) {
    const std::string text(sql);
    check(db_, sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr));
}

void Database::exec_waiting(std::string_view sql) {
    const std::string text(sql);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms_);
    for (;;) {
        const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
        if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            check(db_, code);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(*this, sql); }

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

Statement::Statement(Database& db, std::string_view sql) : db_(&db) {
    check(db.handle(), sqlite3_prepare_v2(db.handle(), sql.data(), length_of(sql), &stmt_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::bind(int index, std::string_view text) {
    check(db_->handle(), sqlite3_bind_text(stmt_, index, text.data(), length_of(text), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, std::optional<std::int64_t> value) {
    if (value) {
        return bind(index, *value);
    }
    check(db_->handle(), sqlite3_bind_null(stmt_, index));
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(db_->handle(), sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    fail(db_->handle(), code);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                            : std::string();
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace tarilon::sql
