// Every text of data in its box with the real font, or said: over-long cases of each item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/form_items.h"
#include "document/page_layout.h"
#include "filled_pages.h"
#include "gui_app_test.h"
#include "image_probe.h"
#include "render/page_render.h"

namespace tarilon {
namespace {

constexpr double kEps = 1e-6;

class DataFit : public test::GuiAppTest {
protected:
    // The template filled from the settings (UTF-8 lines) and rows.
    DocTemplate filled(const std::vector<std::string>& settings, const char* total,
                       const std::vector<std::array<std::string, 3>>& rows) {
        DocTemplate doc;
        test::fill_page(doc, test::Fill{"case", settings, AccountKind::Budget, total, rows});
        return doc;
    }
    // Where the drawn text of an item ends on the right, and whether it is whole.
    struct Drawn {
        double right = 0;
        double bottom = 0;
        bool whole = true;
    };
    Drawn drawn(const DocItem& item) const {
        const TextLayout layout = layout_text(item, metrics);
        Drawn d;
        d.whole = layout.whole;
        for (std::size_t i = 0; i < layout.drawn_lines; ++i) {
            d.right = std::max(d.right,
                               layout.left + metrics.text_width_mm(layout.lines[i], layout.font) * layout.stretches[i]);
        }
        d.bottom = item.top() + static_cast<double>(layout.drawn_lines) * metrics.line_height_mm(layout.font);
        return d;
    }
    static bool said(const DocTemplate& doc, const QtFontMetrics& m, std::string_view name) {
        const DisplayList page = layout_page(doc, m);
        return std::find(page.unfitted.begin(), page.unfitted.end(), name) != page.unfitted.end();
    }
    const QtFontMetrics metrics;
};

// The partial sums end before the rule between "частные" and "символы"
// (128.41 mm), whole, in smaller or narrower type where they must.
TEST_F(DataFit, PartialSumsEndBeforeTheRuleOfTheirColumn) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* total;
        std::vector<std::array<std::string, 3>> rows;
        const char* printed;  // the first partial sum
    };
    const Case cases[] = {
        {"two rows of one code", {}, "100000000,01", {{"A", "11", "99999999"}, {"B", "11", "1,01"}}, "100000000-01"},
        {"the same, ending in =",
         {"cb_summ_type=1"},
         "100000000,01",
         {{"A", "11", "99999999"}, {"B", "11", "1,01"}},
         "100000000-01="},
        {"the largest amount", {}, "999999999,99", {{"A", "11", "999999999,99"}}, "999999999-99"},
        {"the largest amount, ending in =",
         {"cb_summ_type=1"},
         "999999999,99",
         {{"A", "11", "999999999,99"}},
         "999999999-99="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocTemplate doc = filled(test::with_requisites(c.options), c.total, c.rows);
        const DocItem& sum = doc.item(form::kPartialRows[0].sum);
        EXPECT_EQ(test::u(sum.caption()), c.printed);
        const Drawn d = drawn(sum);
        EXPECT_TRUE(d.whole);
        EXPECT_LE(d.right, 128.41 + kEps);
        EXPECT_FALSE(said(doc, metrics, sum.name()));
    }
}

// A code ends before the table's right border (145.52 mm): a long one in
// smaller or narrower type; one even the smallest type cannot hold is cut at
// the border and said.
TEST_F(DataFit, CodesEndBeforeTheRightBorder) {
    struct Case {
        const char* code;
        bool whole;
    };
    const Case cases[] = {
        {"130", true},
        {"12345678", true},
        {"1234567890", true},
        {"18210102010011000110", false},  // a budget classification code of 20 digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DocTemplate doc = filled(test::kRequisites, "5", {{"A", c.code, "2"}, {"B", "7", "3"}});
        const DocItem& code = doc.item(form::kPartialRows[0].code);
        EXPECT_EQ(code.caption(), c.code);
        const Drawn d = drawn(code);
        EXPECT_EQ(d.whole, c.whole);
        EXPECT_LE(d.right, 145.52 + kEps);
        EXPECT_EQ(said(doc, metrics, code.name()), !c.whole);
        if (!c.whole) {
            EXPECT_EQ(test::u(unfitted_message(layout_page(doc, metrics).unfitted)),
                      "Не помещается на бланке: Символы");
        }
    }
}

// With the BIC under the bank's name (cb_bic_type 3), the name's lines end
// above it: real treasury banks of 79 to 108 characters, in small and large
// type, are printed in the two lines above the BIC or said.
TEST_F(DataFit, TheOrdersBankEndsAboveTheBicPrintedUnderIt) {
    const char* banks[] = {
        "ОТДЕЛЕНИЕ НОВОСИБИРСК БАНКА РОССИИ//УФК по Новосибирской области г. Новосибирск",
        "ОТДЕЛЕНИЕ-НБ РЕСПУБЛИКА ТАТАРСТАН БАНКА РОССИИ//УФК по Республике Татарстан г. Казань",
        "ОТДЕЛЕНИЕ НАЦИОНАЛЬНЫЙ БАНК ПО РЕСПУБЛИКЕ САХА (ЯКУТИЯ) БАНКА РОССИИ//УФК по Республике Саха (Якутия) г. "
        "Якутск",
    };
    for (const char* font : {"cb_font_size=5", "cb_font_size=8"}) {
        for (const char* word : {"cb_show_bic=0", "cb_show_bic=1"}) {
            for (const char* bank : banks) {
                SCOPED_TRACE(std::string(font) + " " + word + " " + bank);
                const DocTemplate doc =
                    filled(test::with_requisites(
                               {"cb_bic_type=3", font, word, std::string("bd_bank=") + bank, "bd_bic=015004950"}),
                           "5", {{"A", "1", "5"}});
                const DocItem& bic = doc.item(form::kBankFieldBicValue);
                ASSERT_TRUE(bic.enabled());
                const DocItem& name = doc.item(form::kOrderBank);
                const Drawn d = drawn(name);
                EXPECT_LE(d.bottom, bic.top() + kLineOverhangMm + kEps);
                EXPECT_EQ(said(doc, metrics, name.name()), !d.whole);
            }
        }
    }
    // Elsewhere the name keeps its whole box.
    const DocTemplate doc = filled(test::with_requisites({"cb_bic_type=0"}), "5", {{"A", "1", "5"}});
    EXPECT_NEAR(doc.item(form::kOrderBank).height(), 6.53, kEps);
}

// The plain words area's second words line: no stroke of the bars after it
// shows left of its text (their outline reached 0.1 mm past its white box).
TEST_F(DataFit, ThePlainWordsAreaShowsNoStubBeforeTheSecondLine) {
    const DocTemplate doc = filled(test::with_requisites({"cb_show_fon=1"}), "777777777", {{"A", "1", "777777777"}});
    ASSERT_TRUE(doc.item(form::kWordsSecondLines[0]).enabled());
    constexpr int kDpi = 1200;
    const QImage image = page_image(doc, kDpi, QImage::Format_Grayscale8);
    const test::ImageProbe probe(image, kDpi);
    for (const char* bar : {"hor_line_3", "z_line_3"}) {
        SCOPED_TRACE(bar);
        const DocItem& upper = doc.item(bar);
        const DocItem& label =
            doc.item(std::string_view(bar) == "hor_line_3" ? form::kWordsSecondLines[0] : form::kWordsSecondLines[1]);
        // Left of the words line's box, over the two bars' height.
        for (double x = label.left() - 0.15; x < label.left(); x += 0.02) {
            EXPECT_GE(probe.darkest_in_column(x, upper.top() - 0.2, upper.top() + 1.4), 128) << x;
        }
    }
}

}  // namespace
}  // namespace tarilon
