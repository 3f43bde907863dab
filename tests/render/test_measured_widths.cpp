// The real font's text widths summed from each character's advance are the widths of the texts shaped whole: for
// every pair of characters in every style, and for whole pages laid out, command for command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/doc_template.h"
#include "document/document_filling.h"
#include "document/page_layout.h"
#include "gui_app_test.h"
#include "render/qt_font_metrics.h"
#include "scratch_fs.h"
#include "settings/settings_store.h"
#include "support.h"
#include "text/amount_words.h"

namespace tarilon {
namespace {

using test::w;

// The same metrics, every text shaped whole: the widths before any table of advances.
class ShapedMetrics final : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        return real_.shaped_width_mm(text, font);
    }
    double line_height_mm(const FontSpec& font) const override { return real_.line_height_mm(font); }

private:
    QtFontMetrics real_;
};

FontSpec style(bool bold, bool italic, bool underline = false) {
    FontSpec f;
    f.size_pt = 8;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

class MeasuredWidths : public test::GuiAppTest {};

// A kerning pair, a ligature or a space that shapes differently beside some
// letter would show here as a pair whose width is not its two advances.
TEST_F(MeasuredWidths, EveryPairOfCharactersIsAsWideAsShapedWholeInEveryStyle) {
    const QtFontMetrics metrics;
    for (const FontSpec& font :
         {style(false, false), style(true, false), style(false, true), style(true, true), style(false, false, true)}) {
        int mismatches = 0;
        for (int a = 32; a < 256; ++a) {  // the control characters are shaped with their text anyway
            for (int b = 32; b < 256; ++b) {
                const std::string pair{static_cast<char>(a), static_cast<char>(b)};
                const double summed = metrics.text_width_mm(pair, font);
                const double shaped = metrics.shaped_width_mm(pair, font);
                if (summed != shaped && ++mismatches <= 5) {
                    ADD_FAILURE() << "bytes " << a << ", " << b << " bold " << font.bold << " italic " << font.italic
                                  << ": " << summed << " mm summed, " << shaped << " mm shaped";
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "bold " << font.bold << " italic " << font.italic;
    }
}

// Characters whose room depends on their neighbours are measured with their
// text: a soft hyphen inside a word takes none, a tab reaches the next stop.
TEST_F(MeasuredWidths, ATextWithACharacterOfNoOwnAdvanceIsShapedWhole) {
    const QtFontMetrics metrics;
    const FontSpec font = style(false, false);
    const std::string soft_hyphen = w("пере") + "\xAD" + w("нос");
    for (const std::string& text :
         {soft_hyphen, std::string("a\tb"), std::string("x\x98y"), std::string("\r"), w("ОРДЕР №") + "\x01"}) {
        EXPECT_EQ(metrics.text_width_mm(text, font), metrics.shaped_width_mm(text, font)) << text;
    }
    EXPECT_EQ(metrics.text_width_mm(soft_hyphen, font), metrics.text_width_mm(w("перенос"), font));
}

// Long texts: every character of the code page, the words of the form, Latin
// words with the letters of the usual ligatures.
TEST_F(MeasuredWidths, LongTextsAreAsWideAsShapedWhole) {
    std::string every_byte;
    for (int c = 32; c < 256; ++c) {
        every_byte += static_cast<char>(c);
    }
    const QtFontMetrics metrics;
    for (const FontSpec& font : {style(false, false), style(true, false), style(true, true)}) {
        for (const std::string& text :
             {every_byte, w("Одна тысяча семьсот тридцать четыре рубля 56 копеек   "),
              std::string("office affluent fjord ffi ffl Th fi-fl  "), w("ГРКЦ ГУ Банка России по г. Москве, «№ 5»")}) {
            EXPECT_EQ(metrics.text_width_mm(text, font), metrics.shaped_width_mm(text, font)) << text;
        }
    }
}

// A page's settings and entry.
struct Fill {
    const char* name;
    std::vector<std::string> settings;  // UTF-8 lines
    AccountKind kind;
    const char* total;
    std::vector<std::array<std::string, 3>> rows;  // UTF-8: name, code, amount
};

std::string long_text(const char* word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += word;
    }
    return text;
}

const std::vector<std::string> kRequisites = {
    "ist_separator=, ",
    "bd_inn=7701234567",
    "bd_rs=40501810400000000207",
    "bd_from=МБОУ Средняя общеобразовательная школа № 5 имени А. С. Пушкина",
    "bd_bank=ГРКЦ ГУ Банка России по г. Москве",
    "bd_to=УФК по г. Москве (МБОУ Школа № 5, лицевой счет 20736Ц41280)",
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

std::vector<std::string> with(std::vector<std::string> options) {
    std::vector<std::string> lines = kRequisites;
    lines.insert(lines.end(), options.begin(), options.end());
    return lines;
}

std::vector<Fill> fills() {
    return {
        {"budget, one row",
         with({"cb_font_size=7", "cb_summ_type=0"}),
         AccountKind::Budget,
         "1234,56",
         {{"Родительская плата", "130", "1234,56"}}},
        {"budget, four rows, options on",
         with({"cb_font_size=9", "cb_show_fon=1", "cb_show_bic=1", "cb_bic_type=2", "cb_summ_type=1", "cb_ist_summ=1",
               "cb_inn_type=1", "cb_show_private=1"}),
         AccountKind::Budget,
         "399999996",
         {{"Родительская плата за содержание детей", "130", "99999999"},
          {"Аренда помещений", "120", "99999999"},
          {"Платные образовательные услуги", "130", "99999999"},
          {"Пожертвования", "150", "99999999"}}},
        {"offbudget, small font",
         with({"cb_font_size=5", "cb_bic_type=3"}),
         AccountKind::OffBudget,
         "500",
         {{"Аренда", "120", "500"}}},
        {"offbudget, long names",
         with({"cb_font_size=8", "vb_from=" + long_text("Очень-длинное-название ", 12)}),
         AccountKind::OffBudget,
         "377777777,77",
         {{long_text("слово-слово слово ", 20), "130", "377777777,77"}}},
    };
}

void expect_same_page(const DocTemplate& doc, const std::string& what) {
    const QtFontMetrics summed;
    const ShapedMetrics shaped;
    const DisplayList a = layout_page(doc, summed);
    const DisplayList b = layout_page(doc, shaped);
    ASSERT_EQ(a.commands.size(), b.commands.size()) << what;
    ASSERT_GT(a.commands.size(), 100u) << what;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        EXPECT_TRUE(a.commands[i] == b.commands[i]) << what << ": command " << i;
    }
    EXPECT_EQ(a.page_width_mm, b.page_width_mm);
    EXPECT_EQ(a.page_height_mm, b.page_height_mm);
}

TEST_F(MeasuredWidths, TheTemplatesPageIsLaidOutAsWithShapedTexts) {
    const DocTemplate doc;
    expect_same_page(doc, "template");
}

TEST_F(MeasuredWidths, FilledPagesAreLaidOutAsWithShapedTexts) {
    for (const Fill& fill : fills()) {
        test::ScratchDir dir;
        {
            std::ofstream out(dir.path() / "settings.ini", std::ios::binary);
            for (const std::string& line : fill.settings) {
                out << w(line) << "\r\n";
            }
        }
        DepositEntry entry;
        entry.account_kind = fill.kind;
        entry.date_text = w("19 декабря 2026г.");
        entry.total_text = fill.total;
        entry.total_words = amount_to_words(fill.total);
        for (std::size_t i = 0; i < fill.rows.size(); ++i) {
            entry.sources[i] = DepositSource{w(fill.rows[i][0]), fill.rows[i][1], fill.rows[i][2]};
        }
        SettingsStore store(dir.path());
        DocTemplate doc;
        ASSERT_EQ(fill_document(doc, entry, store, ','), FillResult::Filled) << fill.name;
        expect_same_page(doc, fill.name);
    }
}

// Texts far longer than their boxes, with words longer than a line: the wrap measures the most candidates.
TEST_F(MeasuredWidths, LongWrappedTextsAreLaidOutAsWithShapedTexts) {
    DocTemplate doc;
    const std::string text = w(long_text("word-word слово ", 30) + long_text("Длинноесловобезпробелов", 5));
    for (const char* name :
         {"QRMemo5", "QRMemo6", "QRMemo7", "QRMemo8", "QRMemo9", "QRMemo11", "QRMemo13", "QRMemo14"}) {
        doc.item(name).clear_lines();
        doc.item(name).add_line(text);
    }
    expect_same_page(doc, "long texts");
}

}  // namespace
}  // namespace tarilon
