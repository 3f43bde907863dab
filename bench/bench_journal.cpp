// The journal window on a journal of 10,000 slips: reading and showing it,
// and the search as the user types. The store's own listing beside them, and
// what the check of the file for damage adds to a print's write and to a
// listing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <filesystem>
#include <string>

#include "journal/journal_store.h"
#include "qt_benchmark_main.h"
#include "text/cp1251.h"
#include "ui/journal/journal_window.h"

namespace {

constexpr int kEntries = 10'000;

// A journal of a year and more of slips, made once for all the benchmarks.
const std::filesystem::path& journal_dir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarilon-bench-XXXXXX").string();
        const std::filesystem::path made = mkdtemp(pattern.data());
        tarilon::JournalStore store(made);
        const char* const names[] = {"Родительская плата", "Аренда помещений", "Питание", "Платные услуги",
                                     "Пожертвования"};
        for (int i = 0; i < kEntries; ++i) {
            tarilon::JournalEntry e;
            char made_at[32];
            std::snprintf(made_at, sizeof made_at, "20%02d-%02d-%02d %02d:%02d:00", 24 + i / 4000, 1 + i / 333 % 12,
                          1 + i % 28, 8 + i % 10, i % 60);
            e.made_at = made_at;
            e.document.account_kind = i % 3 == 0 ? tarilon::AccountKind::OffBudget : tarilon::AccountKind::Budget;
            e.document.date_text = tarilon::utf8_to_cp1251(std::to_string(1 + i % 28) + " марта 2025г.");
            for (int r = 0; r < 1 + i % 4; ++r) {
                e.document.sources[static_cast<std::size_t>(r)] = {tarilon::utf8_to_cp1251(names[(i + r) % 5]),
                                                                   std::to_string(120 + r), std::to_string(i + r)};
            }
            e.document.total_text = std::to_string(i * 3) + ",00";
            e.document.total_words = tarilon::utf8_to_cp1251("Сумма прописью ");
            e.settings = {{"bd_inn", "7707083893"}, {"bd_rs", "40102810545370000003"}};
            store.add(e);
        }
        return made;
    }();
    return dir;
}

void BM_JournalList(benchmark::State& state) {
    const tarilon::JournalStore store(journal_dir());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.list());
    }
}
BENCHMARK(BM_JournalList)->Unit(benchmark::kMillisecond);

// What the listing of the window and of tarilon-cli does: the file opened
// for reading (and checked for damage), then listed; beside BM_JournalList.
void BM_JournalOpenAndList(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarilon::JournalStore::open_for_reading(journal_dir())->list());
    }
}
BENCHMARK(BM_JournalOpenAndList)->Unit(benchmark::kMillisecond);

// What the number field does for each tab as the date is typed: the journal
// opened for reading, the next number asked for.
void BM_JournalOpenAndNextNumber(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarilon::JournalStore::open_for_reading(journal_dir())->next_number("", 2026));
    }
}
BENCHMARK(BM_JournalOpenAndNextNumber)->Unit(benchmark::kMillisecond);

// A copy of the journal for the benchmarks that add to it, so that the
// others read 10,000 slips whatever runs first.
const std::filesystem::path& writing_dir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path made = journal_dir().string() + "-writing";
        std::filesystem::create_directory(made);
        std::filesystem::copy_file(tarilon::JournalStore::file_path(journal_dir()),
                                   tarilon::JournalStore::file_path(made));
        return made;
    }();
    return dir;
}

tarilon::JournalEntry printed_slip() {
    tarilon::JournalEntry e;
    e.made_at = "2026-12-19 10:00:00";
    e.document.date_text = tarilon::utf8_to_cp1251("19 декабря 2026г.");
    e.document.sources[0] = {tarilon::utf8_to_cp1251("Питание"), "130", "1500"};
    e.document.total_text = "1500,00";
    e.document.total_words = tarilon::utf8_to_cp1251("Одна тысяча пятьсот ");
    e.settings = {{"bd_inn", "7707083893"}, {"bd_rs", "40102810545370000003"}};
    return e;
}

// A slip written to a store already open: the write alone, fully synced.
void BM_JournalAdd(benchmark::State& state) {
    tarilon::JournalStore store(writing_dir());
    const tarilon::JournalEntry slip = printed_slip();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.add(slip));
    }
}
BENCHMARK(BM_JournalAdd)->Unit(benchmark::kMillisecond);

// What a print does: the journal opened for writing, checked, one slip written.
void BM_JournalOpenAndAdd(benchmark::State& state) {
    const tarilon::JournalEntry slip = printed_slip();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarilon::JournalStore(writing_dir()).add(slip));
    }
}
BENCHMARK(BM_JournalOpenAndAdd)->Unit(benchmark::kMillisecond);

// The journal's check of the 10,000 slips alone (SQLite's integrity check), on a connection kept open.
void BM_JournalCheck(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tarilon::JournalStore::file_path(journal_dir()).string().c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the journal");
    }
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr) != SQLITE_OK ||
            sqlite3_step(st) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "ok") {
            state.SkipWithError("the check did not say ok");
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_JournalCheck)->Unit(benchmark::kMillisecond);

// "Журнал…": the journal read, the list filled, the window shown and painted.
void BM_JournalWindowShow(benchmark::State& state) {
    tarilon::ui::JournalWindow window(journal_dir(), {});
    for (auto _ : state) {
        window.load();
        window.show();
        window.repaint();
        state.PauseTiming();
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(window.shown_count()) + " entries");
}
BENCHMARK(BM_JournalWindowShow)->Unit(benchmark::kMillisecond);

// One keystroke in the search box: the list filtered and painted again. The
// query alternates with one a character shorter, as typing and erasing do.
void BM_JournalWindowSearch(benchmark::State& state) {
    static const char* const kQueries[] = {"питание", "2997", "03.2025", "нет такого"};
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    tarilon::ui::JournalWindow window(journal_dir(), {});
    window.load();
    window.show();
    auto* search = window.findChild<QLineEdit*>("searchBox");
    auto* table = window.findChild<QTableView*>("entryTable");
    QApplication::processEvents();
    bool full = false;
    for (auto _ : state) {
        full = !full;
        search->setText(full ? query : query.left(query.size() - 1));
        table->repaint();
    }
    search->setText(query);
    state.SetLabel(std::string(kQueries[state.range(0)]) + ": " + std::to_string(window.shown_count()) + " shown");
    window.hide();
}
BENCHMARK(BM_JournalWindowSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

// The window needs a QApplication.
int main(int argc, char** argv) {
    const int status = tarilon::bench::run_qt_benchmarks<QApplication>(argc, argv);
    std::filesystem::remove_all(writing_dir());
    std::filesystem::remove_all(journal_dir());
    return status;
}
