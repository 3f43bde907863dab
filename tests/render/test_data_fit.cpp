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

// The accounts, the totals in figures and the credit box's BIC end before the
// right side of their frame: set smaller or narrower where they must, or cut
// there and said.
TEST_F(DataFit, FiguresEndBeforeTheRightOfTheirFrame) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* total;
        std::string_view item;
        double frame_right;
        bool whole;
        const char* said;  // the field's name in the line above the page, for a cut one
    };
    const std::string account_with_spaces = "bd_rs=4050 1810 4000 0000 0207 (лицевой 20736Ц41280)";
    const Case cases[] = {
        {"a 20-digit account", {"bd_rs=40501810400000000207"}, "5", form::kAccounts[0], 144.63, true, nullptr},
        {"an account with its personal account", {account_with_spaces}, "5", form::kAccounts[0], 144.63, true, nullptr},
        {"the order's account so", {account_with_spaces}, "5", form::kAccounts[2], 110.59, true, nullptr},
        {"an account no type holds",
         {"bd_rs=" + test::long_text("40501810400000000207", 4)},
         "5",
         form::kAccounts[1],
         144.63,
         false,
         "Расчетный счет"},
        {"a debit account no type holds",
         {"bd_deb=" + test::long_text("40501810400000000207", 4)},
         "5",
         form::kDebitAccount,
         110.59,
         false,
         "Счет дебет"},
        {"the largest total ending in =",
         {"cb_summ_type=1"},
         "999999999",
         form::kTotalFigures[2],
         145.52,
         true,
         nullptr},
        {"the largest total", {}, "999999999,99", form::kTotalFigures[0], 144.63, true, nullptr},
        {"a BIC with its correspondent account",
         {"cb_bic_type=1", "bd_bic=044525225 к/с 30101810400000000225"},
         "5",
         form::kCreditBoxBicValue,
         110.59,
         true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's lines first: the first line of a key is the one read.
        std::vector<std::string> settings = c.options;
        settings.insert(settings.end(), test::kRequisites.begin(), test::kRequisites.end());
        const DocTemplate doc = filled(settings, c.total, {{"A", "1", c.total}});
        const DocItem& item = doc.item(c.item);
        ASSERT_TRUE(item.enabled());
        for (const std::string& option : c.options) {
            if (option.rfind("bd_rs=", 0) == 0 && c.item != form::kDebitAccount) {
                EXPECT_EQ(test::u(item.caption()), option.substr(6));
            }
        }
        const Drawn d = drawn(item);
        EXPECT_EQ(d.whole, c.whole);
        EXPECT_LE(d.right, c.frame_right + kEps);
        EXPECT_EQ(said(doc, metrics, item.name()), !c.whole);
        if (c.said != nullptr) {
            EXPECT_NE(test::u(unfitted_message(layout_page(doc, metrics).unfitted)).find(c.said), std::string::npos);
        }
    }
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
