// The journal window on the journal of an office after years (make_journal:
// 100,000 slips of 20 organisations, each with the 17 settings a real slip
// records): reading and showing it, and the search as the user types, beside
// their floor, a bare QTableView over the same SQL. The store's own listing,
// its opening, a number proposal and a print's write beside them, and the
// whole-file check that opening no longer runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal_store.h"
#include "qt_benchmark_main.h"
#include "text/cp1251.h"
#include "ui/journal/journal_window.h"

namespace {

constexpr int kEntries = 100'000;

// The folder, made once for all the benchmarks.
const std::filesystem::path& journal_dir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarilon-bench-XXXXXX").string();
        const std::filesystem::path made = mkdtemp(pattern.data());
        const std::string command = std::string(TARILON_MAKE_JOURNAL) + " '" + made.string() + "' --slips " +
                                    std::to_string(kEntries) + " --orgs 20 >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::abort();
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
// for reading (its header, version and schema checked), then listed; beside
// BM_JournalList.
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
// others read the same slips whatever runs first.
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
    e.settings = tarilon::JournalStore::open_for_reading(journal_dir())->settings_of(1);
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

// The whole-file check alone (SQLite's integrity check), on a connection kept open.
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

// The floor of the window: the listing's SQL run by SQLite, its texts into a
// bare table model, a QTableView over it shown and painted.
class BareModel : public QAbstractTableModel {
public:
    void load(sqlite3* db) {
        beginResetModel();
        rows_.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT e.made_at, e.org_name, e.number, e.kind, e.date_text, e.total_text, "
                           "r1.source_name, r2.source_name, r3.source_name, r4.source_name, e.output, e.copies "
                           "FROM entry e "
                           "LEFT JOIN entry_row r1 ON r1.entry_id = e.id AND r1.row = 1 "
                           "LEFT JOIN entry_row r2 ON r2.entry_id = e.id AND r2.row = 2 "
                           "LEFT JOIN entry_row r3 ON r3.entry_id = e.id AND r3.row = 3 "
                           "LEFT JOIN entry_row r4 ON r4.entry_id = e.id AND r4.row = 4 "
                           "WHERE e.made_at >= '' ORDER BY e.made_at DESC, e.id DESC",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QString>& row = rows_.emplace_back();
            row.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            }
        }
        sqlite3_finalize(st);
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return kColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(rows_[static_cast<std::size_t>(index.row())][index.column()])
                                       : QVariant();
    }

private:
    static constexpr int kColumns = 12;
    std::vector<std::vector<QString>> rows_;
};

void BM_BareTableShow(benchmark::State& state) {
    BareModel model;
    QTableView table;
    table.setModel(&model);
    table.resize(900, 500);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(tarilon::JournalStore::file_path(journal_dir()).string().c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        model.load(db);
        sqlite3_close(db);
        table.show();
        table.repaint();
        state.PauseTiming();
        table.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(model.rowCount()) + " rows");
}
BENCHMARK(BM_BareTableShow)->Unit(benchmark::kMillisecond);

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

const char* const kQueries[] = {"питание", "2997", "03.2025", "нет такого"};

// A window shown with every entry read by a first search, as after the first keystroke.
void wait_for_search(tarilon::ui::JournalWindow& window) {
    while (window.search_pending()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// One keystroke in the search box, to the box and list painted again: the
// search is only started. The query alternates with one a character
// shorter, as typing and erasing do; each search is let finish untimed.
void BM_JournalWindowKeystroke(benchmark::State& state) {
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    tarilon::ui::JournalWindow window(journal_dir(), {});
    window.load();
    window.show();
    auto* search = window.findChild<QLineEdit*>("searchBox");
    search->setText(query);
    wait_for_search(window);
    bool full = false;
    for (auto _ : state) {
        full = !full;
        search->setText(full ? query : query.left(query.size() - 1));
        window.repaint();
        state.PauseTiming();
        wait_for_search(window);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(kQueries[state.range(0)]) + ": " + std::to_string(window.shown_count()) + " shown");
    window.hide();
}
BENCHMARK(BM_JournalWindowKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same keystroke to its rows shown: the search off the window's thread,
// then the list replaced and painted.
void BM_JournalWindowSearch(benchmark::State& state) {
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    tarilon::ui::JournalWindow window(journal_dir(), {});
    window.load();
    window.show();
    auto* search = window.findChild<QLineEdit*>("searchBox");
    auto* table = window.findChild<QTableView*>("entryTable");
    search->setText(query);
    wait_for_search(window);
    bool full = false;
    for (auto _ : state) {
        full = !full;
        search->setText(full ? query : query.left(query.size() - 1));
        wait_for_search(window);
        table->repaint();
    }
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
