// The edition of 2014 beside the older layout: its fields in every part, filled from the right data and inside
// their part; the checks that make a slip bank-proof, over both layouts; the choice of the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/document_filling.h"
#include "document/form2014.h"
#include "document/page_layout.h"
#include "scratch_fs.h"
#include "settings/settings_keys.h"
#include "support.h"
#include "text/amount_words.h"
#include "text/money_format.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

using form2014::item;
using form2014::kParts;
using test::u;
using test::w;

// Every character the same width, lines 0.4 mm per point high.
class FixedMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        return 0.15 * font.size_pt * static_cast<double>(text.size());
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }
};

const FixedMetrics kMetrics;

class Folder {
public:
    explicit Folder(const std::vector<std::string>& lines) {
        std::ofstream out(path() / "settings.ini", std::ios::binary);
        for (const std::string& line : lines) {
            out << w(line) << "\r\n";
        }
    }
    const std::filesystem::path& path() const { return scratch_.path(); }
    std::string settings() const {
        std::ifstream in(path() / "settings.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    test::ScratchDir scratch_;
};

const std::vector<std::string> kSchool = {
    "bd_inn=5408123456",
    "bd_rs=40701810900001000123",
    "bd_from=МБОУ СОШ № 112",
    "bd_bank=Сибирское ГУ Банка России",
    "bd_to=УФК по Новосибирской области (МБОУ СОШ № 112)",
    "bd_deb=20202",
    "bd_ist=Источник взноса -",
    "bd_bic=015004950",
};

std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The budget tab with up to four rows; the total and its words as the tab writes them.
DepositEntry entry_of(std::vector<std::array<const char*, 3>> rows, const char* number = "7") {
    DepositEntry e;
    e.account_kind = AccountKind::Budget;
    e.date_text = w("19 декабря 2026г.");
    e.number = number;
    Kopecks total;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        e.sources[i] = DepositSource{w(rows[i][0]), w(rows[i][1]), w(rows[i][2])};
        total += parse_amount(w(rows[i][2]), ',', "x");
    }
    e.total_text = std::to_string(total.rubles()) + "," + kopeck_digits(total);
    e.total_words = amount_to_words(total);
    return e;
}

DocTemplate filled(const Folder& folder, const DepositEntry& entry) {
    SettingsStore store(folder.path());
    DocTemplate doc;
    EXPECT_EQ(fill_document(doc, entry, read_settings_for(store, entry), ',', kMetrics), FillResult::Filled);
    return doc;
}

std::string text_of(const DocItem& i) { return u(i.kind() == ItemKind::Memo ? i.lines().at(0) : i.caption()); }

// Each part's band down the sheet: from its top to the black bar before the next.
struct Band {
    double top, bottom;
};
Band band(const DocTemplate& doc, int part) {
    const double first = 10.58;
    const double last = 197.38;
    const auto bar = [&doc](const char* name) { return doc.item(name); };
    switch (part) {
        case 1:
            return {first, bar("part_bar_1").top()};
        case 2:
            return {bar("part_bar_1").top() + bar("part_bar_1").height(), bar("part_bar_2").top()};
        default:
            return {bar("part_bar_2").top() + bar("part_bar_2").height(), last};
    }
}

// Every field of the edition with data, in every part: shown, filled from its
// requisite or the entry, its box inside the block and inside its own part,
// and drawn whole.
TEST(Form2014, EveryFieldOfThEditionIsInEachPartFilledFromItsData) {
    const Folder folder(with(kSchool, {"cb_form_type=1", "bd_dbank=ПАО Сбербанк", "bd_dbic=045004641"}));
    const DepositEntry entry = entry_of({{"Родительская плата", "16", "1234,56"}, {"Прочие поступления", "32", "10"}});
    const DocTemplate doc = filled(folder, entry);
    ASSERT_EQ(doc.edition(), FormEdition::Current2014);
    struct Field {
        std::string field;  // the item of part N is field + "_N"
        std::string text;
    };
    const std::vector<Field> fields = {
        {"okud", "0402001"},
        {"number", "7"},
        {"date", "19 декабря 2026г."},
        {"payer", "МБОУ СОШ № 112"},
        {"total", "1244-56"},
        {"recipient", "УФК по Новосибирской области (МБОУ СОШ № 112)"},
        {"inn", "5408123456"},
        {"debit", "20202"},
        {"credit", "40701810900001000123"},
        {"depositor_bank", "ПАО Сбербанк"},
        {"depositor_bic", "045004641"},
        {"bank", "Сибирское ГУ Банка России"},
        {"bic", "015004950"},
        {"words_1", u(entry.total_words).substr(0, u(entry.total_words).size() - 1) + "  "},
        {"kopecks", "56"},
        {"source_name_1", "Родительская плата"},
        {"source_code_1", "16"},
        {"source_sum_1", "1234-56"},
        {"source_name_2", "Прочие поступления"},
        {"source_code_2", "32"},
        {"source_sum_2", "10="},
        {"source_sum_3", ""},
        {"sign_depositor", "Подпись вносителя"},
    };
    const DisplayList page = layout_page(doc, kMetrics);
    EXPECT_TRUE(page.unfitted.empty()) << page.unfitted.front();
    for (int part = 1; part <= kParts; ++part) {
        const Band b = band(doc, part);
        for (const Field& f : fields) {
            // A row of the table is "source_name_<part>_<row>".
            std::string name = f.field;
            if (name.starts_with("source_")) {
                const std::string row = name.substr(name.rfind('_') + 1);
                name = item(name.substr(0, name.rfind('_')), part, std::stoi(row));
            } else {
                name = item(name, part);
            }
            SCOPED_TRACE(name);
            const DocItem* i = doc.find(name);
            ASSERT_NE(i, nullptr);
            EXPECT_TRUE(i->enabled());
            EXPECT_EQ(text_of(*i), f.text);
            EXPECT_GE(i->left(), 19.9);
            EXPECT_LE(i->left() + i->width(), 144.7);
            EXPECT_GE(i->top(), b.top);
            EXPECT_LE(i->top() + i->height(), b.bottom);
        }
    }
    EXPECT_EQ(text_of(doc.item(form2014::kStubNumber)), "7");
}

// The groups of items each check reads, by layout.
struct Layout {
    const char* name;
    FormEdition edition;
    std::vector<std::string> totals;   // the sum in figures of every part
    std::vector<std::string> words_1;  // the words lines of every part that prints them
    std::vector<std::string> words_2;
    std::vector<std::string> kopecks;
    std::vector<std::string> sums;  // the sums by code (the order's partial sums, or every part's table)
    std::vector<std::string> payers;
};

std::vector<std::string> parts(const char* field) {
    std::vector<std::string> out;
    for (int part = 1; part <= kParts; ++part) {
        out.push_back(item(field, part));
    }
    return out;
}

std::vector<std::string> table_sums() {
    std::vector<std::string> out;
    for (int part = 1; part <= kParts; ++part) {
        for (int row = 1; row <= form2014::kSourceRows; ++row) {
            out.push_back(item("source_sum", part, row));
        }
    }
    return out;
}

const Layout kLayouts[] = {
    {"old",
     FormEdition::Old,
     {"QRLabel3", "QRLabel21", "QRLabel42"},
     {"QRLabel6", "QRLabel30"},
     {"QRLabel72", "QRLabel71"},
     {"QRLabel62", "QRLabel61"},
     {"QRLabel60", "QRLabel64", "QRLabel65", "QRLabel66"},
     {"QRMemo6", "QRMemo9", "QRMemo13"}},
    {"2014", FormEdition::Current2014, parts("total"), parts("words_1"), parts("words_2"), parts("kopecks"),
     table_sums(), parts("payer")},
};

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

class BankProof : public ::testing::TestWithParam<Layout> {};

// A long total on four sources: the same figures and words in every part, the
// words whole on whole words, the kopecks those of the total, the sums by code
// adding up to the total, and a payer too long for its box named above the page.
TEST_P(BankProof, EveryPartSaysTheSameAndAddsUp) {
    const Layout& l = GetParam();
    const std::string choice = l.edition == FormEdition::Current2014 ? "cb_form_type=1" : "cb_form_type=0";
    std::string long_payer;
    for (int i = 0; i < 300; ++i) {
        long_payer += "Ж";
    }
    std::vector<std::string> lines = with(kSchool, {choice});
    lines[2] = "bd_from=" + long_payer;
    const Folder folder(lines);
    const DepositEntry entry = entry_of({{"Родительская плата за присмотр и уход", "16", "187450,50"},
                                         {"Возврат подотчётных сумм", "32", "3215"},
                                         {"Возмещение ущерба", "35", "1200,17"},
                                         {"Возврат заработной платы", "16", "998765,99"}});
    const DocTemplate doc = filled(folder, entry);
    ASSERT_EQ(doc.edition(), l.edition);
    const auto same = [&doc](const std::vector<std::string>& names, bool font) {
        for (const std::string& name : names) {
            EXPECT_EQ(doc.item(name).caption(), doc.item(names.front()).caption()) << name;
            EXPECT_EQ(doc.item(name).enabled(), doc.item(names.front()).enabled()) << name;
            if (font) {
                EXPECT_EQ(doc.item(name).font(), doc.item(names.front()).font()) << name;
            }
        }
    };
    same(l.totals, false);  // the older layout's order prints its total larger
    same(l.kopecks, false);
    same(l.words_1, true);
    same(l.words_2, true);
    EXPECT_EQ(doc.item(l.words_1.front()).font(), doc.item(l.words_2.front()).font());
    EXPECT_EQ(u(doc.item(l.totals.front()).caption()), "1190631-66");
    EXPECT_EQ(u(doc.item(l.kopecks.front()).caption()), "66");
    // The words of both lines are the total's words, none cut.
    std::string both = doc.item(l.words_1.front()).caption();
    if (doc.item(l.words_2.front()).enabled()) {
        both += " " + doc.item(l.words_2.front()).caption();
    }
    EXPECT_EQ(words_of(both), words_of(entry.total_words));
    Kopecks sums;
    for (std::size_t i = 0; i < l.sums.size(); ++i) {
        std::string text = doc.item(l.sums[i]).caption();
        if (!text.empty()) {
            text = text.substr(0, text.find_last_not_of('=') + 1);
            std::replace(text.begin(), text.end(), '-', ',');
            sums += parse_amount(text, ',', "sum");
        }
    }
    const std::size_t copies = l.edition == FormEdition::Current2014 ? kParts : 1;
    EXPECT_EQ(sums.count(), parse_amount(entry.total_text, ',', "total").count() * static_cast<std::int64_t>(copies));
    const DisplayList page = layout_page(doc, kMetrics);
    for (const std::string& words : l.words_1) {
        EXPECT_EQ(std::count(page.unfitted.begin(), page.unfitted.end(), words), 0) << words;
    }
    for (const std::string& payer : l.payers) {
        EXPECT_EQ(std::count(page.unfitted.begin(), page.unfitted.end(), payer), 1) << payer;
    }
    EXPECT_NE(u(unfitted_message(page.unfitted)).find("От кого"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, BankProof, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                             return param.param.edition == FormEdition::Old ? std::string("Old") : std::string("Y2014");
                         });

// The layout a folder's settings choose: the current edition for a stored 1
// only; the key is read without being added, and the journal's texts of the
// document carry it, so a reprint of an older slip (no such text) prints the
// older layout.
TEST(FormChoice, OnlyAStoredOneChoosesTheCurrentEditionAndReadingAddsNoKey) {
    struct Case {
        const char* line;  // nullptr: no such line
        FormEdition edition;
    };
    for (const Case& c : {Case{nullptr, FormEdition::Old}, Case{"cb_form_type=", FormEdition::Old},
                          Case{"cb_form_type=0", FormEdition::Old}, Case{"cb_form_type=1", FormEdition::Current2014},
                          Case{"cb_form_type=01", FormEdition::Old}, Case{"cb_form_type=yes", FormEdition::Old}}) {
        SCOPED_TRACE(c.line != nullptr ? c.line : "none");
        const Folder folder(c.line != nullptr ? with(kSchool, {c.line}) : kSchool);
        const DepositEntry entry = entry_of({{"Родительская плата", "16", "100"}});
        SettingsStore store(folder.path());
        const DocumentSettings settings = read_settings_for(store, entry);
        EXPECT_EQ(settings.options.edition, c.edition);
        EXPECT_EQ(folder.settings().find("cb_form_type") != std::string::npos, c.line != nullptr);
        EXPECT_EQ(recorded_document_settings(entry.account_kind, settings.texts).options.edition, c.edition);
        EXPECT_EQ(filled(folder, entry).edition(), c.edition);
    }
    std::vector<SettingText> older_slip = {{"bd_inn", "1"}};
    EXPECT_EQ(recorded_document_settings(AccountKind::Budget, older_slip).options.edition, FormEdition::Old);
}

// The depositor's bank: the kind's own keys, read without being added, and
// recorded with the slip; a folder without them prints the fields empty.
TEST(FormChoice, TheDepositorsBankIsTheKindsOwnAndReadingAddsNoKey) {
    const DepositEntry budget = entry_of({{"Родительская плата", "16", "100"}});
    DepositEntry off_budget = budget;
    off_budget.account_kind = AccountKind::OffBudget;
    const Folder stored(
        with(kSchool, {"cb_form_type=1", "bd_dbank=ПАО Сбербанк", "bd_dbic=045004641", "vb_dbank=Банк ВТБ (ПАО)"}));
    SettingsStore store(stored.path());
    const DocumentSettings b = read_settings_for(store, budget);
    EXPECT_EQ(u(b.requisites.depositor_bank), "ПАО Сбербанк");
    EXPECT_EQ(b.requisites.depositor_bic, "045004641");
    const DocumentSettings v = read_settings_for(store, off_budget);
    EXPECT_EQ(u(v.requisites.depositor_bank), "Банк ВТБ (ПАО)");
    EXPECT_EQ(v.requisites.depositor_bic, "");
    EXPECT_EQ(stored.settings().find("vb_dbic"), std::string::npos) << "no key is added";
    EXPECT_EQ(u(recorded_document_settings(AccountKind::Budget, b.texts).requisites.depositor_bank), "ПАО Сбербанк");

    const Folder none(with(kSchool, {"cb_form_type=1"}));
    const DocTemplate doc = filled(none, budget);
    for (int part = 1; part <= kParts; ++part) {
        EXPECT_EQ(text_of(doc.item(item("depositor_bank", part))), "");
        EXPECT_EQ(text_of(doc.item(item("depositor_bic", part))), "");
    }
    EXPECT_EQ(none.settings().find("dbank"), std::string::npos);
}

// One template of the run serves both layouts: filled for the other layout it
// is rebuilt, and filled back it is again the older layout as built.
TEST(FormChoice, TheRunsTemplateFollowsEachDocumentsLayout) {
    const DepositEntry entry = entry_of({{"Родительская плата", "16", "100"}});
    const Folder current(with(kSchool, {"cb_form_type=1"}));
    const Folder old(kSchool);
    DocTemplate doc;
    SettingsStore current_store(current.path());
    ASSERT_EQ(fill_document(doc, entry, read_settings_for(current_store, entry), ',', kMetrics), FillResult::Filled);
    EXPECT_EQ(doc.edition(), FormEdition::Current2014);
    EXPECT_EQ(doc.find("QRLabel3"), nullptr);
    SettingsStore old_store(old.path());
    ASSERT_EQ(fill_document(doc, entry, read_settings_for(old_store, entry), ',', kMetrics), FillResult::Filled);
    EXPECT_EQ(doc.edition(), FormEdition::Old);
    const DocTemplate fresh = filled(old, entry);
    ASSERT_EQ(doc.size(), fresh.size());
    for (std::size_t i = 0; i < doc.size(); ++i) {
        EXPECT_EQ(doc.items()[i].caption(), fresh.items()[i].caption()) << doc.items()[i].name();
        EXPECT_EQ(doc.items()[i].enabled(), fresh.items()[i].enabled()) << doc.items()[i].name();
    }
}

// The warning above the page names the fields of the edition that hold data, each once.
TEST(Form2014, TheUnfittedWarningNamesItsFields) {
    const std::string said = u(unfitted_message(
        {item("payer", 1), item("payer", 2), item("bank", 3), item("source_name", 2, 4), item("words_rule", 1)}));
    EXPECT_EQ(said, "Не помещается на бланке: От кого, Наименование банка-получателя, Источник поступления");
    EXPECT_EQ(form2014::field_name(item("words_1_bar_1", 1)), nullptr);
    EXPECT_EQ(form2014::field_name("payer_4"), nullptr);
}

}  // namespace
}  // namespace tarilon
