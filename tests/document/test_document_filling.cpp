#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "document/document_filling.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "entry/entry_model.h"
#include "entry/entry_refill.h"
#include "file_replacer.h"
#include "files/atomic_file.h"
#include "scratch_fs.h"
#include "support.h"
#include "text/money_format.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

using test::message_of;
using test::u;
using test::w;

// A program directory of its own, with the settings file the case gives.
class ProgramDir {
public:
    ProgramDir() = default;
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    const std::filesystem::path& path() const { return scratch_.path(); }

    // Lines written in UTF-8, stored in Windows-1251 with CR LF.
    void write_settings(const std::vector<std::string>& lines) const {
        std::ofstream out(path() / "settings.ini", std::ios::binary);
        for (const auto& line : lines) {
            out << w(line) << "\r\n";
        }
    }

    std::string settings() const {
        std::ifstream in(path() / "settings.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return u(s.str());
    }

private:
    test::ScratchDir scratch_;
};

// Every character the same width, `width` mm per point (1.8 mm at 12 pt by
// default, close to the real font's bold italic), lines 0.4 mm per point high.
class FixedMetrics : public FontMetrics {
public:
    explicit FixedMetrics(double width = 0.15) : width_(width) {}
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        return width_ * font.size_pt * static_cast<double>(text.size());
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }

private:
    double width_;
};

const FixedMetrics kMetrics;

// The document as the program makes it: the settings read for the entry, then
// the filling from them.
FillResult fill(DocTemplate& doc, const DepositEntry& entry, SettingsStore& store, char sep) {
    return fill_document(doc, entry, read_settings_for(store, entry), sep, kMetrics);
}

DepositEntry make_entry(AccountKind kind, const char* total, const char* words,
                        std::vector<std::array<const char*, 3>> rows) {
    DepositEntry e;
    e.account_kind = kind;
    e.date_text = w("19 декабря 2026г.");
    e.total_text = w(total);
    e.total_words = w(words);
    for (std::size_t i = 0; i < rows.size() && i < 4; ++i) {
        e.sources[i] = DepositSource{w(rows[i][0]), w(rows[i][1]), w(rows[i][2])};
    }
    return e;
}

const std::vector<std::string> kRequisites = {
    "bd_inn=7701234567",
    "bd_rs=40501810400000000207",
    "bd_from=Школа № 5",
    "bd_bank=ГРКЦ ГУ Банка России",
    "bd_to=УФК по городу",
    "bd_deb=20202",
    "bd_ist=Источник взноса -",
    "bd_bic=044525000",
    "vb_inn=7709999999",
    "vb_rs=40703810000000000001",
    "vb_from=Школа № 5 (внебюджет)",
    "vb_bank=Сбербанк",
    "vb_to=Школа № 5",
    "vb_deb=20203",
    "vb_ist=Внебюджетные средства:",
    "vb_bic=044525225",
};

std::vector<std::string> with_options(std::vector<std::string> options) {
    std::vector<std::string> lines = kRequisites;
    lines.insert(lines.end(), options.begin(), options.end());
    return lines;
}

const std::vector<std::array<const char*, 3>> kOneRow = {{"Родительская плата", "130", "1234,56"}};

// One item of the form, or a group of them (form_items.h).
struct Items {
    Items(const char* name) : names{name} {}  // NOLINT: a name stands for itself
    Items(std::string_view name) : names{name} {}
    template <std::size_t N>
    Items(const std::array<std::string_view, N>& group) : names(group.begin(), group.end()) {}
    std::vector<std::string_view> names;
};

// A row of the order's partial sums: its sum, its code, its two lines.
std::string_view sum(std::size_t row) { return form::kPartialRows.at(row).sum; }
std::string_view code(std::size_t row) { return form::kPartialRows.at(row).code; }
std::array<std::string_view, 2> lines(std::size_t row) {
    return {form::kPartialRows.at(row).upper_line, form::kPartialRows.at(row).lower_line};
}

// What the case expects of each of the items after the filling.
struct Expect {
    Items items;
    std::function<void(const DocItem&)> check;
};

Expect caption(Items items, const char* text) {
    return {std::move(items), [text](const DocItem& i) { EXPECT_EQ(u(i.caption()), text) << i.name(); }};
}
Expect memo(Items items, const char* line) {
    return {std::move(items), [line](const DocItem& i) {
                ASSERT_EQ(i.lines().size(), 1u) << i.name();
                EXPECT_EQ(u(i.lines()[0]), line) << i.name();
            }};
}
Expect shown(Items items) {
    return {std::move(items), [](const DocItem& i) { EXPECT_TRUE(i.enabled()) << i.name(); }};
}
Expect hidden(Items items) {
    return {std::move(items), [](const DocItem& i) { EXPECT_FALSE(i.enabled()) << i.name(); }};
}
Expect left(Items items, double mm) {
    return {std::move(items), [mm](const DocItem& i) { EXPECT_NEAR(i.left(), mm, 1e-9) << i.name(); }};
}
Expect top(Items items, double mm) {
    return {std::move(items), [mm](const DocItem& i) { EXPECT_NEAR(i.top(), mm, 1e-9) << i.name(); }};
}
Expect width(Items items, double mm) {
    return {std::move(items), [mm](const DocItem& i) { EXPECT_NEAR(i.width(), mm, 1e-9) << i.name(); }};
}
Expect font_size(Items items, double pt) {
    return {std::move(items), [pt](const DocItem& i) { EXPECT_DOUBLE_EQ(i.font().size_pt, pt) << i.name(); }};
}

struct DocCase {
    const char* name;
    std::vector<std::string> settings;
    DepositEntry entry;
    std::vector<Expect> expect;
};

void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }

class WholeDocument : public ::testing::TestWithParam<DocCase> {};

TEST_P(WholeDocument, FillsTheItems) {
    const DocCase& c = GetParam();
    ProgramDir dir;
    dir.write_settings(c.settings);
    SettingsStore store(dir.path());
    DocTemplate doc;
    ASSERT_EQ(fill(doc, c.entry, store, ','), FillResult::Filled);
    for (const Expect& e : c.expect) {
        SCOPED_TRACE(c.name);
        for (const std::string_view name : e.items.names) {
            e.check(doc.item(name));
        }
    }
}

const char* kWords1234 = "Одна тысяча двести тридцать четыре ";

INSTANTIATE_TEST_SUITE_P(
    Options, WholeDocument,
    ::testing::Values(
        DocCase{
            "defaults, budget",
            kRequisites,
            make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
            {caption(form::kDates, "19 декабря 2026г."),
             // INN printed with its captions; the credit box's BIC hidden
             caption(form::kInnValues, "7701234567"), shown(form::kInnCaptions), hidden(form::kCreditBoxBic),
             // 5-point payer, bank and recipient
             font_size(form::kSizedTexts, 5),
             // no BIC anywhere
             hidden(form::kCodeFieldBic), hidden(form::kBankFieldBicWord), hidden(form::kBankFieldBicValue),
             width(form::kOrderBank, 40.13),
             // amounts: two lines after the total, kopecks in the words area
             caption(form::kTotalFigures, "1234-56"), shown(form::kTotalFiguresLines), caption(form::kKopecks, "56"),
             shown(form::kKopecks),
             // requisites of the budget kind
             caption(form::kAccounts, "40501810400000000207"), memo(form::kPayers, "Школа № 5"),
             memo(form::kBankMemos, "ГРКЦ ГУ Банка России"), caption(form::kOrderBank, "ГРКЦ ГУ Банка России"),
             caption(form::kRecipients, "УФК по городу"), caption(form::kDebitAccount, "20202"),
             // source line with the amount, no separator
             memo(form::kSourceLines, "Источник взноса - Родительская плата 1234-56"),
             // partial sums
             caption(sum(0), "1234-56"), caption(code(0), "130"), shown(lines(0)), caption(sum(1), ""),
             caption(code(1), ""), hidden(lines(1)), caption(sum(3), ""), hidden(form::kPartialRows[3].lower_line)}},
        DocCase{"off-budget requisites",
                kRequisites,
                make_entry(AccountKind::OffBudget, "50,00", "Пятьдесят ", {{"Платные услуги", "180", "50"}}),
                {caption(form::kInnValues[0], "7709999999"), caption(form::kAccounts[0], "40703810000000000001"),
                 memo(form::kPayers[0], "Школа № 5 (внебюджет)"), caption(form::kOrderBank, "Сбербанк"),
                 caption(form::kRecipients[2], "Школа № 5"), caption(form::kDebitAccount, "20203"),
                 memo(form::kSourceLines[2], "Внебюджетные средства: Платные услуги 50=")}},
        DocCase{"no INN",
                with_options({"cb_inn_type=1"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {hidden(form::kInnValues), hidden(form::kInnCaptions), hidden(form::kCreditBoxBic),
                 caption(form::kInnValues[0], "10293")}},
        DocCase{"font size 9; 0 is 5",
                with_options({"cb_font_size=9"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {font_size(form::kPayers[0], 9), font_size(form::kOrderBank, 9), font_size(form::kRecipients[2], 9),
                 font_size("QRMemo1", 8)}},
        DocCase{"font size 0",
                with_options({"cb_font_size=0"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {font_size(form::kBankMemos[1], 5), font_size(form::kRecipients[1], 5)}},
        DocCase{"a negative font size is 5 too",
                with_options({"cb_font_size=-5"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {font_size(form::kSizedTexts, 5)}},
        DocCase{"font size 1 is kept",
                with_options({"cb_font_size=1"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {font_size(form::kPayers[0], 1), font_size(form::kRecipients[2], 1)}},
        // A point typed where the separator is a comma reads as the separator, in the rows and the total.
        DocCase{"an amount typed with a point prints its kopecks everywhere",
                kRequisites,
                make_entry(AccountKind::Budget, "250.25", "Двести пятьдесят ", {{"Плата", "130", "250.25"}}),
                {caption(form::kTotalFigures, "250-25"), caption(form::kKopecks, "25"), caption(sum(0), "250-25"),
                 memo(form::kSourceLines, "Источник взноса - Плата 250-25")}},
        DocCase{
            "BIC in the order's credit box",
            with_options({"cb_bic_type=1"}),
            make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
            {shown(form::kCreditBoxBic), caption(form::kCreditBoxBicValue, "044525000"), hidden(form::kCodeFieldBic),
             hidden(form::kBankFieldBicValue), hidden(form::kBankFieldBicWord), width(form::kOrderBank, 40.13)}},
        DocCase{
            "BIC in the code field",
            with_options({"cb_bic_type=2"}),
            make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
            {hidden(form::kCreditBoxBic), shown(form::kCodeFieldBic), caption(form::kCodeFieldBicValue, "044525000"),
             width(form::kOrderBank, 25.31), hidden(form::kBankFieldBicValue), hidden(form::kBankFieldBicWord)}},
        DocCase{"BIC in the bank field with the word",
                with_options({"cb_bic_type=3"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {shown(form::kBankFieldBicValue), shown(form::kBankFieldBicWord),
                 caption(form::kBankFieldBicValue, "044525000"), left(form::kBankFieldBicValue, 24.87),
                 hidden(form::kCodeFieldBicValue), hidden(form::kCreditBoxBicCaption), width(form::kOrderBank, 40.13)}},
        DocCase{
            "BIC in the bank field without the word",
            with_options({"cb_bic_type=3", "cb_show_bic=1"}),
            make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
            {shown(form::kBankFieldBicValue), hidden(form::kBankFieldBicWord), left(form::kBankFieldBicValue, 19.93)}},
        DocCase{"BIC type out of range is the default place: no BIC",
                with_options({"cb_bic_type=7"}),
                make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
                {hidden(form::kCodeFieldBic), hidden(form::kBankFieldBicWord), hidden(form::kBankFieldBicValue),
                 hidden(form::kCreditBoxBic), width(form::kOrderBank, 40.13)}},
        DocCase{"whole total, two lines",
                kRequisites,
                make_entry(AccountKind::Budget, "1000,00", "Одна тысяча ", {{"Плата", "1", "1000"}}),
                {caption(form::kTotalFigures, "1000"), shown(form::kTotalFiguresLines), hidden(form::kKopecks)}},
        DocCase{"whole total ends in =",
                with_options({"cb_summ_type=1"}),
                make_entry(AccountKind::Budget, "1000,00", "Одна тысяча ", {{"Плата", "1", "1000"}}),
                {caption(form::kTotalFigures, "1000="), hidden(form::kTotalFiguresLines), hidden(form::kKopecks),
                 caption(sum(0), "1000="), hidden(lines(0))}},
        DocCase{"total with kopecks under = has no =",
                with_options({"cb_summ_type=1"}),
                make_entry(AccountKind::Budget, "1000,05", "Одна тысяча ", {{"Плата", "1", "1000,05"}}),
                {caption(form::kTotalFigures, "1000-05"), caption(form::kKopecks, "05"), shown(form::kKopecks),
                 caption(sum(0), "1000-05=")}},
        DocCase{
            "hatched words area, one line",
            kRequisites,
            make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow),
            {shown("QRShape100"), shown("QRShape120"), shown("b2_line_1"), shown("b2_line_21"), shown("b2_line_22"),
             hidden(form::kWordsRules), top(form::kWordsCaptions[0], 52.56), top(form::kWordsCaptions[1], 115.62),
             left(form::kWordsFirstLines, 19.93), top(form::kWordsFirstLines[0], 46.92),
             top(form::kWordsFirstLines[1], 110.07), top(form::kLinesAfterFirstWords[0], 49.21),
             top(form::kLinesAfterFirstWords[1], 50.09), top(form::kLinesAfterFirstWords[2], 112.36),
             top(form::kLinesAfterFirstWords[3], 113.24), left(form::kWordsSecondLines, 42.16),
             left(form::kLinesAfterSecondWords, 42.33), width(form::kLinesAfterSecondWords, 69.50),
             // one line: 35 characters get two spaces; second line hidden, every bar shown
             caption(form::kWordsFirstLines, "Одна тысяча двести тридцать четыре  "), hidden(form::kWordsSecondLines),
             shown(form::kLinesAfterFirstWords), shown(form::kLinesAfterSecondWords)}},
        DocCase{"plain words area, two lines",
                with_options({"cb_show_fon=1"}),
                make_entry(AccountKind::Budget, "777777777,00",
                           "Семьсот семьдесят семь миллионов семьсот семьдесят семь тысяч семьсот семьдесят семь ",
                           {{"Плата", "1", "777777777"}}),
                {hidden("QRShape100"), hidden("QRShape110"), hidden("b2_line_21"), shown("b2_line_22"),
                 shown(form::kWordsRules), top(form::kWordsCaptions[0], 48.77), top(form::kWordsCaptions[1], 111.83),
                 left(form::kWordsFirstLines, 42.16), top(form::kWordsFirstLines[0], 47.45),
                 top(form::kWordsFirstLines[1], 110.60), top(form::kLinesAfterFirstWords[0], 49.74),
                 top(form::kLinesAfterFirstWords[1], 50.62), top(form::kLinesAfterFirstWords[2], 112.89),
                 top(form::kLinesAfterFirstWords[3], 113.77), left(form::kWordsSecondLines, 19.93),
                 left(form::kLinesAfterSecondWords, 20.11), width(form::kLinesAfterSecondWords, 91.89),
                 // line 1 as full as its 102.04 mm allow at 1.8 mm a letter: 55 letters
                 caption(form::kWordsFirstLines[0], "Семьсот семьдесят семь миллионов семьсот семьдесят семь   "),
                 caption(form::kWordsSecondLines, " тысяч семьсот семьдесят семь  "), shown(form::kWordsSecondLines),
                 font_size(form::kWordsLines, 12), hidden(form::kLinesAfterFirstWords)}},
        DocCase{"source line without amounts, with a separator",
                with_options({"cb_ist_summ=1", "ist_separator=, "}),
                make_entry(AccountKind::Budget, "150,50", "Сто пятьдесят ",
                           {{"Родительская плата", "130", "100"}, {"Аренда", "120", "50,5"}}),
                {memo(form::kSourceLines, "Источник взноса - Родительская плата, Аренда")}},
        // A file that has no separator yet gets ", "; one stored, even empty, is the user's.
        DocCase{"source line of a file without a separator",
                with_options({"cb_ist_summ=1"}),
                make_entry(AccountKind::Budget, "150,50", "Сто пятьдесят ",
                           {{"Родительская плата", "130", "100"}, {"Аренда", "120", "50,5"}}),
                {memo(form::kSourceLines[0], "Источник взноса - Родительская плата, Аренда")}},
        DocCase{"source line with a stored empty separator",
                with_options({"cb_ist_summ=1", "ist_separator="}),
                make_entry(AccountKind::Budget, "150,50", "Сто пятьдесят ", {{"X", "1", "100"}, {"Y", "2", "50,5"}}),
                {memo(form::kSourceLines[0], "Источник взноса - XY")}},
        DocCase{"source line with a stored separator of its own",
                with_options({"cb_ist_summ=1", "ist_separator= и "}),
                make_entry(AccountKind::Budget, "150,50", "Сто пятьдесят ", {{"X", "1", "100"}, {"Y", "2", "50,5"}}),
                {memo(form::kSourceLines[0], "Источник взноса - X и Y")}},
        DocCase{"a row with a source and no amount is no row of the slip",
                with_options({"cb_ist_summ=1", "ist_separator=, "}),
                make_entry(AccountKind::Budget, "50,00", "Пятьдесят ",
                           {{"Плата", "130", ""}, {"Аренда", "120", "50"}, {"Взнос", "110", ""}}),
                {memo(form::kSourceLines[0], "Источник взноса - Аренда"), caption(sum(0), "50"),
                 caption(code(0), "120"), caption(sum(1), "")}},
        DocCase{"source line with amounts and a separator",
                with_options({"ist_separator=, "}),
                make_entry(AccountKind::Budget, "150,50", "Сто пятьдесят ", {{"X", "1", "100"}, {"Y", "2", "50,5"}}),
                {memo(form::kSourceLines[1], "Источник взноса - X 100=, Y 50-50")}},
        DocCase{"partial sums: codes A, A, B, A",
                kRequisites,
                make_entry(AccountKind::Budget, "200,00", "Двести ",
                           {{"s1", "A", "100"}, {"s2", "A", "50"}, {"s3", "B", "30"}, {"s4", "A", "20"}}),
                {caption(sum(0), "170"), caption(code(0), "A"), caption(sum(1), "30"), caption(code(1), "B"),
                 shown(form::kPartialRows[1].upper_line), caption(sum(2), ""), caption(code(2), ""), hidden(lines(2)),
                 caption(sum(3), ""), caption(code(3), ""), hidden(form::kPartialRows[3].upper_line)}},
        DocCase{"partial sums: an unnamed row takes no part, an empty code is a code",
                kRequisites,
                make_entry(AccountKind::Budget, "60,00", "Шестьдесят ",
                           {{"s1", "A", "10"}, {"", "B", "999"}, {"s3", "", "20"}, {"s4", "C", "30"}}),
                {caption(sum(0), "10"), caption(code(0), "A"), caption(sum(1), "20"), caption(code(1), ""),
                 shown(form::kPartialRows[1].upper_line), caption(sum(2), "30"), caption(code(2), "C"),
                 memo(form::kSourceLines[0], "Источник взноса - s1 10=, s3 20=, s4 30=")}},
        DocCase{"partial sums: an unnamed row 1 is left out as its amount is left out of the total",
                kRequisites,
                make_entry(AccountKind::Budget, "50,00", "Пятьдесят ", {{"", "A", ""}, {"s2", "B", "50"}}),
                {caption(sum(0), "50"), caption(code(0), "B"), caption(sum(1), ""),
                 memo(form::kSourceLines[0], "Источник взноса - s2 50=")}},
        DocCase{"partial sums: an amount of 0 leaves its row blank",
                kRequisites,
                make_entry(AccountKind::Budget, "10,00", "Десять ", {{"s1", "A", "10"}, {"s2", "Z", "0"}}),
                {caption(sum(0), "10"), caption(sum(1), ""), caption(code(1), ""), hidden(lines(1))}},
        DocCase{"partial sums not shown",
                with_options({"cb_show_private=1"}),
                make_entry(AccountKind::Budget, "200,00", "Двести ", {{"s1", "A", "100"}, {"s2", "B", "100"}}),
                {caption(sum(0), ""), caption(code(0), ""), caption(sum(1), ""), caption(code(1), ""), hidden(lines(0)),
                 hidden(lines(1)), hidden(lines(3))}}));

// At 0.6 mm a letter in 12 pt (0.05 mm a point), rooms of 30 and 20 mm: line 1
// holds 50 letters at 12 pt, line 2 33 with its leading blank.
TEST(SplitWords, FillsLineOneAsItsRoomAllowsAndPads) {
    const FixedMetrics metrics(0.05);
    FontSpec font;
    font.size_pt = 12;
    const WordsRooms rooms{30, 20};
    const auto words = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += (i > 0 ? " " : "") + std::string("abcd");
        }
        return out;
    };
    struct Case {
        std::string words;
        std::string first;
        std::string second;
        bool two;
    };
    const std::vector<Case> cases = {
        {"Сто один ", "Сто один", "", false},
        {"  Сто   один  ", "Сто один", "", false},
        // 21 characters get two blanks
        {std::string(21, 'x'), std::string(21, 'x') + "  ", "", false},
        {words(10), words(10) + "  ", "", false},  // 49 letters
        // the 11th word does not fit line 1; line 2 of 10 characters gets no blank, of 15 one
        {words(12), words(10) + "  ", " " + words(2), true},
        {words(13), words(10) + "  ", " " + words(3) + " ", true},
    };
    for (const Case& c : cases) {
        const SplitWords s = split_words(w(c.words), font, metrics, rooms);
        EXPECT_EQ(u(s.first), c.first) << c.words;
        EXPECT_EQ(u(s.second), c.second) << c.words;
        EXPECT_EQ(s.two_lines, c.two) << c.words;
        EXPECT_EQ(s.size_pt, 12) << c.words;
    }
}

// n words of four letters at 0.05 mm a point, a blank of one letter; rooms of
// 30 and 20 mm. Line 1 of k words is 5k - 1 letters, line 2 after it 5(n - k).
TEST(PlanWords, StepsTheSizeDownThenNarrows) {
    struct Case {
        std::size_t words;
        std::size_t first_words;  // checked where the words fit
        double size_pt;
        double stretch;
        bool fits;
    };
    const WordsRooms rooms{30, 20};
    for (const Case& c : {
             Case{10, 10, 12, 1, true},  // one line of 49 letters, 29.4 mm
             Case{16, 10, 12, 1, true},  // line 2: 30 letters, 18 mm
             Case{17, 11, 11, 1, true},  // 12 pt: 35 letters, 21 mm; 11 pt: 11 words, then 30 letters
             Case{18, 11, 11, 1, true}, Case{21, 13, 9, 1, true},  // 9 pt: 64 letters, then 40 (18 mm)
             Case{22, 13, 9, 20.0 / 20.25, true},                  // 45 letters, 20.25 mm: narrowed to 98.8 %
             Case{40, 0, 9, kMinWordsStretch, false},              // more than 10 % too wide
         }) {
        const std::vector<double> widths(c.words, 4 * 0.05);
        const WordsPlan plan = plan_words(widths, 0.05, rooms);
        if (c.fits) {
            EXPECT_EQ(plan.first_words, c.first_words) << c.words;
        }
        EXPECT_EQ(plan.size_pt, c.size_pt) << c.words;
        EXPECT_NEAR(plan.stretch, c.stretch, 1e-9) << c.words;
        EXPECT_EQ(plan.fits, c.fits) << c.words;
    }
    EXPECT_EQ(plan_words(std::vector<double>{}, 0.05, rooms).first_words, 0u);
}

class Filling : public ::testing::Test {
protected:
    ProgramDir dir;
    DocTemplate doc;
};

// An empty total, and one of zero ("0" and "Ноль руб. коп." would be no slip).
TEST_F(Filling, EmptyTotalChangesNothing) {
    for (const char* total : {"", "0", "0,00", " 0 "}) {
        dir.write_settings(kRequisites);
        SettingsStore zero_store(dir.path());
        EXPECT_EQ(fill(doc, make_entry(AccountKind::Budget, total, "", kOneRow), zero_store, ','), FillResult::NoTotal)
            << total;
    }
    dir.write_settings(kRequisites);
    SettingsStore store(dir.path());
    const DepositEntry entry = make_entry(AccountKind::Budget, "", "", kOneRow);
    EXPECT_EQ(fill(doc, entry, store, ','), FillResult::NoTotal);
    const DocTemplate fresh;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(doc.items()[i].caption(), fresh.items()[i].caption());
        EXPECT_EQ(doc.items()[i].enabled(), fresh.items()[i].enabled());
    }
    EXPECT_EQ(u(no_total_message()), "Не указана сумма");
    // Only the separator was read before the refusal.
    EXPECT_NE(dir.settings().find("ist_separator=, \r\n"), std::string::npos);
    EXPECT_EQ(dir.settings().find("cb_inn_type"), std::string::npos);
}

TEST_F(Filling, FreshSettingsFileGainsTheKeysInTheOrderTheyAreRead) {
    SettingsStore store(dir.path());
    ASSERT_EQ(fill(doc, make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow), store, ','),
              FillResult::Filled);
    EXPECT_EQ(dir.settings(),
              "ist_separator=, \r\ncb_inn_type=\r\nbd_inn=\r\ncb_font_size=\r\ncb_show_fon=\r\ncb_bic_type=\r\n"
              "cb_show_bic=\r\nbd_bic=\r\ncb_summ_type=\r\nbd_rs=\r\nbd_from=\r\nbd_bank=\r\nbd_to=\r\nbd_deb=\r\n"
              "cb_ist_summ=\r\nbd_ist=\r\ncb_show_private=\r\n");
    // Empty requisites print as nothing.
    EXPECT_EQ(doc.item(form::kInnValues[0]).caption(), "");
    EXPECT_EQ(u(doc.item(form::kSourceLines[0]).lines().at(0)), " Родительская плата 1234-56");
}

// The settings are read whole before the first item is set, so a stored
// option that is no integer leaves the template as it was.
TEST_F(Filling, FontSizeThatIsNoIntegerStopsBeforeAnythingIsSet) {
    dir.write_settings(with_options({"cb_font_size=abc"}));
    SettingsStore store(dir.path());
    EXPECT_EQ(
        message_of([&] { fill(doc, make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow), store, ','); }),
        message(Msg::NotAnInteger, {"abc"}));
    const DocTemplate fresh;
    for (const std::string_view name :
         {form::kDates[0], form::kInnValues[0], form::kTotalFigures[0], form::kAccounts[0]}) {
        EXPECT_EQ(doc.item(name).caption(), fresh.item(name).caption()) << name;
    }
    EXPECT_DOUBLE_EQ(doc.item(form::kPayers[0]).font().size_pt, 7);
    // The keys read before the bad one were added, those after it were not.
    EXPECT_NE(dir.settings().find("ist_separator=, \r\ncb_inn_type=\r\n"), std::string::npos);
    EXPECT_EQ(dir.settings().find("cb_show_fon"), std::string::npos);
}

// What fails first when both an option and an amount are bad: the option, as
// every setting is read before the first amount is needed.
TEST_F(Filling, ABadOptionFailsBeforeABadAmount) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        DepositEntry entry;
        const char* message;
    } cases[] = {
        {"the sums' option before the total",
         {"cb_summ_type=x"},
         make_entry(AccountKind::Budget, "12a", "", kOneRow),
         "«x» — не целое число: введите только цифры"},
        {"the partial sums' option before a row's amount",
         {"cb_show_private=y"},
         make_entry(AccountKind::Budget, "10,00", "Десять ", {{"s1", "A", "10"}, {"s2", "B", "x"}}),
         "«y» — не целое число: введите только цифры"},
        {"the amounts-in-sources option before a row's amount",
         {"cb_ist_summ=z"},
         make_entry(AccountKind::OffBudget, "10,00", "Десять ", {{"s1", "A", "1,5E2"}}),
         "«z» — не целое число: введите только цифры"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir fresh;
        fresh.write_settings(with_options(c.options));
        SettingsStore store(fresh.path());
        DocTemplate d;
        EXPECT_EQ(u(message_of([&] { fill(d, c.entry, store, ','); })), c.message);
        EXPECT_EQ(d.item(form::kDates[0]).caption(), DocTemplate().item(form::kDates[0]).caption());
    }
}

TEST_F(Filling, AmountThatIsNoNumberStopsTheDocument) {
    dir.write_settings(kRequisites);
    SettingsStore store(dir.path());
    const struct {
        DepositEntry entry;
        const char* message;
    } cases[] = {
        {make_entry(AccountKind::Budget, "12a", "", kOneRow),
         "Итоговая сумма: «12a» — не сумма в рублях и копейках (например 1234,56)"},
        {make_entry(AccountKind::Budget, "10,00", "Десять ", {{"s1", "A", "1,5E2"}}),
         "Сумма источника 1: «1,5E2» — не сумма в рублях и копейках (например 1234,56)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u(message_of([&] { fill(doc, c.entry, store, ','); })), c.message);
    }
}

// The amounts are read once, but a bad one stops the document where its first
// user needs it: the total in the amount fields, a row's amount in the source
// line when that prints amounts, else in the partial sums. The settings were
// all read (and a fresh file gained all their keys) before.
TEST_F(Filling, AnAmountThatIsNoNumberStopsAtItsFirstUse) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        DepositEntry entry;
        const char* message;
        const char* keys_read;    // the settings file after the failed filling
        const char* source_line;  // the announcement's sources line after it
        const char* figures;      // the announcement's total figures after it
    } cases[] = {
        {"the total, before the words",
         {},
         make_entry(AccountKind::Budget, "12a", "Слова", kOneRow),
         "Итоговая сумма: «12a» — не сумма в рублях и копейках (например 1234,56)",
         "ist_separator=, \r\ncb_inn_type=\r\nbd_inn=\r\ncb_font_size=\r\ncb_show_fon=\r\ncb_bic_type=\r\n"
         "cb_show_bic=\r\nbd_bic=\r\ncb_summ_type=\r\nbd_rs=\r\nbd_from=\r\nbd_bank=\r\nbd_to=\r\nbd_deb=\r\n"
         "cb_ist_summ=\r\nbd_ist=\r\ncb_show_private=\r\n",
         "Источник взноса - ",
         "56"},
        {"a row's amount in the source line, before the line is set",
         {},
         make_entry(AccountKind::Budget, "10,00", "Десять ", {{"s1", "A", "10"}, {"s2", "B", "x"}}),
         "Сумма источника 2: «x» — не сумма в рублях и копейках (например 1234,56)",
         "ist_separator=, \r\ncb_inn_type=\r\nbd_inn=\r\ncb_font_size=\r\ncb_show_fon=\r\ncb_bic_type=\r\n"
         "cb_show_bic=\r\nbd_bic=\r\ncb_summ_type=\r\nbd_rs=\r\nbd_from=\r\nbd_bank=\r\nbd_to=\r\nbd_deb=\r\n"
         "cb_ist_summ=\r\nbd_ist=\r\ncb_show_private=\r\n",
         "Источник взноса - ",
         "10"},
        {"a row's amount in the partial sums when the source line has none",
         {"cb_ist_summ=1"},
         make_entry(AccountKind::Budget, "10,00", "Десять ", {{"s1", "A", "10"}, {"s2", "B", "x"}}),
         "Сумма источника 2: «x» — не сумма в рублях и копейках (например 1234,56)",
         "cb_ist_summ=1\r\nist_separator=, \r\ncb_inn_type=\r\nbd_inn=\r\ncb_font_size=\r\ncb_show_fon=\r\n"
         "cb_bic_type=\r\ncb_show_bic=\r\nbd_bic=\r\ncb_summ_type=\r\nbd_rs=\r\nbd_from=\r\nbd_bank=\r\n"
         "bd_to=\r\nbd_deb=\r\nbd_ist=\r\ncb_show_private=\r\n",
         " s1, s2",
         "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir fresh;
        fresh.write_settings(c.options);
        SettingsStore store(fresh.path());
        DocTemplate d;
        EXPECT_EQ(u(message_of([&] { fill(d, c.entry, store, ','); })), c.message);
        EXPECT_EQ(fresh.settings(), c.keys_read);
        EXPECT_EQ(u(d.item(form::kSourceLines[0]).lines().at(0)), c.source_line);
        EXPECT_EQ(u(d.item(form::kTotalFigures[0]).caption()), c.figures);
    }
}

TEST_F(Filling, SecondDocumentUndoesWhatTheFirstSet) {
    dir.write_settings(with_options({"cb_inn_type=1", "cb_bic_type=2", "cb_summ_type=1", "cb_show_fon=1"}));
    {
        SettingsStore store(dir.path());
        fill(doc, make_entry(AccountKind::Budget, "1000,00", "Одна тысяча ", {{"s", "1", "1000"}}), store, ',');
    }
    EXPECT_FALSE(doc.item(form::kInnValues[0]).enabled());
    EXPECT_NEAR(doc.item(form::kOrderBank).width(), 25.31, 1e-9);
    EXPECT_EQ(doc.item(form::kTotalFigures[0]).caption(), "1000=");
    EXPECT_FALSE(doc.item("QRShape100").enabled());

    dir.write_settings(with_options({"cb_inn_type=0", "cb_bic_type=0", "cb_summ_type=0", "cb_show_fon=0"}));
    SettingsStore store(dir.path());
    fill(doc, make_entry(AccountKind::OffBudget, "1234,56", kWords1234, kOneRow), store, ',');
    EXPECT_TRUE(doc.item(form::kInnValues[0]).enabled());
    EXPECT_TRUE(doc.item(form::kInnCaptions[2]).enabled());
    EXPECT_FALSE(doc.item(form::kCreditBoxBicCaption).enabled());
    EXPECT_EQ(doc.item(form::kInnValues[0]).caption(), "7709999999");
    EXPECT_NEAR(doc.item(form::kOrderBank).width(), 40.13, 1e-9);
    EXPECT_FALSE(doc.item(form::kCodeFieldBicValue).enabled());
    EXPECT_FALSE(doc.item(form::kCodeFieldRule).enabled());
    EXPECT_EQ(doc.item(form::kTotalFigures[0]).caption(), "1234-56");
    EXPECT_TRUE(doc.item(form::kTotalFiguresLines[0]).enabled());
    EXPECT_TRUE(doc.item("QRShape100").enabled());
    EXPECT_TRUE(doc.item(form::kKopecks[0]).enabled());
    EXPECT_NEAR(doc.item(form::kWordsFirstLines[0]).left(), 19.93, 1e-9);
}

// A stored place that is none of the four prints no BIC: neither the template's sample nor the BIC a
// last document of the other kind left in its place.
TEST_F(Filling, ABicTypeOutsideTheFourPlacesPrintsNoBic) {
    for (const char* type : {"cb_bic_type=-1", "cb_bic_type=4", "cb_bic_type=x"}) {
        for (const bool after_a_document : {false, true}) {
            SCOPED_TRACE(std::string(type) + (after_a_document ? " after a document" : " first"));
            DocTemplate d;
            if (after_a_document) {
                dir.write_settings(with_options({"cb_bic_type=3", "cb_show_bic=1"}));
                SettingsStore store(dir.path());
                fill(d, make_entry(AccountKind::Budget, "1,00", "Один ", {{"s", "1", "1"}}), store, ',');
            }
            dir.write_settings(with_options({type}));
            SettingsStore store(dir.path());
            ASSERT_EQ(fill(d, make_entry(AccountKind::OffBudget, "1,00", "Один ", {{"s", "1", "1"}}), store, ','),
                      FillResult::Filled);
            for (const std::string_view item :
                 form::joined(form::joined(form::kCreditBoxBic, form::kCodeFieldBic),
                              form::names(form::kBankFieldBicWord, form::kBankFieldBicValue))) {
                EXPECT_FALSE(d.item(item).enabled()) << item;
            }
            EXPECT_NEAR(d.item(form::kOrderBank).width(), 40.13, 1e-9);
            // Nothing on the laid-out page is a sample BIC or the other kind's.
            for (const DisplayCommand& command : layout_page(d, kMetrics).commands) {
                if (const auto* text = std::get_if<DrawText>(&command)) {
                    EXPECT_EQ(text->text.find("12345678"), std::string::npos);
                    EXPECT_EQ(text->text.find("044525000"), std::string::npos);
                }
            }
        }
    }
}

// A filled slip carries no sample text of the template: every item of data is filled or not printed, under
// every combination of the options that decide which are printed.
TEST_F(Filling, NoSampleTextOfTheTemplateIsPrinted) {
    const DocTemplate built;
    // Every item of data.
    std::vector<std::string_view> samples;
    for (const form::Names group :
         {form::Names(form::kDates), form::Names(form::kInnValues), form::Names(form::kPayers),
          form::Names(form::kAccounts), form::Names(form::kBanks), form::Names(form::kTotalFigures),
          form::Names(form::kRecipients), form::Names(form::kWordsLines), form::Names(form::kKopecks),
          form::Names(form::kSourceLines), form::Names(form::kBicValues)}) {
        samples.insert(samples.end(), group.begin(), group.end());
    }
    samples.push_back(form::kDebitAccount);
    for (const char* inn : {"cb_inn_type=0", "cb_inn_type=1"}) {
        for (const char* bic : {"cb_bic_type=0", "cb_bic_type=1", "cb_bic_type=2", "cb_bic_type=3", "cb_bic_type=-1"}) {
            for (const char* total : {"1000,00", "1000,05"}) {
                SCOPED_TRACE(std::string(inn) + " " + bic + " " + total);
                // Data that is none of the samples.
                dir.write_settings({"bd_inn=1111", "bd_rs=22222222222222222222", "bd_from=Школа", "bd_bank=Банк",
                                    "bd_to=УФК", "bd_deb=33333", "bd_ist=Источник", "bd_bic=444444444", inn, bic,
                                    "cb_show_fon=1"});
                SettingsStore store(dir.path());
                DocTemplate d;
                ASSERT_EQ(fill(d, make_entry(AccountKind::Budget, total, "Тысяча ", {{"s", "1", "1000"}}), store, ','),
                          FillResult::Filled);
                for (const std::string_view name : samples) {
                    const DocItem& item = d.item(name);
                    if (!item.enabled()) {
                        continue;
                    }
                    const DocItem& sample = built.item(name);
                    if (item.kind() == ItemKind::Memo) {
                        EXPECT_NE(item.lines(), sample.lines()) << name;
                    } else {
                        EXPECT_NE(item.caption(), sample.caption()) << name;
                    }
                }
            }
        }
    }
}

// The options dialog stores the font size as typed, so "-5" is easy to store: it prints as 5 does, the
// texts upright in their boxes.
// The settings of one document come from one content of the file: while
// another program replaces the file again and again, no page mixes the
// requisites of two versions, and the texts the journal would record are the
// page's.
TEST(FillingWhileTheFileChanges, APageNeverMixesTwoVersionsOfTheSettings) {
    ProgramDir dir;
    // Every key the document reads is there, so the reading writes nothing.
    const auto version = [](const std::string& rs, const std::string& from) {
        std::string text = "bd_rs=" + rs + "\r\nbd_from=" + from + "\r\n";  // the first line of a key is read
        for (const std::string& line :
             with_options({"cb_show_fon=0", "cb_summ_type=0", "cb_inn_type=0", "cb_bic_type=0", "cb_font_size=7",
                           "cb_show_private=0", "cb_ist_summ=0", "cb_show_bic=0", "ist_separator=, "})) {
            text += w(line) + "\r\n";
        }
        return text;
    };
    const std::filesystem::path ini = dir.path() / "settings.ini";
    const std::string a = version("A1", "A2");
    const std::string b = version("B1", "B2");
    write_file_atomically(ini, a);
    test::FileReplacer writer(ini, a, b);
    const DepositEntry entry = make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow);
    // As many documents as it takes for the file to have changed a few times under them.
    for (int i = 0; i < 300 || (writer.writes() < 10 && !writer.failed()); ++i) {
        SettingsStore store(dir.path());
        DocTemplate doc;
        DocumentSettings settings;
        try {
            settings = read_settings_for(store, entry);
        } catch (const Error& e) {
            ADD_FAILURE() << u(e.what());
            continue;
        }
        EXPECT_EQ(fill_document(doc, entry, settings, ',', kMetrics), FillResult::Filled);
        const std::string page =
            doc.item(form::kAccounts[0]).caption() + "/" + doc.item(form::kPayers[0]).lines().at(0);
        EXPECT_TRUE(page == "A1/A2" || page == "B1/B2") << page;
        EXPECT_EQ(settings.texts[2].second + "/" + settings.texts[3].second, page);
    }
    writer.stop();
    EXPECT_EQ(writer.failure(), "");
}

TEST(FontSize, BelowOneThePageIsTheDefaultSizesPage) {
    const FixedMetrics metrics(0.05);
    const auto page = [&metrics](const char* size_line) {
        ProgramDir dir;
        std::vector<std::string> lines = with_options({size_line});
        lines.push_back("bd_from=" + std::string(40, 'X'));  // long enough to wrap at 5 points, not at 1
        dir.write_settings(lines);
        SettingsStore store(dir.path());
        DocTemplate doc;
        EXPECT_EQ(fill(doc, make_entry(AccountKind::Budget, "1234,56", kWords1234, kOneRow), store, ','),
                  FillResult::Filled);
        return layout_page(doc, metrics).commands;
    };
    const std::vector<DisplayCommand> five = page("cb_font_size=5");
    for (const char* size :
         {"cb_font_size=-5", "cb_font_size=-1", "cb_font_size=0", "cb_font_size=", "cb_font_size=-2147483648"}) {
        EXPECT_TRUE(page(size) == five) << size;
    }
    EXPECT_FALSE(page("cb_font_size=1") == five) << "a size of 1 is a size";
}

// Every figure of the slip is made from the kopecks of its rows: an entry an
// earlier version stored with "1,005" in four rows reopens as 1,01 each, and
// the partial sums, the source line and the total add up to the kopeck.
TEST(KopeckTables, EveryFigureAddsUpFromTheRows) {
    const struct {
        const char* name;
        std::vector<std::array<const char*, 3>> rows;  // as an earlier version stored them
        const char* total;
        std::vector<const char*> partial_sums;
        const char* source_line;
    } cases[] = {
        {"1,005 in four rows",
         {{"a", "130", "1,005"}, {"b", "130", "1,005"}, {"c", "130", "1,005"}, {"d", "140", "1,005"}},
         "4-04",
         {"3-03", "1-01"},
         " a 1-01, b 1-01, c 1-01, d 1-01"},
        {"1,125 twice", {{"a", "A", "1,125"}, {"b", "A", "1,125"}}, "2-26", {"2-26"}, " a 1-13, b 1-13"},
        {"1234,565", {{"a", "A", "1234,565"}}, "1234-57", {"1234-57"}, " a 1234-57"},
        {"typed amounts",
         {{"a", "A", "250.25"}, {"b", "B", "1 000"}, {"c", "A", "0,05"}},
         "1250-30",
         {"250-30", "1000"},
         " a 250-25, b 1000=, c 0-05"},
    };
    const auto kopecks = [](const std::string& figures) {  // "R-KK" or "R"
        const std::size_t dash = figures.find('-');
        return dash == std::string::npos
                   ? std::stol(figures) * 100
                   : std::stol(figures.substr(0, dash)) * 100 + std::stol(figures.substr(dash + 1));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryModel model(AccountKind::Budget, ',');
        refill_entry(model, make_entry(AccountKind::Budget, "", "", c.rows));
        ProgramDir dir;
        SettingsStore store(dir.path());
        DocTemplate doc;
        ASSERT_EQ(fill(doc, model.entry(), store, ','), FillResult::Filled);
        for (const std::string_view total : form::kTotalFigures) {
            EXPECT_EQ(doc.item(total).caption(), c.total) << total;
        }
        long parts = 0;
        for (std::size_t g = 0; g < 4; ++g) {
            const std::string printed = doc.item(form::kPartialRows.at(g).sum).caption();
            EXPECT_EQ(printed, g < c.partial_sums.size() ? c.partial_sums[g] : "") << g;
            if (!printed.empty()) {
                parts += kopecks(printed);
            }
        }
        EXPECT_EQ(parts, kopecks(c.total)) << "the parts add up to the total";
        for (const std::string_view memo : form::kSourceLines) {
            EXPECT_EQ(u(doc.item(memo).lines().at(0)), c.source_line) << memo;
        }
    }
}

// A typed amount is rubles and at most two kopeck digits below a milliard;
// anything else stops the document with a message naming its field.
TEST(KopeckTables, AnAmountThatIsNoSumStopsTheDocumentNamingItsField) {
    const struct {
        std::vector<std::array<const char*, 3>> rows;
        const char* total;
        const char* message;
    } cases[] = {
        {{{"a", "A", "1E-3"}}, "1,00", "Сумма источника 1: «1E-3» — не сумма в рублях и копейках (например 1234,56)"},
        {{{"a", "A", "1"}, {"b", "B", "-5"}},
         "1,00",
         "Сумма источника 2: «-5» — не сумма в рублях и копейках (например 1234,56)"},
        {{{"a", "A", "1"}, {"", "", ""}, {"c", "C", "1,5E2"}},
         "1,00",
         "Сумма источника 3: «1,5E2» — не сумма в рублях и копейках (например 1234,56)"},
        {{{"a", "A", "1"}},
         "1000000000",
         "Итоговая сумма: миллиард рублей или больше — такую сумму бланк прописью не вмещает"},
        {{{"a", "A", "1"}}, "1,005", "Итоговая сумма: «1,005» — не сумма в рублях и копейках (например 1234,56)"},
    };
    for (const auto& c : cases) {
        ProgramDir dir;
        SettingsStore store(dir.path());
        DocTemplate doc;
        EXPECT_EQ(u(message_of(
                      [&] { (void)fill(doc, make_entry(AccountKind::OffBudget, c.total, "", c.rows), store, ','); })),
                  c.message);
    }
}

TEST(GroupByCode, GroupsNamedRowsInOrderOfFirstAppearance) {
    DepositEntry entry;
    entry.sources = {DepositSource{"a", "1", "100"}, DepositSource{"b", "2", "50"}, DepositSource{"c", "2", "25,5"},
                     DepositSource{"d", "1", "0,5"}};
    const auto groups = group_by_code(entry.sources, EntryAmounts(entry, ',').rows);
    EXPECT_EQ(groups[0].code, "1");
    EXPECT_EQ(groups[0].sum, Kopecks(10050));
    EXPECT_EQ(groups[1].code, "2");
    EXPECT_EQ(groups[1].sum, Kopecks(7550));
    EXPECT_FALSE(groups[2].in_use);
    EXPECT_EQ(groups[3].sum, Kopecks());
}

}  // namespace
}  // namespace tarilon
