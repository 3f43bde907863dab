// The journal window: slips listed newest first, searched as the user types, and put back into their tab.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "document/page_layout.h"
#include "journal/journal_store.h"
#include "journal/settings_snapshot.h"
#include "render/qt_font_metrics.h"
#include "ui/print_preview.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::w;

std::size_t differing(const std::vector<DisplayCommand>& a, const std::vector<DisplayCommand>& b) {
    std::size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        n += a[i] == b[i] ? 0 : 1;
    }
    return n;
}

class JournalWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"Родительская плата", "Аренда", "Питание"});
        put_list("codes_b.txt", {"130", "120", "131"});
        put_list("istvzn_vb.txt", {"Платные услуги", "Пожертвования"});
        put_list("codes_vb.txt", {"131", "180"});
        std::string settings;
        for (const char* line : {"bd_rs=40501810400000000207", "bd_ist=Бюджет:", "bd_from=ООО «Ромашка»",
                                 "vb_rs=40703810000000000001", "ist_separator=, ", "cb_summ_type=1"}) {
            settings += w(line) + "\r\n";
        }
        test::put_file(dir.path() / "settings.ini", settings);
        ui::PreviewHooks hooks;
        hooks.exec = [this](QDialog&) { ++previews; };
        hooks.has_printer = [] { return false; };
        ui::set_preview_hooks(hooks);
        program = start_program(CalendarDate{2026, 12, 19});
    }
    void TearDown() override {
        ui::set_preview_hooks({});
        WindowTest::TearDown();
    }

    ui::MainWindow* window() { return &program->main_window(); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }
    ui::JournalWindow& journal() { return program->journal_window(); }

    // The page the document command of the kind makes now.
    std::vector<DisplayCommand> page_of(AccountKind kind) {
        const int before = previews;
        find<QPushButton>(window(), kind == AccountKind::Budget ? "Button1" : "Button2")->click();
        EXPECT_EQ(previews, before + 1);
        return layout_page(program->document_template(), metrics).commands;
    }

    // What the document command of the kind makes now, as the journal records it.
    std::int64_t record(AccountKind kind, const std::string& made_at) {
        JournalEntry entry;
        entry.made_at = made_at;
        entry.document = window()->entry(kind);
        entry.decimal_separator = ',';
        entry.settings = stored_document_settings(dir.path() / "settings.ini", kind);
        return JournalStore(dir.path()).add(entry);
    }

    // Opens the journal from the menu (Ctrl+J) and runs `inside` while it is shown modally.
    void with_journal(const std::function<void(QDialog&)>& inside) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal, &journal());
            shown = true;
            inside(*modal);
            if (modal->isVisible()) {
                modal->reject();
            }
        });
        QTest::keyClick(window(), Qt::Key_J, Qt::ControlModifier);
        EXPECT_TRUE(shown);
    }

    QtFontMetrics metrics;
    std::unique_ptr<ui::Program> program;
    int previews = 0;
};

TEST_F(JournalWindowTest, OpenRefillsTheTabSoThatTheDocumentIsTheRecordedOne) {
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
        const auto cell = [&](int row, int column) {
            return table->model()->index(row, column).data().toString().toStdString();
        };
        EXPECT_EQ(cell(0, 0), "01.12.2026 12:30");
        EXPECT_EQ(cell(0, 1), "Внебюджет");
        EXPECT_EQ(cell(0, 2), "19 декабря 2026г.");
        EXPECT_EQ(cell(0, 3), "250,00");
        EXPECT_EQ(cell(0, 4), "Платные услуги");
        EXPECT_EQ(cell(1, 0), "15.11.2026 16:45");
        EXPECT_EQ(cell(1, 4), "Аренда");
        EXPECT_EQ(cell(2, 4), "Родительская плата");
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Записей: 3");

        QLineEdit* search = find<QLineEdit>(&dialog, "searchBox");
        type(search, "ар");
        EXPECT_EQ(journal().shown_count(), 1);
        EXPECT_EQ(cell(0, 4), "Аренда");
        EXPECT_EQ(find<QLabel>(&dialog, "countLabel")->text().toStdString(), "Найдено: 1 из 3");
        search->clear();
        type(search, "11.2026");
        EXPECT_EQ(journal().shown_count(), 2);
        search->clear();
        type(search, "250");
        EXPECT_EQ(journal().shown_count(), 1);
        type(search, "x");
        EXPECT_EQ(journal().shown_count(), 0);
        EXPECT_FALSE(find<QPushButton>(&dialog, "openButton")->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(edit("vb_summ_1")->text(), QString("100"));  // closing opened nothing
}

TEST_F(JournalWindowTest, ChangedRequisitesAreShownAndLeftAsTheyAre) {
    type(edit("vb_summ_1"), "100");
    record(AccountKind::Budget, "2026-12-18 10:00:00");
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "5");
    record(AccountKind::OffBudget, "2026-12-18 11:00:00");
    std::string settings = test::file_bytes(dir.path() / "settings.ini");
    settings += "bd_inn=7707083893\r\n";  // a budget requisite set since
    test::put_file(dir.path() / "settings.ini", settings);

    with_journal([&](QDialog& dialog) {
        QLabel* note = find<QLabel>(&dialog, "settingsNote");
        journal().select_row(0);  // the off-budget slip: its requisites are as they were
        EXPECT_EQ(note->text(), QString());
        journal().select_row(1);
        EXPECT_EQ(note->text().toStdString(), "Реквизиты с тех пор изменены");
        find<QPushButton>(&dialog, "openButton")->click();
    });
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

}  // namespace
}  // namespace tarilon
