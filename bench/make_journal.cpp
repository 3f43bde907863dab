// make_journal DIR [--slips N] [--orgs M]: fills DIR as an office that has used
// the program for years leaves it, for the benchmarks that need one: settings.ini
// and M - 1 further organisations with sound requisites, numbering on, and a
// journal of N slips spread over the five years before today, each numbered
// within its organisation and year, with one to four sources and the settings
// a real slip records; with N 0, the same folder without a journal. The slips are written in one transaction, in the
// journal's own schema (the first through JournalStore), so that a folder of
// 100,000 slips takes seconds. DIR must hold no journal yet.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "journal/journal_store.h"
#include "journal/settings_snapshot.h"
#include "settings/organisations.h"
#include "text/amount_words.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/money_format.h"

namespace {

namespace fs = std::filesystem;
using tarilon::utf8_to_cp1251;

constexpr int kYears = 5;

struct Source {
    const char* name;
    const char* code;
};

constexpr Source kSources[] = {
    {"Родительская плата за присмотр и уход", "130"},
    {"Аренда помещений", "120"},
    {"Питание сотрудников", "130"},
    {"Платные образовательные услуги", "130"},
    {"Пожертвования", "150"},
    {"Возврат неиспользованных подотчётных сумм", "440"},
    {"Возмещение материального ущерба", "140"},
    {"Прочие поступления", "180"},
};

void put_file(const fs::path& file, const std::string& utf8_lines) {
    std::string bytes = utf8_to_cp1251(utf8_lines);
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_journal: cannot write %s\n", file.string().c_str());
        std::exit(1);
    }
}

std::string requisites(const std::string& prefix, int org) {
    const std::string school = "МБОУ СОШ № " + std::to_string(7 + org);
    return prefix + "inn=7702235133/770201001\r\n" + prefix + "rs=40102810545370000003\r\n" + prefix +
           "from=" + school + "\r\n" + prefix + "bank=ГУ Банка России по ЦФО\r\n" + prefix + "to=УФК по г. Москве (" +
           school + ")\r\n" + prefix + "deb=\r\n" + prefix + "ist=Источник взноса -\r\n" + prefix + "bic=004525988\r\n";
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: make_journal DIR [--slips N] [--orgs M]\n");
    std::exit(2);
}

void check(int code, sqlite3* db, const char* what) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        std::fprintf(stderr, "make_journal: %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

struct Slip {
    std::string made_at;
    tarilon::CalendarDate date;
};

// N moments of the working days of the five years before today, oldest first.
std::vector<Slip> moments(int count) {
    std::vector<Slip> out;
    out.reserve(static_cast<std::size_t>(count));
    const std::time_t now = std::time(nullptr);
    const std::time_t first = now - static_cast<std::time_t>(kYears) * 365 * 24 * 3600;
    for (int i = 0; i < count; ++i) {
        std::time_t t = first + static_cast<std::time_t>((static_cast<double>(now - 86400 - first) * i) / count);
        std::tm tm{};
        localtime_r(&t, &tm);
        tm.tm_hour = 9 + i % 8;
        tm.tm_min = (i * 7) % 60;
        tm.tm_sec = i % 60;
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        out.push_back({text, {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
    }
    const fs::path dir = argv[1];
    int slips = 100'000;
    int orgs = 20;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            usage();
        }
        if (arg == "--slips") {
            slips = std::atoi(argv[++i]);
        } else if (arg == "--orgs") {
            orgs = std::atoi(argv[++i]);
        } else {
            usage();
        }
    }
    if (slips < 0 || orgs < 1) {
        usage();
    }
    try {
        fs::create_directories(dir);
        if (fs::exists(tarilon::JournalStore::file_path(dir))) {
            std::fprintf(stderr, "make_journal: %s holds a journal already\n", dir.string().c_str());
            return 1;
        }
        // The example lists beside them, as a folder in use has its own.
        for (const auto& entry : fs::directory_iterator(TARILON_EXAMPLES_DIR)) {
            fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
        put_file(dir / "settings.ini", requisites("bd_", 0) + requisites("vb_", 0) + "cb_numbering=0\r\n");
        tarilon::OrganisationStore store(dir);
        for (int o = 1; o < orgs; ++o) {
            const tarilon::Organisation org = store.add(utf8_to_cp1251("Учреждение № " + std::to_string(o + 1)));
            put_file(org.file, requisites("bd_", o) + requisites("vb_", o));
        }
        const std::vector<tarilon::Organisation> organisations = store.list();

        // The settings each organisation's slips of each kind record.
        std::map<std::pair<std::size_t, int>, std::vector<tarilon::SettingText>> settings;
        for (std::size_t o = 0; o < organisations.size(); ++o) {
            for (const tarilon::AccountKind kind : {tarilon::AccountKind::Budget, tarilon::AccountKind::OffBudget}) {
                settings[{o, static_cast<int>(kind)}] = tarilon::stored_document_settings(dir, organisations[o], kind);
            }
        }

        const std::vector<Slip> when = moments(slips);
        std::mt19937 random(20270105);
        std::map<std::pair<std::size_t, int>, int> numbers;
        const auto slip_at = [&](int i) {
            tarilon::JournalEntry e;
            const std::size_t o = static_cast<std::size_t>(random()) % organisations.size();
            const tarilon::AccountKind kind =
                random() % 3 == 0 ? tarilon::AccountKind::OffBudget : tarilon::AccountKind::Budget;
            const Slip& s = when[static_cast<std::size_t>(i)];
            e.made_at = s.made_at;
            e.org_id = organisations[o].id;
            e.org_name = organisations[o].name;
            e.document.account_kind = kind;
            e.document.date_text = tarilon::date_in_words(s.date);
            e.document.number = std::to_string(++numbers[{o, s.date.year}]);
            tarilon::Kopecks total;
            const int rows = 1 + static_cast<int>(random() % 4);
            for (int r = 0; r < rows; ++r) {
                const Source& source = kSources[random() % std::size(kSources)];
                const tarilon::Kopecks amount(static_cast<std::int64_t>(100 + random() % 5'000'000));
                total += amount;
                e.document.sources[static_cast<std::size_t>(r)] = {
                    utf8_to_cp1251(source.name), source.code,
                    std::to_string(amount.rubles()) + "," + tarilon::kopeck_digits(amount)};
            }
            e.document.total_text = std::to_string(total.rubles()) + "," + tarilon::kopeck_digits(total);
            e.document.total_words = tarilon::amount_to_words(total);
            e.output = random() % 4 == 0 ? tarilon::SentAs::Pdf : tarilon::SentAs::Printed;
            e.copies = e.output == tarilon::SentAs::Printed ? 1 + static_cast<int>(random() % 2) : 0;
            e.settings = settings[{o, static_cast<int>(kind)}];
            return e;
        };

        if (slips == 0) {
            std::printf("%s: no journal, %d organisations\n", dir.string().c_str(), orgs);
            return 0;
        }
        // The first through the store: the file, its schema and its version as the program makes them.
        tarilon::JournalStore(dir).add(slip_at(0));

        sqlite3* db = nullptr;
        const std::string file = tarilon::JournalStore::file_path(dir).string();
        check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_stmt* entry = nullptr;
        sqlite3_stmt* row = nullptr;
        sqlite3_stmt* setting = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO entry (made_at, kind, date_text, total_text, total_words, "
                                 "decimal_separator, org_id, org_name, number, number_year, output, copies) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ',', ?6, ?7, ?8, ?9, ?10, ?11)",
                                 -1, &entry, nullptr),
              db, "prepare");
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO entry_row (entry_id, row, source_name, source_code, amount_text) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)",
                                 -1, &row, nullptr),
              db, "prepare");
        check(
            sqlite3_prepare_v2(db, "INSERT INTO entry_setting (entry_id, position, key, value) VALUES (?1, ?2, ?3, ?4)",
                               -1, &setting, nullptr),
            db, "prepare");
        const auto text = [](sqlite3_stmt* st, int index, const std::string& cp1251) {
            const std::string utf8 = tarilon::cp1251_to_utf8(cp1251);
            sqlite3_bind_text(st, index, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        };
        for (int i = 1; i < slips; ++i) {
            const tarilon::JournalEntry e = slip_at(i);
            const tarilon::DepositEntry& d = e.document;
            text(entry, 1, e.made_at);
            text(entry, 2, d.account_kind == tarilon::AccountKind::Budget ? "budget" : "offbudget");
            text(entry, 3, d.date_text);
            text(entry, 4, d.total_text);
            text(entry, 5, d.total_words);
            text(entry, 6, e.org_id);
            text(entry, 7, e.org_name);
            sqlite3_bind_int64(entry, 8, std::stoll(d.number));
            sqlite3_bind_int64(entry, 9, when[static_cast<std::size_t>(i)].date.year);
            text(entry, 10, e.output == tarilon::SentAs::Pdf ? "pdf" : "print");
            if (e.copies > 0) {
                sqlite3_bind_int64(entry, 11, e.copies);
            } else {
                sqlite3_bind_null(entry, 11);
            }
            check(sqlite3_step(entry), db, "entry");
            sqlite3_reset(entry);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (int r = 0; r < 4 && !d.sources[static_cast<std::size_t>(r)].source_name.empty(); ++r) {
                const tarilon::DepositSource& s = d.sources[static_cast<std::size_t>(r)];
                sqlite3_bind_int64(row, 1, id);
                sqlite3_bind_int64(row, 2, r + 1);
                text(row, 3, s.source_name);
                text(row, 4, s.source_code);
                text(row, 5, s.amount_text);
                check(sqlite3_step(row), db, "row");
                sqlite3_reset(row);
            }
            for (std::size_t k = 0; k < e.settings.size(); ++k) {
                sqlite3_bind_int64(setting, 1, id);
                sqlite3_bind_int64(setting, 2, static_cast<sqlite3_int64>(k));
                text(setting, 3, e.settings[k].first);
                text(setting, 4, e.settings[k].second);
                check(sqlite3_step(setting), db, "setting");
                sqlite3_reset(setting);
            }
        }
        sqlite3_finalize(entry);
        sqlite3_finalize(row);
        sqlite3_finalize(setting);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        check(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db, "checkpoint");
        sqlite3_close(db);
        std::printf("%s: %d slips of %d organisations, %.1f MB\n", file.c_str(), slips, orgs,
                    static_cast<double>(fs::file_size(file)) / 1e6);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_journal: %s\n", tarilon::cp1251_to_utf8(e.what()).c_str());
        return 1;
    }
    return 0;
}
