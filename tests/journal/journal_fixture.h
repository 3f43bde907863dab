// Entries for the journal tests, and a look at the file through SQLite itself.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "journal/journal_entry.h"
#include "text/cp1251.h"

namespace tarilon::test {

// A slip of the budget tab with Cyrillic texts; `tag` makes it tell apart.
inline JournalEntry sample_entry(const std::string& tag, const std::string& made_at = "2026-03-05 10:15:00") {
    JournalEntry e;
    e.made_at = made_at;
    e.document.account_kind = AccountKind::Budget;
    e.document.date_text = utf8_to_cp1251("5 марта 2026г. ") + tag;
    e.document.sources[0] = {utf8_to_cp1251("Родительская плата"), "130", "1234,56"};
    e.document.sources[1] = {utf8_to_cp1251("Аренда «Ёлка»"), "120", "10"};
    e.document.sources[3] = {"", "", "7"};
    e.document.total_text = "1244,56";
    e.document.total_words = utf8_to_cp1251("Одна тысяча двести сорок четыре ");
    e.decimal_separator = ',';
    e.settings = {{"ist_separator", "; "},
                  {"bd_inn", "7701234567"},
                  {"bd_from", utf8_to_cp1251("ООО «Ромашка»")},
                  {"cb_font_size", "6"}};
    return e;
}

// The file's name as SQLite takes it, UTF-8 (on Windows a path is wide).
inline std::string sqlite_name(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return {name.begin(), name.end()};
}

// Runs one query on the file and gives the first column of the first row as text.
inline std::string query_text(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(sqlite_name(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        } else {
            out = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    } else {
        out = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return out;
}

// Runs statements on the file, creating it; false on any failure.
inline bool exec_sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(sqlite_name(file).c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Overwrites the first page of the table or index `name` with junk, as a disk
// or a copy gone wrong would leave it; the rest of the file stays as it was.
// The file's time moves a second on, as a later change's would: the system's
// clock may not have moved since the file was last written. False when the
// file has no such object.
inline bool damage_page_of(const std::filesystem::path& file, const std::string& name) {
    const std::string root = query_text(file, "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'");
    const std::string size = query_text(file, "PRAGMA page_size");
    if (root.empty() || root.rfind("error", 0) == 0 || size.rfind("error", 0) == 0) {
        return false;
    }
    const long long page_size = std::stoll(size);
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>((std::stoll(root) - 1) * page_size));
    const std::string junk(static_cast<std::size_t>(page_size), '\xa5');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    out.close();
    if (!out) {
        return false;
    }
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1), ec);
    return !ec;
}

}  // namespace tarilon::test
