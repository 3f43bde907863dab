// A slip printed through the CUPS queue and one saved as PDF from the preview: two journal entries with their texts.
#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QThread>

#include "journal/journal_store.h"
#include "ui/print/preview_window.h"
#include "ui/print/print_settings.h"
#include "ui/window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

class CupsJournal : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        queue_ = qEnvironmentVariable("TARILON_PRINT_QUEUE");
        out_ = QDir(qEnvironmentVariable("TARILON_PRINT_OUT"));
        ASSERT_FALSE(queue_.isEmpty()) << "no print queue: run this through tests/print/cups_session.sh (ctest does)";
        for (const QString& name : out_.entryList(QDir::Files)) {
            out_.remove(name);
        }
        put_list("istvzn_b.txt", {"Родительская плата", "Аренда"});
        put_list("codes_b.txt", {"130", "120"});
        put_list("istvzn_vb.txt", {"Платные услуги"});
        put_list("codes_vb.txt", {"131"});
        test::put_file(dir.path() / "settings.ini",
                       w("bd_rs=40501810400000000207\r\nbd_inn=7707083893\r\nvb_from=ГБОУ «Школа № 1»\r\n"
                         "vb_rs=40703810000000000001\r\ncb_summ_type=1\r\n"));
        saved_settings_ = ui::run_print_settings();
        ui::run_print_settings().printer_name = queue_;
        program = start_program(CalendarDate{2026, 12, 19});
    }
    void TearDown() override {
        ui::set_preview_hooks({});
        ui::run_print_settings() = saved_settings_;
        WindowTest::TearDown();
    }

    void preview_does(const char* action) {
        ui::PreviewHooks hooks;
        hooks.exec = [action](QDialog& window) { window.findChild<QAction*>(QString::fromLatin1(action))->trigger(); };
        hooks.choose_pdf_path = [this](QWidget*, const QString&) {
            return QString::fromStdString((dir.path() / "slip.pdf").string());
        };
        ui::set_preview_hooks(hooks);
    }

    // The PDF files the queue's printer wrote, once no job is pending (30 s at most).
    QStringList arrived() const {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            QProcess lpstat;
            lpstat.start("lpstat", {"-W", "not-completed", "-o", queue_});
            lpstat.waitForFinished(10000);
            if (lpstat.exitCode() == 0 && lpstat.readAllStandardOutput().trimmed().isEmpty()) {
                break;
            }
            QThread::msleep(100);
        }
        return out_.entryList({"*.pdf"}, QDir::Files);
    }

    ui::MainWindow* window() { return &program->main_window(); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }

    QString queue_;
    QDir out_;
    ui::PrintSettings saved_settings_;
    std::unique_ptr<ui::Program> program;
};

void expect_recorded(const JournalStore& store, const JournalEntry& entry, const DepositEntry& doc,
                     const std::vector<SettingText>& requisites) {
    EXPECT_EQ(entry.document.account_kind, doc.account_kind);
    EXPECT_EQ(entry.document.date_text, doc.date_text);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(entry.document.sources[r].source_name, doc.sources[r].source_name) << "row " << r + 1;
        EXPECT_EQ(entry.document.sources[r].source_code, doc.sources[r].source_code) << "row " << r + 1;
        EXPECT_EQ(entry.document.sources[r].amount_text, doc.sources[r].amount_text) << "row " << r + 1;
    }
    EXPECT_EQ(entry.document.total_text, doc.total_text);
    EXPECT_EQ(entry.document.total_words, doc.total_words);
    const std::vector<SettingText> settings = store.settings_of(entry.id);
    for (const SettingText& requisite : requisites) {
        EXPECT_NE(std::find(settings.begin(), settings.end(), requisite), settings.end()) << requisite.first;
    }
}

TEST_F(CupsJournal, APrintedAndASavedSlipAreTwoEntriesAndAClosedPreviewNone) {
    type(edit("vb_summ_1"), "1234,56");
    preview_does("printAction");
    QTest::keyClick(window(), Qt::Key_F8);
    const DepositEntry printed = window()->entry(AccountKind::Budget);
    EXPECT_EQ(arrived().size(), 1) << "the slip reached the queue";

    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "99,5");
    preview_does("savePdfAction");
    QTest::keyClick(window(), Qt::Key_F8);
    const DepositEntry saved = window()->entry(AccountKind::OffBudget);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "slip.pdf"));

    preview_does("closeAction");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();

    const JournalStore store(dir.path());
    const std::vector<JournalEntry> entries = store.list();
    ASSERT_EQ(entries.size(), 2u);
    expect_recorded(store, entries[1], printed, {{"bd_rs", "40501810400000000207"}, {"bd_inn", "7707083893"}});
    expect_recorded(store, entries[0], saved,
                    {{"vb_rs", "40703810000000000001"}, {"vb_from", w("ГБОУ «Школа № 1»")}, {"cb_summ_type", "1"}});
    EXPECT_EQ(u(entries[1].document.total_words), "Одна тысяча двести тридцать четыре ");
    EXPECT_EQ(u(entries[0].document.total_text), "99,50");
}

// Two copies set for one slip: the queue gets them, the status bar says where
// and how many, and the next slip goes back to one copy.
TEST_F(CupsJournal, TheStatusBarTellsWhereThePrintWentAndTheCopiesGoBackToOne) {
    ui::run_print_settings().copies = 2;  // as printer setup leaves them, "Запомнить" unticked
    type(edit("vb_summ_1"), "1234,56");
    preview_does("printAction");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(window()->status_text().toStdString(),
              "№ 1, Основная организация: отправлено на " + queue_.toStdString() + ", 2 экз.");
    EXPECT_EQ(ui::run_print_settings().copies, 1);
    EXPECT_EQ(arrived().size(), 1) << "one job of two copies";

    // Ctrl+P of the main window prints the next slip once.
    edit("vb_summ_1")->selectAll();
    type(edit("vb_summ_1"), "99");
    QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(window()->status_text().toStdString(),
              "№ 2, Основная организация: отправлено на " + queue_.toStdString() + ", 1 экз.");
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const std::vector<JournalEntry> entries = JournalStore(dir.path()).list();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].copies, 2);
    EXPECT_EQ(entries[0].copies, 1);
    EXPECT_EQ(arrived().size(), 2);
}

}  // namespace
}  // namespace tarilon
