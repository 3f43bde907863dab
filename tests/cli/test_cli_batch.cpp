// tarilon-cli batch: the slips of a CSV file in one process, the same pages as
// render's, a bad row refused with its line and column and nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

class CliBatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Sound requisites of both kinds: no warning on standard error.
        std::string ini;
        for (const char* p : {"bd_", "vb_"}) {
            const std::string prefix = p;
            ini += prefix + "inn=7702235133/770201001\r\n" + prefix + "rs=40102810545370000003\r\n" + prefix +
                   "from=МБОУ СОШ № 7\r\n" + prefix + "bank=ГУ Банка России по ЦФО\r\n" + prefix +
                   "to=УФК по г. Москве\r\n" + prefix + "deb=\r\n" + prefix + "ist=Источник взноса -\r\n" + prefix +
                   "bic=004525988\r\n";
        }
        put("settings.ini", test::w(ini));
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void put(const char* name, const std::string& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    test::CliResult batch(const QStringList& extra) const {
        return run_tarilon_cli(QStringList{"batch", path("slips.csv"), "--dir", dir.path()} + extra);
    }

    static std::string page_text(const QString& pdf, int page) {
        QProcess p;
        p.start("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        p.waitForFinished(60000);
        return p.readAllStandardOutput().toStdString();
    }

    static QByteArray bytes_of(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Row i of the thousand: both kinds, one or two sources, a number each.
struct Slip {
    QString kind, date, number, name1, code1, amount1, name2, amount2;
};

Slip slip_number(int i) {
    return {i % 3 == 0 ? "offbudget" : "budget",
            QString("%1 марта 2026г.").arg(1 + i % 28),
            QString::number(i + 1),
            "Аренда помещений",
            "120",
            QString("%1,%2").arg(100 + i).arg(i % 100, 2, 10, QChar('0')),
            i % 2 == 0 ? "Питание" : "",
            i % 2 == 0 ? QString::number(i * 7 + 1) : ""};
}

QStringList render_args(const Slip& s) {
    QStringList args{"--kind",  s.kind,  "--date",  s.date,  "--number",  s.number,
                     "--name1", s.name1, "--code1", s.code1, "--amount1", s.amount1};
    if (!s.name2.isEmpty()) {
        args << "--name2" << s.name2 << "--amount2" << s.amount2;
    }
    return args;
}

std::string csv_of(int count) {
    std::string csv =
        "\xEF\xBB\xBF"
        "amount2;kind;date;number;name1;code1;amount1;name2\r\n";  // any order
    for (int i = 0; i < count; ++i) {
        const Slip s = slip_number(i);
        csv += (s.amount2 + ";" + s.kind + ";" + s.date + ";" + s.number + ";" + s.name1 + ";" + s.code1 + ";" +
                s.amount1 + ";" + s.name2 + "\r\n")
                   .toStdString();
    }
    return csv;
}

// A thousand slips make one PDF of a thousand pages, and its first and last
// pages say what render's page of the same row says.
TEST_F(CliBatch, AThousandRowsMakeOnePdfWhosePagesAreRendersPages) {
    put("slips.csv", csv_of(1000));
    const auto result = batch({"--out", path("all.pdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const QByteArray pdf = bytes_of(path("all.pdf"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1000);
    for (const int page : {1, 1000}) {
        const QString single = path("single.pdf");
        const auto one = run_tarilon_cli(QStringList{"render", "--dir", dir.path(), "--out", single} +
                                         render_args(slip_number(page - 1)));
        ASSERT_EQ(one.status, 0) << one.err;
        // The fonts embedded once for the file, not once a page.
        EXPECT_EQ(pdf.count("/FontFile2"), bytes_of(single).count("/FontFile2"));
        const std::string text = page_text(path("all.pdf"), page);
        EXPECT_NE(text.find("Аренда помещений"), std::string::npos) << page;
        EXPECT_EQ(text, page_text(single, 1)) << "page " << page;
    }
}

// --png writes one picture per slip, pixel for pixel render's.
TEST_F(CliBatch, PngWritesOnePicturePerSlipAsRenderDoes) {
    put("slips.csv", csv_of(3));
    const auto result = batch({"--png", "--out", path("pages"), "--dpi", "40"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(QDir(path("pages")).entryList(QDir::Files), (QStringList{"0001.png", "0002.png", "0003.png"}));
    for (const int i : {0, 2}) {
        const auto one =
            run_tarilon_cli(QStringList{"render", "--dir", dir.path(), "--dpi", "40", "--out", path("single.png")} +
                            render_args(slip_number(i)));
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_TRUE(bytes_of(path("single.png")) == bytes_of(path("pages") + QString("/000%1.png").arg(i + 1)))
            << "slip " << i + 1;
    }
}

TEST_F(CliBatch, RecordPutsEverySlipIntoTheJournal) {
    put("slips.csv", csv_of(3));
    ASSERT_EQ(batch({"--out", path("all.pdf"), "--record"}).status, 0);
    const auto list = run_tarilon_cli({"journal", "list", "--dir", dir.path()});
    ASSERT_EQ(list.status, 0) << list.err;
    int lines = 0;
    for (const char c : list.out) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 3);
    for (const char* number : {"\t1\tpdf", "\t2\tpdf", "\t3\tpdf"}) {
        EXPECT_NE(list.out.find(number), std::string::npos) << number << "\n" << list.out;
    }
}

// A number the journal holds, or one the file gives twice: exit status 1,
// neither the PDF nor a new journal entry.
TEST_F(CliBatch, ARecordThatCannotBeMadeLeavesNoPdf) {
    put("slips.csv", "kind;name1;amount1;number\r\nbudget;A;1;7\r\n");
    ASSERT_EQ(batch({"--out", path("first.pdf"), "--record"}).status, 0);
    for (const std::string& csv : {std::string("kind;name1;amount1;number\r\nbudget;A;1;7\r\n"),
                                   std::string("kind;name1;amount1;number\r\nbudget;A;1;8\r\nbudget;B;2;8\r\n")}) {
        put("slips.csv", csv);
        const auto result = batch({"--out", path("all.pdf"), "--record"});
        EXPECT_EQ(result.status, 1) << csv << result.err;
        EXPECT_FALSE(QFile::exists(path("all.pdf"))) << csv;
        const auto list = run_tarilon_cli({"journal", "list", "--dir", dir.path()});
        EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
    }
}

struct BadCase {
    const char* what;
    std::string csv;
    std::string said;  // the line on standard error holds it
};

// A bad file or row: exit status 1, where it is and what is wrong, and
// neither the PDF nor a journal entry, though the good rows came first.
TEST_F(CliBatch, ABadRowIsToldWithItsLineAndColumnAndNothingIsWritten) {
    const std::string good = "budget;A;1\r\n";
    const std::vector<BadCase> cases = {
        {"an unknown column", "kind;name1;amount1;total\r\n" + good,
         "строка 1, столбец 4: неизвестный столбец «total»"},
        {"a column twice", "kind;name1;kind\r\n" + good, "строка 1, столбец 3: столбец «kind» указан второй раз"},
        {"no kind", "kind;name1;amount1\r\n" + good + ";A;1\r\n", "строка 3, столбец 1 («kind»): «» — не вид счёта"},
        {"an amount that is none", "name1;kind;amount1\r\nA;budget;1\r\nA;budget;1x\r\n",
         "строка 3, столбец 3 («amount1»): Сумма источника 1: «1x» — не сумма"},
        {"an amount without a source", "kind;name1;amount1;amount2\r\nbudget;A;1;5\r\n",
         "строка 2, столбец 4 («amount2»): Сумма источника 2 указана без источника"},
        {"a number that is none", "kind;name1;amount1;number\r\nbudget;A;1;12a\r\n", "строка 2, столбец 4 («number»)"},
        {"an organisation there is none of", "kind;name1;amount1;org\r\nbudget;A;1;Нет такой\r\n",
         "строка 2, столбец 4 («org»)"},
        {"no total", "kind;name1\r\nbudget;A\r\n", "строка 2: "},
        {"more fields than columns", "kind;name1;amount1\r\nbudget;A;1;2\r\n",
         "строка 2: полей больше, чем столбцов в первой строке (3)"},
        {"a quote not closed", "kind;name1;amount1\r\n" + good + "budget;\"A;1\r\n",
         "строка 3: кавычка поля не закрыта"},
        {"a line after a quoted line break", "kind;name1;amount1\r\nbudget;\"A\r\nB\";1\r\nbugdet;A;1\r\n",
         "строка 4, столбец 1 («kind»)"},
        {"no rows", "kind;name1;amount1\r\n", "в файле нет ни одной строки объявления"},
    };
    for (const BadCase& c : cases) {
        put("slips.csv", c.csv);
        const auto result = batch({"--out", path("all.pdf"), "--record"});
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find("slips.csv"), std::string::npos) << c.what;
        EXPECT_FALSE(QFile::exists(path("all.pdf"))) << c.what;
        EXPECT_FALSE(QFile::exists(path("journal.db"))) << c.what;
    }
}

TEST_F(CliBatch, AQuotedFieldHoldsSeparatorsQuotesAndLineBreaks) {
    put("slips.csv", "kind;name1;amount1\nbudget;\"Аренда; \"\"зал\"\"\";5\n");
    ASSERT_EQ(batch({"--out", path("all.pdf"), "--record"}).status, 0);
    const auto list = run_tarilon_cli({"journal", "list", "--dir", dir.path()});
    EXPECT_NE(list.out.find("Аренда; \"зал\""), std::string::npos) << list.out;
}

TEST_F(CliBatch, MisusedOptionsAreUsageErrors) {
    put("slips.csv", csv_of(1));
    for (const QStringList& args : {QStringList{}, QStringList{"--out", path("all.png")},
                                    QStringList{"--out", path("all.pdf"), "--dpi", "100"}}) {
        EXPECT_EQ(batch(args).status, 2) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("all.pdf")));
}

}  // namespace
}  // namespace tarilon
