// The journal as tab-separated lines and as a CSV file for a spreadsheet.
#include <gtest/gtest.h>

#include "journal/journal_export.h"
#include "journal_fixture.h"

namespace tarilon {
namespace {

TEST(JournalExport, ListLineHoldsEveryFieldTabSeparated) {
    JournalEntry e = test::sample_entry("x");
    e.id = 42;
    e.document.sources[2] = {"a\tb\\c", "d\re", "f\ng"};
    e.org_name = utf8_to_cp1251("Школа\t№ 7");
    e.document.number = "17";
    EXPECT_EQ(cp1251_to_utf8(journal_list_line(e)),
              "42\t2026-03-05 10:15:00\tbudget\t5 марта 2026г. x\t1244,56\tОдна тысяча двести сорок четыре "
              "\tРодительская плата\t130\t1234,56\tАренда «Ёлка»\t120\t10\ta\\tb\\\\c\td\\re\tf\\ng\t\t\t7"
              "\tШкола\\t№ 7\t17\t\t\t");
    // How it left, the copies, and the entry it printed again.
    e.output = SentAs::Printed;
    e.copies = 2;
    e.reprint_of = 40;
    EXPECT_TRUE(cp1251_to_utf8(journal_list_line(e)).ends_with("\tШкола\\t№ 7\t17\tprint\t2\t40"));
    e.output = SentAs::Pdf;
    e.copies = 0;
    e.reprint_of = 0;
    EXPECT_TRUE(cp1251_to_utf8(journal_list_line(e)).ends_with("\t17\tpdf\t\t"));
}

TEST(JournalExport, CsvIsUtf8WithAByteOrderMarkAndARussianHeader) {
    const std::string csv = journal_csv({});
    EXPECT_EQ(csv,
              "\xEF\xBB\xBFНомер;Записано;Вид;Дата;Источник 1;Код 1;Сумма 1;Источник 2;Код 2;Сумма 2;"
              "Источник 3;Код 3;Сумма 3;Источник 4;Код 4;Сумма 4;Итого;Сумма прописью;Организация;№ объявления;"
              "Вывод;Экземпляров;Повтор записи;Дата объявления\r\n");
}

TEST(JournalExport, CsvAmountsHaveADecimalCommaAndFieldsAreQuotedWhereNeeded) {
    JournalEntry budget = test::sample_entry("x");
    budget.id = 1;
    budget.document.date_text = utf8_to_cp1251("5 марта; \"срочно\"");
    JournalEntry point = test::sample_entry("y", "2026-03-06 08:00:00");
    point.id = 2;
    point.document.account_kind = AccountKind::OffBudget;
    point.decimal_separator = '.';
    point.document.sources[0].amount_text = "1234.5";
    point.document.sources[1].amount_text = "1.005";  // stored by an earlier version: reopens as 1.01
    point.document.sources[3] = {"", "", "12,3"};     // a comma reads as the separator too
    point.document.total_text = "2234.50";
    point.org_name = utf8_to_cp1251("=Школа; № 7");
    point.document.number = "17";
    point.output = SentAs::Printed;
    point.copies = 3;
    point.reprint_of = 1;
    budget.output = SentAs::Pdf;
    const std::string csv = journal_csv({budget, point});
    const std::size_t first = csv.find("\r\n") + 2;
    const std::size_t second = csv.find("\r\n", first) + 2;
    EXPECT_EQ(csv.substr(first, second - first),
              "1;2026-03-05 10:15:00;Бюджет;\"5 марта; \"\"срочно\"\"\";Родительская плата;130;1234,56;"
              "Аренда «Ёлка»;120;10,00;;;;;;7,00;1244,56;Одна тысяча двести сорок четыре ;;;PDF;;;\r\n");
    EXPECT_EQ(csv.substr(second),
              "2;2026-03-06 08:00:00;Внебюджет;5 марта 2026г. y;Родительская плата;130;1234,50;"
              "Аренда «Ёлка»;120;1,01;;;;;;12,30;2234,50;Одна тысяча двести сорок четыре ;\"'=Школа; № 7\";17;"
              "печать;3;1;\r\n");
}

// The last column is the slip's day as a spreadsheet reads a date (four digits
// of the year, also for one the text gave shorter); a date
// text that names no day leaves it empty rather than guessing.
TEST(JournalExport, CsvHasTheSlipsDayAsADate) {
    const struct {
        const char* date_text;
        const char* day;
    } cases[] = {{"19 декабря 2026г.", "19.12.2026"},
                 {"5 марта 2026", "05.03.2026"},
                 {"01.02.2027", "01.02.2027"},
                 {"5 марта0617", "05.03.0617"},
                 {"31 февраля 2027г.", ""},
                 {"сегодня", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        JournalEntry e = test::sample_entry("");
        e.document.date_text = utf8_to_cp1251(c.date_text);
        const std::string csv = journal_csv({e});
        const std::string line = csv.substr(csv.find("\r\n") + 2);
        EXPECT_TRUE(line.ends_with(std::string(";") + c.day + "\r\n")) << c.date_text << ": " << line;
    }
}

// A typed text that begins like a formula would run in the spreadsheet; it is
// kept as text with a leading apostrophe. Amounts that are sums stay numbers.
TEST(JournalExport, CsvCellsThatWouldBeFormulasStayText) {
    struct Case {
        const char* name;
        const char* amount;
        const char* cells;  // source name;code;amount as written
    };
    const Case cases[] = {
        {"=2+3;\"x\"", "1", "\"'=2+3;\"\"x\"\"\";130;1,00"},
        {"+7", "-5,5", "'+7;130;'-5,5"},  // no sum: as typed
        {"-x", "1", "'-x;130;1,00"},
        {"@SUM(A1)", "=1+1", "'@SUM(A1);130;'=1+1"},
        {"\tx", "1", "'\tx;130;1,00"},
        {"Плата = 5", "1", "Плата = 5;130;1,00"},
    };
    for (const Case& c : cases) {
        JournalEntry e = test::sample_entry("x");
        e.id = 1;
        e.document.sources[0] = {utf8_to_cp1251(c.name), "130", c.amount};
        const std::string csv = journal_csv({e});
        const std::string line = csv.substr(csv.find("\r\n") + 2);
        const std::string after_date = line.substr(line.find("x;") + 2);
        EXPECT_EQ(after_date.substr(0, std::string(c.cells).size()), c.cells) << c.name;
    }
}

}  // namespace
}  // namespace tarilon
