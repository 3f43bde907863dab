// The journal window: slips listed newest first, searched as the user types, and put back into their tab.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "cli/cli_process.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "journal/settings_snapshot.h"
#include "render/qt_font_metrics.h"
#include "settings/organisations.h"
#include "text/messages.h"
#include "ui/print/preview_window.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

// Compares by position, so it serves as a measure for failure messages, not as an edit distance:
// sizes 5 and 3 with one mismatch in the first three give 2 + 1 = 3, while one command inserted at
// the front can make every later position count.
std::size_t differing(const std::vector<DisplayCommand>& a, const std::vector<DisplayCommand>& b) {
    // The sizes are unsigned, so the smaller is taken from the larger; a plain a.size() - b.size()
    // would wrap round to a huge number when b is longer.
    std::size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        n += a[i] == b[i] ? 0 : 1;
    }
    return n;
}

// The header section titled so.
int column_of(QTableView* table, const char* title) {
    // Looking a column up by its title keeps the tests independent of the column order, but the
    // title has to match the header text exactly.
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title)) {
            return c;
        }
    }
    // ADD_FAILURE marks the test failed without leaving it, so the caller goes on with column 0
    // and may report further mismatches that only follow from the missing title.
    ADD_FAILURE() << "no column " << title;
    return 0;
}

// The row counts in the model the view shows, so while a search or an organisation filter is on,
// row 0 is the first slip that passed it, not the newest in the journal.
std::string cell_text(QTableView* table, int row, const char* column) {
    return table->model()->index(row, column_of(table, column)).data().toString().toStdString();
}

class JournalWindowTest : public test::WindowTest {
protected:
    // The base set-up comes first because the files go into its directory, and start_program comes
    // last so that the window comes up with these lists, settings and hooks already in place.
    void SetUp() override {
        WindowTest::SetUp();
        // Names and codes are paired by position across the two files: Аренда is second here and
        // 120 is second in codes_b.txt. Adding a line to one list means adding it to the other at
        // the same place.
        put_list("istvzn_b.txt", {"Родительская плата", "Аренда", "Питание"});
        put_list("codes_b.txt", {"130", "120", "131"});
        put_list("istvzn_vb.txt", {"Платные услуги", "Пожертвования"});
        put_list("codes_vb.txt", {"131", "180"});
        std::string settings;
        for (const char* line : {"bd_rs=40501810400000000207", "bd_ist=Бюджет:", "bd_from=ООО «Ромашка»",
                                 "vb_rs=40703810000000000001", "ist_separator=, ", "cb_summ_type=1"}) {
            // w() turns the UTF-8 source text into the single-byte encoding the program keeps its
            // texts in, and lines end in CR LF as in the program's own files.
            settings += w(line) + "\r\n";
        }
        test::put_file(dir.path() / "settings.ini", settings);
        ui::PreviewHooks hooks;
        // Standing in for the modal run, this returns at once, so a click on a document command
        // comes straight back to the test, with the count as the proof that a preview was asked
        // for.
        hooks.exec = [this](QDialog&) { ++previews; };
        hooks.has_printer = [] { return false; };
        ui::set_preview_hooks(hooks);
        program = start_program(CalendarDate{2026, 12, 19});
    }
    void TearDown() override {
        // The hooks are set through a free function and outlive the fixture, while their lambdas
        // hold its pointer; clearing them keeps a later test from calling into a destroyed object.
        ui::set_preview_hooks({});
        WindowTest::TearDown();
    }

    ui::MainWindow* window() { return &program->main_window(); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }
    ui::JournalWindow& journal() { return program->journal_window(); }
    // Typing into the search box, then waiting for its rows: the search runs beside the typing.
    void type_search(QLineEdit* search, const QString& text) {
        type(search, text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !journal().search_pending(); }, 10000)) << text.toStdString();
    }

    // The page the document command of the kind makes now.
    std::vector<DisplayCommand> page_of(AccountKind kind) {
        // Needs hooks that raise the counter, as those of SetUp and preview_prints() do. The check
        // is not fatal: if no preview came up, the page returned is whatever the template was last
        // filled with.
        const int before = previews;
        find<QPushButton>(window(), kind == AccountKind::Budget ? "Button1" : "Button2")->click();
        EXPECT_EQ(previews, before + 1);
        // The template is shared and the click has just refilled it, so the layout is taken now;
        // the next document command overwrites it.
        return layout_page(program->document_template(), metrics).commands;
    }

    // What the document command of the kind makes now, as the journal records it.
    std::int64_t record(AccountKind kind, const std::string& made_at, const Organisation& org = {}) {
        JournalEntry entry;
        entry.org_id = org.id;
        entry.org_name = org.name;
        entry.made_at = made_at;
        entry.document = window()->entry(kind);
        entry.decimal_separator = ',';
        entry.settings = stored_document_settings(dir.path() / "settings.ini", kind);
        JournalStore store(dir.path());
        // A number is used once: a later slip takes the next, as the window's proposal moves on after a print.
        if (const std::optional<int> number = slip_number(entry.document.number)) {
            const int year = slip_year(entry.document.date_text, made_at);
            if (store.number_used(org.id, year, *number)) {
                entry.document.number = std::to_string(store.next_number(org.id, year));
            }
        }
        return store.add(entry);
    }

    // Opens the journal from the menu (Ctrl+J) and runs `inside` while it is shown modally.
    void with_journal(const std::function<void(QDialog&)>& inside) {
        // The main window has the keyboard again once a window over it closed.
        window()->activateWindow();
        // Activation arrives as an event, and a shortcut is matched only in the active window, so
        // the queue is worked off before Ctrl+J is sent.
        QCoreApplication::processEvents();
        bool shown = false;
        // The Ctrl+J key click does not return until the journal is closed, so the checks are
        // queued beforehand and run from the dialog's own event loop. An ASSERT in here leaves
        // only the lambda; `shown` then stays false and the check after the key click reports it.
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal, &journal());
            shown = true;
            inside(*modal);
            // A failed ASSERT in `inside` returns from that lambda alone, so control still gets
            // here and closes the dialog; otherwise its event loop would go on and the test would
            // hang. When `inside` has closed it already, there is nothing to reject.
            if (modal->isVisible()) {
                modal->reject();
            }
        });
        QTest::keyClick(window(), Qt::Key_J, Qt::ControlModifier);
        EXPECT_TRUE(shown);
    }

    // The preview's run replaced: it keeps the title and the page it shows,
    // then prints the page on a PDF printer set to `copies`.
    void preview_prints() {
        // The new set replaces the one from SetUp as a whole, so exec has to raise the counter
        // itself.
        ui::PreviewHooks hooks;
        hooks.exec = [this](QDialog& window) {
            ++previews;
            titles.push_back(window.windowTitle().toStdString());
            // Laid out before the print is triggered, while the template holds exactly what this
            // preview shows.
            pages.push_back(layout_page(program->document_template(), metrics).commands);
            window.findChild<QAction*>("printAction")->trigger();
        };
        hooks.has_printer = [] { return true; };
        hooks.make_printer = [this](const ui::PrintSettings& settings) {
            std::unique_ptr<QPrinter> printer = pdf_file_printer(settings);
            // The member is read when the printer is made, so a test can change `copies` between
            // two prints; the value comes back in the entry's copies and in the output column.
            printer->setCopyCount(copies);
            return printer;
        };
        ui::set_preview_hooks(hooks);
    }

    std::vector<JournalEntry> entries() const {
        // Without a journal there is no store to read and the result is an empty list. Otherwise
        // the newest entry is at index 0, which the index checks in the tests rely on.
        const auto store = JournalStore::open_for_reading(dir.path());
        return store ? store->list() : std::vector<JournalEntry>{};
    }

    QtFontMetrics metrics;
    std::unique_ptr<ui::Program> program;
    // Raised by the hooks of SetUp and preview_prints(); a test that installs its own exec hook
    // has to count for itself before it can use page_of().
    int previews = 0;
    int copies = 1;
    // Titles and pages are filled only by the preview_prints() hooks, one element of each per
    // preview, so equal indexes belong to the same showing.
    std::vector<std::string> titles;
    std::vector<std::vector<DisplayCommand>> pages;
};

TEST_F(JournalWindowTest, OpenRefillsTheTabSoThatTheDocumentIsTheRecordedOne) {
    // Unnumbered: a reopened numbered slip is not made again under its number, which is used.
    SettingsStore(dir.path()).set("cb_numbering", "1");
    window()->reload_organisations();
    // The budget slip: a chosen source, a typed one with a hand-picked code, an edited date.
    QComboBox* name2 = find<QComboBox>(window(), "vb_vzn_2");
    type(edit("vb_summ_1"), "1234,56");
    type(name2->lineEdit(), "Своя строка");
    find<QComboBox>(window(), "vb_code_2")->lineEdit()->setText("999");
    type(find<QComboBox>(window(), "vb_code_2")->lineEdit(), "7");
    type(edit("vb_summ_2"), "10");
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "18 декабря 2026г.");
    const std::vector<DisplayCommand> recorded_page = page_of(AccountKind::Budget);
    const DepositEntry recorded = window()->entry(AccountKind::Budget);
    ASSERT_EQ(recorded.total_text, "1244,56");
    ASSERT_EQ(recorded.sources[1].source_code, "9997");
    record(AccountKind::Budget, "2026-12-18 10:00:00");

    // The user goes on: other amounts, another source, the other tab open.
    edit("vb_summ_1")->selectAll();
    type(edit("vb_summ_1"), "5");
    QTest::keyClick(find<QComboBox>(window(), "vb_vzn_1"), Qt::Key_Down);
    name2->lineEdit()->selectAll();
    type(name2->lineEdit(), "Питание");  // brings its own code
    ASSERT_EQ(find<QComboBox>(window(), "vb_code_2")->currentText(), QString("131"));
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "19 декабря");
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    ASSERT_FALSE(page_of(AccountKind::Budget) == recorded_page);

    with_journal([&](QDialog& dialog) {
        EXPECT_EQ(journal().shown_count(), 1);
        EXPECT_EQ(find<QLabel>(&dialog, "settingsNote")->text(), QString());
        QTest::keyClick(find<QLineEdit>(&dialog, "searchBox"), Qt::Key_Return);  // Enter: "Открыть"
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(find<QTabWidget>(window(), "PageControl1")->currentWidget()->objectName(), QString("TabSheet1"));
    EXPECT_EQ(edit("vb_summ_1")->text(), QString("1234,56"));  // the widgets show it
    EXPECT_EQ(find<QComboBox>(window(), "vb_code_2")->currentText(), QString("9997"));
    const std::vector<DisplayCommand> page = page_of(AccountKind::Budget);
    EXPECT_TRUE(page == recorded_page) << differing(page, recorded_page) << " drawing commands differ";
}

// "Открыть" over a tab holding an entry that did not leave: asked first, "Нет"
// keeps both the tab and the journal window.
TEST_F(JournalWindowTest, OpenAsksBeforeReplacingAnUnprintedTab) {
    type(edit("vb_summ_1"), "100");
    record(AccountKind::Budget, "2026-12-18 10:00:00");
    edit("vb_summ_1")->selectAll();
    type(edit("vb_summ_1"), "555");
    answer = false;
    with_journal([&](QDialog& dialog) {
        QTest::keyClick(find<QLineEdit>(&dialog, "searchBox"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "\"Нет\" keeps the journal open";
    });
    EXPECT_EQ(questions, std::vector<std::string>{"На вкладке «Бюджет» объявление на сумму 555,00 не напечатано. "
                                                  "Открыть вместо него объявление из журнала?"});
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("555,00"));

    answer = true;
    with_journal([&](QDialog& dialog) {
        QTest::keyClick(find<QLineEdit>(&dialog, "searchBox"), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(questions.size(), 2U);
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("100,00"));

    // The slip just opened is what the journal holds: opening another asks nothing.
    with_journal([&](QDialog& dialog) { QTest::keyClick(find<QLineEdit>(&dialog, "searchBox"), Qt::Key_Return); });
    EXPECT_EQ(questions.size(), 2U);
    // Nor does a tab of the other kind: only the slip's own tab is replaced.
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "7");
    with_journal([&](QDialog& dialog) { QTest::keyClick(find<QLineEdit>(&dialog, "searchBox"), Qt::Key_Return); });
    EXPECT_EQ(questions.size(), 2U);
    EXPECT_EQ(edit("vn_summ_total")->text(), QString("7,00"));
}

TEST_F(JournalWindowTest, ListsNewestFirstAndTheSearchFiltersAsTheUserTypes) {
    type(edit("vb_summ_1"), "100");
    record(AccountKind::Budget, "2026-11-02 09:00:00");
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "250");
    record(AccountKind::OffBudget, "2026-12-01 12:30:00");
    QComboBox* name1 = find<QComboBox>(window(), "vb_vzn_1");
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(0);
    QTest::keyClick(name1, Qt::Key_Down);  // Аренда
    record(AccountKind::Budget, "2026-11-15 16:45:00");

    with_journal([&](QDialog& dialog) {
        auto* table = find<QTableView>(&dialog, "entryTable");
        ASSERT_EQ(journal().shown_count(), 3);
        const auto cell = [&](int row, const char* column) { return cell_text(table, row, column); };
        EXPECT_EQ(cell(0, "Записано"), "01.12.2026 12:30");
        EXPECT_EQ(cell(0, "№"), "2");  // the budget slip before it took 1
        EXPECT_EQ(cell(0, "Вид"), "Внебюджет");
        EXPECT_EQ(cell(0, "Дата"), "19 декабря 2026г.");
        EXPECT_EQ(cell(0, "Сумма"), "250,00");
        EXPECT_EQ(cell(0, "Источники"), "Платные услуги");
        EXPECT_EQ(cell(1, "Записано"), "15.11.2026 16:45");
        EXPECT_EQ(cell(1, "Источники"), "Аренда");
        EXPECT_EQ(cell(2, "Источники"), "Родительская плата");
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Записей: 3");
        // One organisation: neither its column nor the filter.
        EXPECT_TRUE(table->isColumnHidden(column_of(table, "Организация")));
        EXPECT_FALSE(find<QComboBox>(&dialog, "orgFilter")->isVisible());

        QLineEdit* search = find<QLineEdit>(&dialog, "searchBox");
        const struct {
            const char* query;
            std::vector<std::string> sources;  // of the slips shown, newest first
        } searches[] = {
            {"ар", {"Аренда"}},
            {"11.2026", {"Аренда", "Родительская плата"}},
            {"250", {"Платные услуги"}},
            {"250x", {}},
            {"внебюджет", {"Платные услуги"}},  // the kind
            {"Бюджет", {"Платные услуги", "Аренда", "Родительская плата"}},
            {"120", {"Аренда"}},  // a code
            {"13", {"Платные услуги", "Родительская плата"}},
        };
        for (const auto& c : searches) {
            search->clear();
            type_search(search, c.query);
            std::vector<std::string> shown;
            for (int row = 0; row < journal().shown_count(); ++row) {
                shown.push_back(cell(row, "Источники"));
            }
            EXPECT_EQ(shown, c.sources) << c.query;
        }
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Найдено: 2 из 3");
        type_search(search, "x");
        EXPECT_EQ(journal().shown_count(), 0);
        EXPECT_FALSE(find<QPushButton>(&dialog, "openButton")->isEnabled());
        EXPECT_FALSE(find<QPushButton>(&dialog, "printButton")->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(edit("vb_summ_1")->text(), QString("100"));  // closing opened nothing
    // The next showing starts with an empty search and lists every slip.
    with_journal([&](QDialog& dialog) {
        EXPECT_EQ(find<QLineEdit>(&dialog, "searchBox")->text(), QString());
        EXPECT_EQ(journal().shown_count(), 3);
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Записей: 3");
    });
}

// An amount is found as typed with blanks between its digit groups.
TEST_F(JournalWindowTest, AnAmountTypedWithGroupsFindsTheSlip) {
    type(edit("vb_summ_1"), "1 750");
    record(AccountKind::Budget, "2026-12-18 10:00:00");
    edit("vb_summ_1")->selectAll();
    type(edit("vb_summ_1"), "17,50");
    record(AccountKind::Budget, "2026-12-18 11:00:00");
    with_journal([&](QDialog& dialog) {
        auto* table = find<QTableView>(&dialog, "entryTable");
        type_search(find<QLineEdit>(&dialog, "searchBox"), "1 750");
        ASSERT_EQ(journal().shown_count(), 1);
        EXPECT_EQ(cell_text(table, 0, "Сумма"), "1750,00");
    });
}

TEST_F(JournalWindowTest, ChangedRequisitesAreShownAndLeftAsTheyAre) {
    type(edit("vb_summ_1"), "100");
    record(AccountKind::Budget, "2026-12-18 10:00:00");
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "5");
    record(AccountKind::OffBudget, "2026-12-18 11:00:00");
    std::string settings = test::file_bytes(dir.path() / "settings.ini");
    // The line was missing when the slips were recorded, so a requisite that goes from unset to
    // set counts as changed.
    settings += "bd_inn=7707083893\r\n";  // a budget requisite set since
    test::put_file(dir.path() / "settings.ini", settings);

    with_journal([&](QDialog& dialog) {
        QLabel* note = find<QLabel>(&dialog, "settingsNote");
        // Recorded at 11:00, an hour after the budget slip, the off-budget slip is in row 0 and
        // the budget one in row 1.
        journal().select_row(0);  // the off-budget slip: its requisites are as they were
        EXPECT_EQ(note->text(), QString());
        journal().select_row(1);
        EXPECT_EQ(note->text().toStdString(), "Реквизиты с тех пор изменены");
        find<QPushButton>(&dialog, "openButton")->click();
    });
    // Compared byte for byte with the edited file: opening an old slip brings back the tab's
    // fields but does not write its old requisites over the present ones.
    EXPECT_EQ(test::file_bytes(dir.path() / "settings.ini"), settings);
    EXPECT_EQ(find<QTabWidget>(window(), "PageControl1")->currentWidget()->objectName(), QString("TabSheet1"));
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("100,00"));
}

TEST_F(JournalWindowTest, NoJournalIsAnEmptyOneAndCreatesNoFile) {
    with_journal([&](QDialog& dialog) {
        EXPECT_EQ(journal().shown_count(), 0);
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Журнал пуст");
        EXPECT_FALSE(find<QPushButton>(&dialog, "openButton")->isEnabled());
    });
    EXPECT_FALSE(std::filesystem::exists(JournalStore::file_path(dir.path())));
    EXPECT_TRUE(messages.empty());
}

// "Печать…" shows the chosen slip's preview at once, filled as it was printed
// (its requisites then, not now), and each print is a new entry marked as
// printing the first one again; the window stays open and lists it.
TEST_F(JournalWindowTest, PrintAgainShowsTheSlipAsRecordedAndRecordsAReprintOfTheFirst) {
    preview_prints();
    type(edit("vb_summ_1"), "1234,56");
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(previews, 1);
    ASSERT_EQ(entries().size(), 1u);
    const std::int64_t first = entries()[0].id;
    EXPECT_EQ(entries()[0].output, SentAs::Printed);
    EXPECT_EQ(entries()[0].copies, 1);
    // The requisites and the tab change since.
    test::put_file(dir.path() / "settings.ini",
                   "bd_rs=40501810400000000999\r\n" + test::file_bytes(dir.path() / "settings.ini"));
    edit("vb_summ_1")->selectAll();
    type(edit("vb_summ_1"), "5");

    copies = 2;
    with_journal([&](QDialog& dialog) {
        auto* table = find<QTableView>(&dialog, "entryTable");
        QPushButton* print = find<QPushButton>(&dialog, "printButton");
        ASSERT_TRUE(print->isEnabled());
        print->click();
        EXPECT_EQ(previews, 2);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(journal().shown_count(), 2);
        EXPECT_EQ(cell_text(table, 0, "Вывод"), "повтор, печать, 2 экз.");
        EXPECT_EQ(cell_text(table, 1, "Вывод"), "печать, 1 экз.");
        const QModelIndex mark = table->model()->index(0, column_of(table, "Вывод"));
        EXPECT_EQ(mark.data(Qt::ToolTipRole).toString().toStdString(),
                  "Повторная печать объявления, записанного " + made_at_display(entries()[1].made_at));
        // Printing the reprint again still names the first.
        journal().select_row(0);
        copies = 1;
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(table, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(previews, 3);
        EXPECT_EQ(journal().shown_count(), 3);
    });
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[1], titles[0]);
    EXPECT_EQ(titles[0], "Предварительный просмотр — Объявление № 1 от 19.12.2026");
    EXPECT_TRUE(pages[1] == pages[0]) << differing(pages[1], pages[0]) << " drawing commands differ";
    EXPECT_TRUE(pages[2] == pages[0]) << differing(pages[2], pages[0]) << " drawing commands differ";
    const std::vector<JournalEntry> all = entries();
    ASSERT_EQ(all.size(), 3u);
    const JournalStore store(dir.path());
    for (const std::size_t i : {0u, 1u}) {
        EXPECT_EQ(all[i].reprint_of, first) << i;
        EXPECT_EQ(all[i].document.number, "1") << i;
        EXPECT_EQ(all[i].document.total_text, "1234,56") << i;
        EXPECT_EQ(store.settings_of(all[i].id), store.settings_of(first)) << i;
    }
    EXPECT_EQ(all[1].copies, 2);
    EXPECT_EQ(all[0].copies, 1);
    EXPECT_EQ(all[2].reprint_of, 0);
    EXPECT_EQ(u(program->document_template().item(form::kAccounts[0]).caption()), "40501810400000000207");
    EXPECT_EQ(edit("vb_summ_1")->text(), QString("5"));  // the tab stays as the user left it
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
}

// A slip saved as PDF says so; so does a reprint saved as PDF.
TEST_F(JournalWindowTest, TheOutputColumnSaysPdf) {
    ui::PreviewHooks hooks;
    // Does not raise the preview counter, so page_of() would fail its check under these hooks.
    hooks.exec = [](QDialog& window) { window.findChild<QAction*>("savePdfAction")->trigger(); };
    hooks.choose_pdf_path = [this](QWidget*, const QString&) {
        return QString::fromStdString((dir.path() / "slip.pdf").string());
    };
    ui::set_preview_hooks(hooks);
    type(edit("vb_summ_1"), "10");
    QTest::keyClick(window(), Qt::Key_F8);
    with_journal([&](QDialog& dialog) {
        auto* table = find<QTableView>(&dialog, "entryTable");
        ASSERT_EQ(journal().shown_count(), 1);
        EXPECT_EQ(cell_text(table, 0, "Вывод"), "PDF");
        find<QPushButton>(&dialog, "printButton")->click();
        ASSERT_EQ(journal().shown_count(), 2);
        // A PDF has no number of copies in its text, unlike печать, 2 экз. for a printed slip.
        EXPECT_EQ(cell_text(table, 0, "Вывод"), "повтор, PDF");
    });
}

// Adds two organisations to the one that exists from the start and records four slips: one for the
// first, two for the school and one for the lyceum. Newest first, that reads school, lyceum,
// school, first.
class JournalOrganisationsTest : public JournalWindowTest {
protected:
    void SetUp() override {
        JournalWindowTest::SetUp();
        OrganisationStore orgs(dir.path());
        school = orgs.add(w("Школа № 7"));
        lyceum = orgs.add(w("Лицей"));
        // The first organisation is in the list without being added; it is taken from there so
        // that its slip carries its name.
        first = orgs.list().front();
        type(edit("vb_summ_1"), "100");
        record(AccountKind::Budget, "2026-12-01 09:00:00", first);
        record(AccountKind::Budget, "2026-12-02 09:00:00", school);
        record(AccountKind::Budget, "2026-12-03 09:00:00", lyceum);
        record(AccountKind::Budget, "2026-12-04 09:00:00", school);
    }
    std::vector<std::string> shown_organisations(QTableView* table) {
        std::vector<std::string> out;
        for (int row = 0; row < journal().shown_count(); ++row) {
            out.push_back(cell_text(table, row, "Организация"));
        }
        return out;
    }
    // Copies from the time of SetUp: renaming or removing an organisation in the store does not
    // change them, so school.name stays the old name.
    Organisation first, school, lyceum;
};

TEST_F(JournalOrganisationsTest, TheColumnNamesEachSlipsOrganisationAndTheFilterKeepsOne) {
    OrganisationStore(dir.path()).rename(school.id, w("Школа № 7 им. Пушкина"));
    OrganisationStore(dir.path()).remove(lyceum.id);
    with_journal([&](QDialog& dialog) {
        auto* table = find<QTableView>(&dialog, "entryTable");
        auto* filter = find<QComboBox>(&dialog, "orgFilter");
        EXPECT_FALSE(table->isColumnHidden(column_of(table, "Организация")));
        EXPECT_TRUE(filter->isVisible());
        std::vector<std::string> items;
        for (int i = 0; i < filter->count(); ++i) {
            items.push_back(filter->itemText(i).toStdString());
        }
        EXPECT_EQ(items, (std::vector<std::string>{"Все организации", "Основная организация", "Школа № 7 им. Пушкина",
                                                   "Лицей (удалена)"}));
        EXPECT_EQ(filter->currentIndex(), 0);
        EXPECT_EQ(shown_organisations(table),
                  (std::vector<std::string>{"Школа № 7 им. Пушкина", "Лицей", "Школа № 7 им. Пушкина",
                                            "Основная организация"}));
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Down);  // Основная организация
        EXPECT_EQ(shown_organisations(table), (std::vector<std::string>{"Основная организация"}));
        QTest::keyClick(filter, Qt::Key_Down);
        EXPECT_EQ(shown_organisations(table),
                  (std::vector<std::string>{"Школа № 7 им. Пушкина", "Школа № 7 им. Пушкина"}));
        // The search works within the organisation chosen.
        type_search(find<QLineEdit>(&dialog, "searchBox"), "02.12");
        EXPECT_EQ(journal().shown_count(), 1);
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Найдено: 1 из 4");
        QTest::keyClick(filter, Qt::Key_Down);
        EXPECT_EQ(journal().shown_count(), 0);
    });
    // The next showing shows every organisation again.
    with_journal([&](QDialog& dialog) {
        EXPECT_EQ(find<QComboBox>(&dialog, "orgFilter")->currentIndex(), 0);
        EXPECT_EQ(journal().shown_count(), 4);
    });
}

// The note compares each slip with its own organisation's requisites, which
// for a further organisation live in its own file, not in settings.ini.
TEST_F(JournalOrganisationsTest, TheNoteComparesEachSlipWithItsOwnOrganisationsRequisites) {
    test::put_file(school.file, w("org_name=Школа № 7\r\nbd_inn=7707083893\r\nbd_bank=Банк школы\r\n"));
    // Slips as the program records them: the settings read for the organisation.
    const auto recorded = [&](const Organisation& org, const std::string& made_at) {
        JournalEntry entry;
        entry.org_id = org.id;
        entry.org_name = org.name;
        entry.made_at = made_at;
        entry.document = window()->entry(AccountKind::Budget);
        entry.document.number.clear();  // the fixture's slips have used the number proposed
        SettingsStore options(dir.path());
        SettingsStore own = OrganisationStore(dir.path()).requisites(org);
        entry.settings =
            read_document_settings(options, AccountKind::Budget, SettingsReach::Whole, org.is_first() ? nullptr : &own)
                .texts;
        return JournalStore(dir.path()).add(entry);
    };
    recorded(first, "2026-12-10 09:00:00");
    recorded(school, "2026-12-11 09:00:00");
    const auto notes = [&] {
        std::vector<std::string> out;  // the organisation, the note
        with_journal([&](QDialog& dialog) {
            for (int row = 0; row < 2; ++row) {
                journal().select_row(row);
                out.push_back(u(journal().current_entry()->org_name) + ": " +
                              find<QLabel>(&dialog, "settingsNote")->text().toStdString());
            }
        });
        return out;
    };
    EXPECT_EQ(notes(), (std::vector<std::string>{"Школа № 7: ", "Основная организация: "}));

    test::put_file(school.file, w("org_name=Школа № 7\r\nbd_inn=7707083893\r\nbd_bank=Другой банк\r\n"));
    EXPECT_EQ(notes(), (std::vector<std::string>{"Школа № 7: Реквизиты с тех пор изменены", "Основная организация: "}));

    // An option is shared: it changes the note of every organisation's slip.
    std::string settings = test::file_bytes(dir.path() / "settings.ini");
    ASSERT_NE(settings.find("cb_summ_type=1\r\n"), std::string::npos);
    settings.replace(settings.find("cb_summ_type=1\r\n"), 16, "cb_summ_type=0\r\n");
    test::put_file(dir.path() / "settings.ini", settings);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Школа № 7: Реквизиты с тех пор изменены",
                                                 "Основная организация: Реквизиты с тех пор изменены"}));
}

// A day's register: the days the period keeps, the slips shown, each day's
// totals per kind; the export writes the same slips, with their day as a date.
class JournalDaysTest : public JournalWindowTest {
protected:
    // A slip recorded `days_ago` days before today, of the kind and total.
    void slip_of(int days_ago, AccountKind kind, const char* amount, const char* time = "10:00:00") {
        const char* box = kind == AccountKind::Budget ? "vb_summ_1" : "vn_summ_1";
        find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(kind == AccountKind::Budget ? 0 : 1);
        edit(box)->selectAll();
        type(edit(box), amount);
        const QDate day = QDate::currentDate().addDays(-days_ago);
        record(kind, day.toString(Qt::ISODate).toStdString() + " " + time);
    }
    static QString day(int days_ago) {
        return QDate::currentDate().addDays(-days_ago).toString(QStringLiteral("dd.MM.yyyy"));
    }
};

TEST_F(JournalDaysTest, ThePeriodKeepsTheDaysAndTheRegisterSumsEachDayPerKind) {
    const QDate today = QDate::currentDate();
    slip_of(0, AccountKind::Budget, "15300");
    slip_of(0, AccountKind::Budget, "100,50", "11:00:00");
    slip_of(0, AccountKind::OffBudget, "250", "12:00:00");
    slip_of(1, AccountKind::Budget, "7");
    slip_of(40, AccountKind::Budget, "1000");
    with_journal([&](QDialog& dialog) {
        auto* period = find<QComboBox>(&dialog, "periodBox");
        EXPECT_EQ(period->currentIndex(), 0);
        EXPECT_FALSE(find<QWidget>(&dialog, "fromDate")->isVisible());
        EXPECT_EQ(journal().shown_count(), 5);
        journal().set_period(1);  // за сегодня
        EXPECT_EQ(journal().shown_count(), 3);
        journal().set_period(2);  // за месяц: from its first day
        EXPECT_EQ(journal().shown_count(), today.day() >= 2 ? 4 : 3);
        journal().set_days(today.addDays(-1), today.addDays(-1));
        EXPECT_TRUE(find<QWidget>(&dialog, "fromDate")->isVisible());
        EXPECT_EQ(journal().shown_count(), 1);
        journal().set_days(today.addDays(-40), today);
        EXPECT_EQ(journal().shown_count(), 5);

        journal().set_period(1);
        QString printed;
        journal().set_print_register([&](QTextDocument& document, QWidget&) { printed = document.toPlainText(); });
        find<QPushButton>(&dialog, "registerButton")->click();
        const QString text = printed.simplified();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("Реестр объявлений на взнос наличными за ") + day(0)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("Итого за %1 Бюджет: 15400,50 Внебюджет: 250,00").arg(day(0))))
            << text.toStdString();
        EXPECT_FALSE(text.contains(day(1))) << "only the slips shown";
        EXPECT_EQ(text.count(QString::fromUtf8("Основная организация")), 3) << "each slip's organisation";

        journal().set_days(today.addDays(-1), today);
        find<QPushButton>(&dialog, "registerButton")->click();
        const QString two = printed.simplified();
        EXPECT_TRUE(two.contains(QString::fromUtf8("Итого за %1 Бюджет: 7,00 Внебюджет: 0,00").arg(day(1))));
        EXPECT_TRUE(two.contains(QString::fromUtf8("Всего Бюджет: 15407,50 Внебюджет: 250,00"))) << two.toStdString();
        EXPECT_LT(two.indexOf(day(1)), two.indexOf(QString::fromUtf8("Итого за ") + day(0))) << "oldest first";
    });
}

TEST_F(JournalDaysTest, TheExportTakesWhatIsShownWithTheSlipsDayAsADate) {
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "18 декабря 2026г.");
    slip_of(0, AccountKind::Budget, "15300");
    slip_of(0, AccountKind::Budget, "99");
    slip_of(3, AccountKind::Budget, "15300");
    const auto csv = dir.path() / "shown.csv";
    journal().set_choose_file([&](QWidget*, const QString&) { return QString::fromStdString(csv.string()); });
    with_journal([&](QDialog& dialog) {
        journal().set_period(1);
        type_search(find<QLineEdit>(&dialog, "searchBox"), "15 300,00");
        ASSERT_EQ(journal().shown_count(), 1);
        find<QPushButton>(&dialog, "exportButton")->click();
    });
    const std::string bytes = test::file_bytes(csv);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << "the header and the one slip shown";
    EXPECT_TRUE(bytes.ends_with(";18.12.2026\r\n")) << bytes;
}

// "Новое по образцу": the slip's sources and amounts as a new slip of today,
// with the next number, nothing recorded; an unprinted tab is asked about first.
TEST_F(JournalWindowTest, NewFromASlipTakesItsRowsWithTodaysDateAndTheNextNumber) {
    type(edit("vb_summ_1"), "1234,56");
    type(find<QComboBox>(window(), "vb_vzn_2")->lineEdit(), "Аренда");
    type(edit("vb_summ_2"), "10");
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "1 декабря 2026г.");
    edit("vb_number")->setText("5");
    const DepositEntry recorded = window()->entry(AccountKind::Budget);
    record(AccountKind::Budget, "2026-12-01 10:00:00");
    edit("vb_summ_1")->selectAll();
    type(edit("vb_summ_1"), "1");
    answer = false;  // the unprinted "1" kept
    with_journal([&](QDialog& dialog) { find<QPushButton>(&dialog, "newButton")->click(); });
    EXPECT_EQ(questions.size(), 1U);
    EXPECT_EQ(edit("vb_summ_1")->text(), QString("1"));

    answer = true;
    with_journal([&](QDialog& dialog) {
        find<QPushButton>(&dialog, "newButton")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    const DepositEntry made = window()->entry(AccountKind::Budget);
    EXPECT_EQ(u(made.date_text), "19 декабря 2026г.");  // the program's today
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(made.sources[r].source_name, recorded.sources[r].source_name) << "row " << r + 1;
        EXPECT_EQ(made.sources[r].source_code, recorded.sources[r].source_code) << "row " << r + 1;
        EXPECT_EQ(made.sources[r].amount_text, recorded.sources[r].amount_text) << "row " << r + 1;
    }
    EXPECT_EQ(made.total_text, recorded.total_text);
    EXPECT_EQ(made.number, "6") << "the next number of the organisation's year";
    EXPECT_EQ(JournalStore(dir.path()).list().size(), 1U) << "nothing printed";
    EXPECT_TRUE(window()->holds_unprinted(AccountKind::Budget));
}

// "Экспорт…" writes the file tarilon-cli journal export writes: of the
// organisation chosen (--org), or of all of them (--all-orgs).
TEST_F(JournalOrganisationsTest, ExportWritesWhatTarilonCliExportsOfTheOrganisationsShown) {
    QStringList proposed;
    QString chosen;
    // Takes the place of the file dialog: it notes the name proposed and answers with `chosen`,
    // where an empty string means the user cancelled.
    journal().set_choose_file([&](QWidget*, const QString& file) {
        proposed << file;
        return chosen;
    });
    // Runs the real program on the same directory and returns the bytes it wrote, so the expected
    // file is not spelled out here; `which` picks the organisations.
    const auto cli_csv = [&](const QStringList& which) {
        const auto out = dir.path() / "cli.csv";
        QStringList args{"journal", "export",
                         "--csv",   QString::fromStdString(out.string()),
                         "--dir",   QString::fromStdString(dir.path().string())};
        const test::CliResult result = test::run_tarilon_cli(args + which);
        EXPECT_EQ(result.status, 0) << result.err;
        return test::file_bytes(out);
    };
    const auto window_csv = dir.path() / "window.csv";
    with_journal([&](QDialog& dialog) {
        QPushButton* export_button = find<QPushButton>(&dialog, "exportButton");
        export_button->click();  // cancelled: nothing written
        EXPECT_FALSE(std::filesystem::exists(window_csv));
        ASSERT_EQ(proposed.size(), 1);
        EXPECT_TRUE(proposed[0].endsWith(QString::fromUtf8("Журнал объявлений %1.csv")
                                             .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))))
            << proposed[0].toStdString();

        chosen = QString::fromStdString(window_csv.string());
        export_button->click();
        EXPECT_EQ(test::file_bytes(window_csv), cli_csv({"--all-orgs"}));
        journal().set_organisation_filter(school.id);
        export_button->click();
        const std::string school_csv = test::file_bytes(window_csv);
        EXPECT_EQ(school_csv, cli_csv({"--org", QString::fromStdString(cp1251_to_utf8(school.name))}));
        EXPECT_EQ(std::count(school_csv.begin(), school_csv.end(), '\n'), 3);  // the header and two slips
        // An empty id means the first organisation, which is different from having no filter: the
        // export before the school's was unfiltered and matched --all-orgs.
        journal().set_organisation_filter(std::string());
        export_button->click();
        EXPECT_EQ(test::file_bytes(window_csv), cli_csv({}));  // the first, tarilon-cli's default
        // The next export starts where this one went.
        EXPECT_EQ(QFileInfo(proposed.back()).absolutePath(), QFileInfo(chosen).absolutePath());

        // Never over one of the program's own files.
        const std::string settings = test::file_bytes(dir.path() / "settings.ini");
        chosen = QString::fromStdString((dir.path() / "settings.ini").string());
        export_button->click();
        // Exactly one message also proves that the cancelled export and the three successful ones
        // reported nothing.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text.toStdString(),
                  test::box(message(Msg::ExportOverProgramFile, {(dir.path() / "settings.ini").string()})));
        EXPECT_EQ(test::file_bytes(dir.path() / "settings.ini"), settings);
        EXPECT_TRUE(dialog.isVisible());
    });
}

// ---- a journal of many slips

class JournalPagingTest : public test::WindowTest {
protected:
    void SetUp() override {
        test::WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        std::vector<JournalEntry> entries;
        for (int i = 0; i < kSlips; ++i) {
            JournalEntry e;
            char made_at[32];
            std::snprintf(made_at, sizeof made_at, "2026-%02d-%02d 10:%02d:00", 1 + i / 100, 1 + i % 100 / 4,
                          i % 4 * 10);
            e.made_at = made_at;
            e.document.date_text = w("1 марта 2026г.");
            // Every seventh slip is of the rent; the rest of the meals.
            e.document.sources[0] = {w(i % 7 == 0 ? "Аренда" : "Питание"), "130", std::to_string(i + 1)};
            e.document.total_text = std::to_string(i + 1) + ",00";
            entries.push_back(e);
        }
        JournalStore(path()).add_all(entries);
    }
    std::filesystem::path path() const { return std::filesystem::path(dir.path().toStdString()); }

    static constexpr int kSlips = 1000;
    QTemporaryDir dir;
};

// The window reads a page of the newest slips, and more as the list is
// scrolled to its end; the count names them all.
TEST_F(JournalPagingTest, TheListReadsItsRowsAsItIsScrolled) {
    ui::JournalWindow window(path(), {});
    window.resize(800, 400);
    window.load();
    window.show();
    auto* table = find<QTableView>(&window, "entryTable");
    EXPECT_LT(window.shown_count(), kSlips);
    EXPECT_GT(window.shown_count(), 0);
    EXPECT_EQ(find<QLabel>(&window, "countLabel")->text().toStdString(), "Записей: 1000");
    std::vector<std::int64_t> ids;
    for (int guard = 0; window.shown_count() < kSlips && guard < 100; ++guard) {
        table->scrollToBottom();
        QApplication::processEvents();
    }
    ASSERT_EQ(window.shown_count(), kSlips);
    for (int row = 0; row < kSlips; ++row) {
        ids.push_back(window.shown_entry(row)->id);
    }
    // Newest first, each slip once: the ids fall, as they were written in time order.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.front(), kSlips);
}

// The register is of every slip shown, those the list has not read yet too.
TEST_F(JournalPagingTest, TheRegisterHoldsTheSlipsNotReadYet) {
    ui::JournalWindow window(path(), {});
    window.load();
    ASSERT_LT(window.shown_count(), kSlips);
    const QString html = window.register_html();
    EXPECT_EQ(html.count(QStringLiteral("<td>Бюджет</td>")), kSlips);
}

// A keystroke returns before the search is done; the rows of the last text
// typed replace the list, not those of a text typed before it.
TEST_F(JournalPagingTest, TheSearchRunsBesideTheTypingAndItsLastTextWins) {
    ui::JournalWindow window(path(), {});
    window.load();
    window.show();
    auto* search = find<QLineEdit>(&window, "searchBox");
    type(search, "Аре");
    EXPECT_TRUE(window.search_pending());
    type(search, "нда");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.search_pending(); }, 10000));
    EXPECT_EQ(window.shown_count(), (kSlips + 6) / 7);
    for (int row = 0; row < window.shown_count(); ++row) {
        EXPECT_EQ(window.shown_entry(row)->document.sources[0].source_name, w("Аренда")) << row;
    }
    EXPECT_EQ(find<QLabel>(&window, "countLabel")->text().toStdString(), "Найдено: 143 из 1000");
    // Erased: the listing again, at once.
    search->clear();
    EXPECT_FALSE(window.search_pending());
    EXPECT_EQ(find<QLabel>(&window, "countLabel")->text().toStdString(), "Записей: 1000");
    // Typed again: the entries read by the first search are filtered anew.
    type(search, "Пит");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.search_pending(); }, 10000));
    EXPECT_EQ(window.shown_count(), kSlips - (kSlips + 6) / 7);
}

}  // namespace
}  // namespace tarilon
