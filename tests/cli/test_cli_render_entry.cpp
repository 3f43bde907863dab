// tarilon-cli render --kind: the document of a tab, filled as the program fills it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "render/pdf_words.h"
#include "support.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

class CliRenderEntry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void write_settings(const std::string& utf8_lines) const {
        QFile file(path("settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = test::w(utf8_lines);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // The text of the PDF in reading order, UTF-8.
    static std::string pdf_text(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        p.waitForFinished(30000);
        return p.readAllStandardOutput().toStdString();
    }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
            ++n;
        }
        return n;
    }

    QTemporaryDir dir;
};

TEST_F(CliRenderEntry, TheBudgetDocumentCarriesTheTotalInFiguresAndWords) {
    write_settings("bd_rs=40501810400000000207\r\nbd_ist=Источник взноса -\r\n");
    const auto result = run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1",
                                         "Родительская плата", "--code1", "130", "--amount1", "1234,56", "--sep", ",",
                                         "--date", "19 декабря 2026г.", "--out", path("page.pdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = pdf_text(path("page.pdf"));
    // Announcement, receipt and order; the source line and the partial sum carry it too.
    EXPECT_GE(count(text, "1234-56"), 3) << text;
    EXPECT_EQ(count(text, "Одна тысяча двести тридцать четыре"), 2) << text;
    EXPECT_EQ(count(text, "руб.     56"), 2) << text;  // the kopecks between " руб." and " коп."
    EXPECT_EQ(count(text, "40501810400000000207"), 3);
    EXPECT_EQ(count(text, "Источник взноса - Родительская плата 1234-56"), 3);
    EXPECT_EQ(count(text, "19 декабря 2026г."), 3);
}

TEST_F(CliRenderEntry, TheOffBudgetDocumentUsesItsOwnRequisitesAndAGivenTotal) {
    write_settings("bd_rs=11111111111111111111\r\nvb_rs=22222222222222222222\r\ncb_summ_type=1\r\n");
    const auto result = run_tarilon_cli({"render", "--kind", "offbudget", "--dir", dir.path(), "--name1", "A",
                                         "--amount1", "5", "--total", "7", "--sep", ",", "--out", path("page.pdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = pdf_text(path("page.pdf"));
    EXPECT_EQ(count(text, "22222222222222222222"), 3);
    EXPECT_EQ(count(text, "11111111111111111111"), 0);
    EXPECT_EQ(count(text, "7="), 3) << text;  // the given total, whole, with "="
    EXPECT_EQ(count(text, "Семь"), 2);        // its words
}

// Long real requisites, four sources: every word of every field is printed in each of the three parts,
// in the small and in the large type of the options.
// The number stands in the box after each part's title; an unnumbered slip leaves the boxes empty.
TEST_F(CliRenderEntry, TheNumberIsPrintedInTheBoxOfAllThreeParts) {
    const auto render = [&](QStringList extra) {
        QStringList args{"render",    "--kind", "budget", "--dir", dir.path(), "--name1",       "A",
                         "--amount1", "5",      "--sep",  ",",     "--out",    path("page.pdf")};
        return run_tarilon_cli(args + extra);
    };
    const auto numbered = render({"--number", "17"});
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    std::string text = pdf_text(path("page.pdf"));
    EXPECT_EQ(count(text, "17"), 3) << text;
    // Each part's number right of its title, on the title's line or one of the two after it.
    const QStringList lines = QString::fromStdString(text).split('\n');
    for (const char* title : {"ОБЪЯВЛЕНИЕ №", "КВИТАНЦИЯ №", "ОРДЕР №"}) {
        const QString t = QString::fromUtf8(title);
        qsizetype at = -1;
        for (qsizetype i = 0; i < lines.size() && at < 0; ++i) {
            if (lines[i].contains(t)) {
                at = i;
            }
        }
        ASSERT_GE(at, 0) << title;
        const qsizetype column = lines[at].indexOf(t) + t.size();
        bool beside = false;
        for (qsizetype i = at; i < std::min(at + 3, lines.size()); ++i) {
            beside = beside || lines[i].indexOf("17", column) >= 0;
        }
        EXPECT_TRUE(beside) << title << "\n" << text;
    }
    ASSERT_EQ(render({}).status, 0);
    text = pdf_text(path("page.pdf"));
    EXPECT_EQ(count(text, "17"), 0) << text;
    for (const char* bad : {"0", "1234567", "12a", ""}) {
        const auto refused = render({"--number", bad});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
                  std::string("tarilon-cli render: --number «") + bad +
                      "»: укажите номер объявления — число от 1 до 999999.");
    }
    EXPECT_EQ(run_tarilon_cli({"render", "--number", "17", "--out", path("page.pdf")}).status, 2);  // needs --kind
}

// A further organisation's requisites fill its document; the first one's
// settings.ini is left byte for byte, and its options still apply.
TEST_F(CliRenderEntry, AnOrganisationsDocumentCarriesItsOwnRequisites) {
    write_settings("bd_inn=7707083893\r\ncb_summ_type=1\r\n");
    // A document of the first organisation first, so that settings.ini holds
    // every key a document reads and no later read adds one.
    ASSERT_EQ(run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A", "--amount1", "5",
                               "--sep", ",", "--out", path("page.pdf")})
                  .status,
              0);
    QFile settings(path("settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray before = settings.readAll();
    settings.close();
    ASSERT_EQ(run_tarilon_cli({"org", "add", "Школа № 7", "--dir", dir.path()}).status, 0);
    ASSERT_EQ(
        run_tarilon_cli({"settings", "set", "bd_inn", "5406099999", "--org", "Школа № 7", "--dir", dir.path()}).status,
        0);
    const auto result = run_tarilon_cli({"render", "--kind", "budget", "--org", "Школа № 7", "--dir", dir.path(),
                                         "--name1", "A", "--amount1", "5", "--sep", ",", "--out", path("page.pdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string text = pdf_text(path("page.pdf"));
    EXPECT_EQ(count(text, "5406099999"), 3) << text;
    EXPECT_EQ(count(text, "7707083893"), 0) << text;
    EXPECT_GE(count(text, "5="), 3) << text;  // the shared option: sums end in "="
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), before);
    settings.close();
    ASSERT_EQ(run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A", "--amount1", "5",
                               "--sep", ",", "--out", path("page.pdf")})
                  .status,
              0);
    text = pdf_text(path("page.pdf"));
    EXPECT_EQ(count(text, "7707083893"), 3) << text;
    const auto unknown = run_tarilon_cli({"render", "--kind", "budget", "--org", "Лицей", "--dir", dir.path(),
                                          "--name1", "A", "--amount1", "5", "--out", path("page.pdf")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "Организации «Лицей» нет.\n");
}

TEST_F(CliRenderEntry, LongRealRequisitesArePrintedWholeInEveryPart) {
    const std::string from =
        "Муниципальное бюджетное общеобразовательное учреждение Средняя общеобразовательная школа № 5";
    const std::string bank = "ОТДЕЛЕНИЕ НОВОСИБИРСК БАНКА РОССИИ//УФК по Новосибирской области г. Новосибирск";
    const std::string to = "УФК по Новосибирской области (МБОУ СОШ № 5 л/с 20516Х12345)";
    const std::vector<std::string> sources = {"Родительская плата за питание", "Плата за кружки",
                                              "Аренда помещений спортзала", "Добровольные пожертвования"};
    const auto words_of = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string word; in >> word;) {
            out.push_back(word);
        }
        return out;
    };
    for (const char* size : {"5", "9"}) {
        SCOPED_TRACE(std::string("font size ") + size);
        write_settings("bd_from=" + from + "\r\nbd_bank=" + bank + "\r\nbd_to=" + to +
                       "\r\nbd_ist=Источник взноса -\r\nist_separator=, \r\ncb_font_size=" + size +
                       "\r\ncb_bic_type=2\r\nbd_bic=045004001\r\n");
        QStringList args = {"render", "--kind", "budget", "--dir", dir.path(), "--sep", ",", "--out", path("page.pdf")};
        const char* amounts[] = {"188484484", "100", "916,95", "5"};
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i + 1);
            args << "--name" + n << QString::fromStdString(sources[static_cast<std::size_t>(i)]) << "--code" + n
                 << QString::number(130 + i) << "--amount" + n << amounts[i];
        }
        const auto result = run_tarilon_cli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << "everything fits";
        QFile pdf(path("page.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        std::string error;
        const auto pages = test::pdf_pages(pdf.readAll(), error);
        ASSERT_EQ(pages.size(), 1u) << error;
        // The announcement, the receipt and the order, by their bands down the sheet.
        const double bands[][2] = {{10.58, 71.44}, {71.61, 133.88}, {134.06, 197.38}};
        for (const auto& band : bands) {
            std::multiset<std::string> printed;
            for (const test::PdfWord& word : pages[0].words) {
                if (word.top >= band[0] - 0.5 && word.bottom <= band[1] + 0.5) {
                    printed.insert(word.text);
                }
            }
            // Each source with its amount, the separator between them.
            const char* figures[] = {"188484484=", "100=", "916-95", "5="};
            std::string line = "Источник взноса -";
            for (std::size_t i = 0; i < sources.size(); ++i) {
                line += (i > 0 ? ", " : " ") + sources[i] + " " + figures[i];
            }
            for (const std::string& field : {from, bank, to, line}) {
                std::multiset<std::string> wanted;
                for (const std::string& word : words_of(field)) {
                    wanted.insert(word);
                }
                for (const std::string& word : wanted) {
                    EXPECT_GE(printed.count(word), wanted.count(word))
                        << "\"" << word << "\" of \"" << field << "\" in the part from " << band[0];
                }
            }
            EXPECT_EQ(printed.count("5=,"), 0u) << "no separator after the last source";
        }
    }
}

// A stored BIC place outside the four prints no BIC at all, least of all the template's sample.
TEST_F(CliRenderEntry, ABicPlaceOutsideTheFourPrintsNoSampleBic) {
    for (const char* type : {"-1", "4", "x"}) {
        write_settings(std::string("cb_bic_type=") + type + "\r\nbd_bic=045004001\r\n");
        const auto result = run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A",
                                             "--amount1", "5", "--out", path("page.pdf")});
        ASSERT_EQ(result.status, 0) << type << ": " << result.err;
        const std::string text = pdf_text(path("page.pdf"));
        EXPECT_EQ(count(text, "12345678"), 0) << type;
        EXPECT_EQ(count(text, "045004001"), 0) << type;
        EXPECT_EQ(count(text, "5="), 3) << type << ": the page is there";
    }
}

// An amount given as it is copied from elsewhere prints as the amount it shows.
TEST_F(CliRenderEntry, PastedAmountsArePrintedAsTheyShow) {
    for (const char* amount : {"1\u202F234,56", "1\u00A0234,56", "1 234,56 \u20BD", "1234,56 руб.", "1234,56\n"}) {
        const auto result =
            run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A", "--amount1",
                             QString::fromUtf8(amount), "--sep", ",", "--out", path("page.pdf")});
        ASSERT_EQ(result.status, 0) << amount << ": " << result.err;
        const std::string text = pdf_text(path("page.pdf"));
        EXPECT_GE(count(text, "1234-56"), 3) << amount << "\n" << text;
        EXPECT_EQ(count(text, "Одна тысяча двести тридцать четыре"), 2) << amount;
    }
}

// What the window asks about before a slip leaves, render says on standard
// error, one line each, and makes the page as asked (exit status 0).
TEST_F(CliRenderEntry, ASlipThatDisagreesWithItselfIsWarnedOfAndMade) {
    struct Case {
        QStringList args;
        const char* err;
    };
    const Case cases[] = {
        {{"--kind", "offbudget", "--name1", "Аренда", "--code1", "11", "--amount1", "100", "--total", "150"},
         "Сумма 150,00 не равна сумме источников 100,00\n"},
        {{"--kind", "budget", "--name1", "A", "--amount1", "1000", "--words", "Сто"},
         "Сумма прописью «Сто» — не сумма 1000,00 («Одна тысяча»)\n"},
        {{"--kind", "budget", "--name1", "A", "--amount1", "5", "--date", "31 февраля 2027г."},
         "Дата «31 февраля 2027г.» — не день календаря\n"},
        {{"--kind", "offbudget", "--total", "7", "--date", "вчера"},
         "Сумма 7,00 не равна сумме источников 0,00\nДата «вчера» — не день календаря\n"},
        {{"--kind", "budget", "--name1", "A", "--amount1", "5", "--date", "19.12.2026"}, ""},
    };
    for (const Case& c : cases) {
        QFile::remove(path("page.pdf"));
        QStringList args = {"render", "--dir", dir.path(), "--sep", ",", "--out", path("page.pdf")};
        const auto result = run_tarilon_cli(args + c.args);
        EXPECT_EQ(result.status, 0) << c.args.join(' ').toStdString() << "\n" << result.err;
        EXPECT_EQ(result.err, c.err) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QFile::exists(path("page.pdf")));
    }
    // The page says what was asked: 150 and its words, beside the sources line of 100.
    ASSERT_EQ(run_tarilon_cli({"render", "--dir", dir.path(), "--sep", ",", "--out", path("page.pdf"), "--kind",
                               "offbudget", "--name1", "Аренда", "--amount1", "100", "--total", "150"})
                  .status,
              0);
    const std::string text = pdf_text(path("page.pdf"));
    EXPECT_EQ(count(text, "150"), 3) << text;
    EXPECT_EQ(count(text, "Сто пятьдесят"), 2) << text;
}

// A requisite that check finds wrong is warned of by render in check's own lines.
TEST_F(CliRenderEntry, RequisitesThatCheckWarnsOfAreWarnedOfByRenderToo) {
    write_settings("bd_inn=7701234568\r\nbd_bic=044525225\r\nbd_rs=40702810000000000001\r\n");
    const auto check = run_tarilon_cli({"check", "--kind", "budget", "--dir", dir.path()});
    ASSERT_EQ(check.status, 1);
    ASSERT_NE(check.out, "");
    const auto result = run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A", "--amount1",
                                         "5", "--date", "19.12.2026", "--out", path("page.pdf")});
    EXPECT_EQ(result.status, 0);
    // Empty requisites are the window's question, not check's: render says only check's lines.
    EXPECT_EQ(result.err, check.out);
    EXPECT_TRUE(QFile::exists(path("page.pdf")));
}

// Typed words the two words lines cannot hold would lose their middle: refused.
TEST_F(CliRenderEntry, TypedWordsThatDoNotFitAreRefused) {
    std::string words;
    for (int i = 0; i < 12; ++i) {
        words += "девятьсот девяносто девять ";
    }
    const auto result = run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A", "--amount1",
                                         "5", "--words", QString::fromStdString(words), "--out", path("page.pdf")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Сумма прописью «" + words.substr(0, words.size() - 1) +
                              "» не помещается в две строки бланка: сократите её.\n");
    EXPECT_FALSE(QFile::exists(path("page.pdf")));
}

// The PDF names the slip, its organisation and its kind; pdfinfo shows them.
TEST_F(CliRenderEntry, ThePdfNamesTheSlipItsOrganisationAndKind) {
    const auto result =
        run_tarilon_cli({"render", "--kind", "offbudget", "--dir", dir.path(), "--name1", "A", "--amount1", "5",
                         "--number", "17", "--date", "19 декабря 2026г.", "--out", path("page.pdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    QProcess p;
    p.start("pdfinfo", {path("page.pdf")});
    p.waitForFinished(30000);
    const std::string info = p.readAllStandardOutput().toStdString();
    EXPECT_NE(info.find("Title:           Объявление № 17 от 19.12.2026\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Основная организация\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         Внебюджет\n"), std::string::npos) << info;
    EXPECT_NE(info.find("CreationDate:"), std::string::npos) << info;
}

// A bank name no box can hold is printed as far as it goes, and said on standard error; the page is made.
TEST_F(CliRenderEntry, ATextTheFormCannotHoldIsSaidOnStandardError) {
    std::string bank;
    for (int i = 0; i < 8; ++i) {
        bank += "ОТДЕЛЕНИЕ НОВОСИБИРСК БАНКА РОССИИ ";
    }
    write_settings("bd_bank=" + bank + "\r\n");
    const auto result = run_tarilon_cli({"render", "--kind", "budget", "--dir", dir.path(), "--name1", "A", "--amount1",
                                         "5", "--out", path("page.pdf")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Не помещается на бланке: Банк получателя\n");
    EXPECT_TRUE(QFile::exists(path("page.pdf")));
}

TEST_F(CliRenderEntry, FailuresAreTheProgramsMessages) {
    struct Case {
        QStringList args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"--kind", "budget"}, 1, "Не указана сумма\n"},
        {{"--kind", "budget", "--name1", "A", "--amount1", "1,5E2", "--sep", ","},
         1,
         "Сумма источника 1: «1,5E2» — не сумма в рублях и копейках (например 1234,56)\n"},
        {{"--kind", "budget", "--name1", "A", "--amount1", "600000000", "--name2", "B", "--amount2", "400000000"},
         1,
         "Итоговая сумма: миллиард рублей или больше — такую сумму бланк прописью не вмещает.\n"},
        {{"--kind", "budget", "--total", "abc", "--sep", ","},
         1,
         "Итоговая сумма: «abc» — не сумма в рублях и копейках (например 1234,56)\n"},
        // A source of rows 2 to 4 without an amount, as "Сформировать документ" refuses it,
        // even where a given total stands for the sum.
        {{"--kind", "budget", "--name1", "A", "--amount1", "5", "--name3", "B"}, 1, "Сумма источника 3 не указана.\n"},
        {{"--kind", "offbudget", "--name1", "A", "--amount1", "600000000", "--name2", "B", "--amount2", "400000000",
          "--name4", "C", "--total", "5"},
         1,
         "Сумма источника 4 не указана.\n"},
        // A total of zero states no amount, as an empty one.
        {{"--kind", "offbudget", "--name1", "A", "--amount1", "5", "--total", "0"}, 1, "Не указана сумма\n"},
        {{"--kind", "offbudget", "--total", "0,00", "--sep", ","}, 1, "Не указана сумма\n"},
        {{"--kind", "budget", "--name1", "A", "--amount1", "0"}, 1, "Не указана сумма\n"},
        // An amount with no source is neither left out unsaid nor printed.
        {{"--kind", "budget", "--name1", "A", "--amount1", "800", "--amount2", "444"},
         1,
         "Сумма источника 2 указана без источника взноса: она не войдёт ни в итог, ни в документ. Выберите источник "
         "или сотрите сумму.\n"},
        {{"--kind", "bank"}, 2, nullptr},
        {{"--name1", "A"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        QStringList args = {"render", "--dir", dir.path(), "--out", path("x.pdf")};
        args += c.args;
        const auto result = run_tarilon_cli(args);
        EXPECT_EQ(result.status, c.status) << args.join(' ').toStdString() << "\n" << result.err;
        if (c.err != nullptr) {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_FALSE(QFile::exists(path("x.pdf")));
    }
    // The refusal read the separator first, as the document command does.
    EXPECT_TRUE(QFile::exists(path("settings.ini")));
}

}  // namespace
}  // namespace tarilon
