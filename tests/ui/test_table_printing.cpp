// "Файл → Напечатать из таблицы…": the slips of a CSV file printed or saved at once, each recorded.
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QProcess>
#include <string>

#include "journal/journal_store.h"
#include "text/messages.h"
#include "ui/print/table_printing.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

class TablePrintingTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"Аренда"});
        put_list("codes_b.txt", {"120"});
        put_list("istvzn_vb.txt", {"Платные услуги"});
        put_list("codes_vb.txt", {"131"});
        std::string settings;
        for (const char* p : {"bd_", "vb_"}) {
            const std::string prefix = p;
            for (const std::string& line :
                 {prefix + "inn=7702235133/770201001", prefix + "rs=40102810545370000003", prefix + "from=МБОУ СОШ № 7",
                  prefix + "bank=ГУ Банка России по ЦФО", prefix + "to=УФК по г. Москве",
                  prefix + "deb=", prefix + "ist=Источник взноса -", prefix + "bic=004525988"}) {
                settings += w(line) + "\r\n";
            }
        }
        test::put_file(dir.path() / "settings.ini", settings);
        program = start_program(CalendarDate{2026, 12, 19});
        ui::TablePrintingDialogs dialogs;
        dialogs.choose_table = [this](QWidget&) { return QString::fromStdString((dir.path() / "slips.csv").string()); };
        dialogs.choose_pdf = [this](QWidget&, const QString& proposed) {
            proposed_pdf = proposed.toStdString();
            return QString::fromStdString((dir.path() / "all.pdf").string());
        };
        dialogs.setup_printer = [this](QPrinter& printer, QWidget&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString((dir.path() / "printed.pdf").string()));
            return true;
        };
        program->set_table_dialogs(dialogs);
    }
    void TearDown() override {
        program.reset();
        WindowTest::TearDown();
    }

    void run() { program->main_window().findChild<QAction*>("tableAction")->trigger(); }
    std::vector<JournalEntry> journal() const {
        const auto store = JournalStore::open_for_reading(dir.path());
        return store ? store->list() : std::vector<JournalEntry>{};
    }
    static int pages_of(const std::filesystem::path& pdf) {
        QProcess p;
        p.start("pdfinfo", {QString::fromStdString(pdf.string())});
        p.waitForFinished(30000);
        const std::string out = p.readAllStandardOutput().toStdString();
        const auto at = out.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(out.substr(at + 6));
    }

    std::unique_ptr<ui::Program> program;
    std::string proposed_pdf;
};

const char* const kThreeSlips =
    "kind;name1;code1;amount1;number\r\n"
    "budget;Аренда;120;100;1\r\n"
    "offbudget;Платные услуги;131;250,50;2\r\n"
    "budget;Аренда;120;7;3\r\n";

TEST_F(TablePrintingTest, SavedAsOnePdfAndEverySlipRecorded) {
    test::put_file(dir.path() / "slips.csv", kThreeSlips);
    choice = "Сохранить PDF";
    run();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_NE(choices[0].text.find("объявлений — 3"), std::string::npos) << choices[0].text;
    EXPECT_EQ(proposed_pdf, (dir.path() / "slips.pdf").string());
    EXPECT_EQ(pages_of(dir.path() / "all.pdf"), 3);
    const std::vector<JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 3u);
    for (const JournalEntry& e : entries) {
        EXPECT_EQ(e.output, SentAs::Pdf);
    }
    EXPECT_TRUE(messages.empty()) << u(messages.empty() ? "" : messages[0].text.toStdString());
}

TEST_F(TablePrintingTest, PrintedOnOneJobAndEverySlipRecordedAsAPrint) {
    test::put_file(dir.path() / "slips.csv", kThreeSlips);
    choice = "Печать";
    run();
    EXPECT_EQ(pages_of(dir.path() / "printed.pdf"), 3);
    const std::vector<JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 3u);
    for (const JournalEntry& e : entries) {
        EXPECT_EQ(e.output, SentAs::Printed);
        EXPECT_EQ(e.copies, 1);
    }
}

// A bad row: its box with the line and column, and nothing printed, saved or recorded.
TEST_F(TablePrintingTest, ABadRowStopsEverything) {
    test::put_file(dir.path() / "slips.csv", "kind;name1;amount1\r\nbudget;Аренда;1\r\nbudget;Аренда;1x\r\n");
    choice = "Сохранить PDF";
    run();
    EXPECT_TRUE(choices.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.toStdString().find("строка 3, столбец 3 («amount1»)"), std::string::npos)
        << messages[0].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "all.pdf"));
    EXPECT_FALSE(std::filesystem::exists(JournalStore::file_path(dir.path())));
}

TEST_F(TablePrintingTest, CancelledWritesNothing) {
    test::put_file(dir.path() / "slips.csv", kThreeSlips);
    choice = "Отмена";
    run();
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "all.pdf"));
    EXPECT_FALSE(std::filesystem::exists(JournalStore::file_path(dir.path())));
}

}  // namespace
}  // namespace tarilon
