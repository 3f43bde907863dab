// The real font's text widths summed from each character's advance are the widths of the texts shaped whole: for
// every pair of characters in every style, and for whole pages laid out, command for command.
#include <gtest/gtest.h>

#include <string>

#include "document/doc_template.h"
#include "document/page_layout.h"
#include "filled_pages.h"
#include "gui_app_test.h"
#include "render/qt_font_metrics.h"
#include "support.h"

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
    for (const test::Fill& fill : test::fills()) {
        DocTemplate doc;
        test::fill_page(doc, fill);
        expect_same_page(doc, fill.name);
    }
}

// Texts far longer than their boxes, with words longer than a line: the wrap measures the most candidates.
TEST_F(MeasuredWidths, LongWrappedTextsAreLaidOutAsWithShapedTexts) {
    DocTemplate doc;
    const std::string text = w(test::long_text("word-word слово ", 30) + test::long_text("Длинноесловобезпробелов", 5));
    for (const char* name :
         {"QRMemo5", "QRMemo6", "QRMemo7", "QRMemo8", "QRMemo9", "QRMemo11", "QRMemo13", "QRMemo14"}) {
        doc.item(name).clear_lines();
        doc.item(name).add_line(text);
    }
    expect_same_page(doc, "long texts");
}

}  // namespace
}  // namespace tarilon
