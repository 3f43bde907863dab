#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "document/doc_template.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "document/template_items.h"
#include "support.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

// A font in which every character is 0.05 mm per point wide (0.5 mm at 10 pt) and
// the character cell 0.4 mm per point high, so positions can be worked out by hand.
class FixedMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        return 0.05 * font.size_pt * static_cast<double>(text.size());
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }
};

const FixedMetrics kMetrics;

double char_width(double size_pt) { return 0.05 * size_pt; }

std::vector<DisplayCommand> draw(const DocItem& item) {
    std::vector<DisplayCommand> out;
    layout_item(item, kMetrics, out);
    return out;
}

template <class T>
std::vector<T> only(const std::vector<DisplayCommand>& commands) {
    std::vector<T> result;
    for (const DisplayCommand& command : commands) {
        if (const T* c = std::get_if<T>(&command)) {
            result.push_back(*c);
        }
    }
    return result;
}

std::vector<std::string> texts_of(const std::vector<DisplayCommand>& commands) {
    std::vector<std::string> result;
    for (const DrawText& t : only<DrawText>(commands)) {
        result.push_back(u(t.text));
    }
    return result;
}

// ---- shapes

struct ShapeDrawCase {
    const char* name;
    DisplayCommand expected;
};

class ShapeDrawing : public ::testing::TestWithParam<ShapeDrawCase> {};

TEST_P(ShapeDrawing, FollowsTheShape) {
    const DocTemplate doc;
    const std::vector<DisplayCommand> out = draw(doc.item(GetParam().name));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0] == GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Template, ShapeDrawing,
    ::testing::Values(
        // a rectangle: its outline with the pen, its inside in the brush colour
        ShapeDrawCase{"QRShape3", DrawRect{94.54, 24.34, 50.09, 22.05, 5, Fill::White}},
        ShapeDrawCase{"hor_line_1", DrawRect{20.02, 49.21, 124.35, 0.26, 1, Fill::Black}},
        ShapeDrawCase{"QRShape13", DrawRect{19.93, 71.44, 124.88, 0.35, 2, Fill::Black}},
        // lines through the middle of the box
        ShapeDrawCase{"QRShape8", DrawLine{19.93, 33.34 + 0.53, 19.93 + 124.35, 33.34 + 0.53, 2}},
        ShapeDrawCase{"QRShape100", DrawLine{19.93, 46.57 + 0.09, 19.93 + 124.53, 46.57 + 0.09, 1}},
        ShapeDrawCase{"QRShape2", DrawLine{45.86 + 0.045, 162.01, 45.86 + 0.045, 162.01 + 9.79, 1}}));

// ---- disabled items

TEST(PageLayout, ADisabledItemDrawsNothing) {
    DocTemplate doc;
    // The number boxes stay empty until a slip has a number.
    for (const char* number : {"slip_number_1", "slip_number_2", "slip_number_3"}) {
        doc.item(number).set_caption("17");
    }
    for (const DocItem& item : doc.items()) {
        ASSERT_FALSE(draw(item).empty()) << item.name() << " draws something when enabled";
    }
    for (const DocItem& item : doc.items()) {
        doc.item(item.name()).set_enabled(false);
        EXPECT_TRUE(draw(item).empty()) << item.name();
    }
    EXPECT_TRUE(layout_page(doc, kMetrics).commands.empty());
}

bool overlaps(const DrawRect& a, const DrawRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

DrawRect box_of(const DocItem& item) { return DrawRect{item.left(), item.top(), item.width(), item.height(), 0, {}}; }

// How many white boxes painted after the bar cover part of it.
int whites_over(const DisplayList& page, const DocItem& bar) {
    const DrawRect bar_rect{bar.left(), bar.top(), bar.width(), bar.height(), bar.pen(), bar.brush()};
    bool seen = false;
    int count = 0;
    for (const DisplayCommand& command : page.commands) {
        const DrawRect* rect = std::get_if<DrawRect>(&command);
        if (rect == nullptr) {
            continue;
        }
        if (*rect == bar_rect) {
            seen = true;
        } else if (seen && rect->fill == Fill::White && overlaps(*rect, box_of(bar))) {
            ++count;
        }
    }
    EXPECT_TRUE(seen) << bar.name() << " is drawn";
    return count;
}

struct HiddenLabelCase {
    std::string_view label;
    const char* bars[2];
};

class DisabledWhiteLabel : public ::testing::TestWithParam<HiddenLabelCase> {};

// The words and kopecks labels hide the strike bars under them; disabled, they leave the bars whole.
TEST_P(DisabledWhiteLabel, LeavesTheStrikeBarsShowing) {
    const HiddenLabelCase& c = GetParam();
    DocTemplate doc;
    const DisplayList with_label = layout_page(doc, kMetrics);
    doc.item(c.label).set_enabled(false);
    const DisplayList without_label = layout_page(doc, kMetrics);
    for (const char* bar : c.bars) {
        EXPECT_EQ(whites_over(with_label, doc.item(bar)), 1) << bar;
        EXPECT_EQ(whites_over(without_label, doc.item(bar)), 0) << bar;
    }
}

INSTANTIATE_TEST_SUITE_P(Template, DisabledWhiteLabel,
                         ::testing::Values(HiddenLabelCase{form::kWordsSecondLines[0], {"hor_line_3", "hor_line_4"}},
                                           HiddenLabelCase{form::kWordsSecondLines[1], {"z_line_3", "z_line_4"}},
                                           HiddenLabelCase{form::kKopecks[0], {"hor_line_5", "hor_line_6"}},
                                           HiddenLabelCase{form::kKopecks[1], {"z_line_5", "QRShape62"}}));

// ---- auto-sized labels

class RightAlignedDate : public ::testing::TestWithParam<const char*> {};

TEST_P(RightAlignedDate, KeepsItsRightEdge) {
    DocTemplate doc;
    DocItem& date = doc.item(form::kDates[0]);
    date.set_caption(w(GetParam()));
    const std::size_t length = date.caption().size();
    const double text_width = static_cast<double>(length) * char_width(7);

    const std::vector<DisplayCommand> out = draw(date);
    const std::vector<DrawRect> whites = only<DrawRect>(out);
    ASSERT_EQ(whites.size(), 1u);
    EXPECT_NEAR(whites[0].left + whites[0].width, 70.38, 1e-9);
    EXPECT_NEAR(whites[0].width, text_width + kTextPaddingMm, 1e-9);
    EXPECT_EQ(whites[0].top, 17.46);
    EXPECT_EQ(whites[0].height, 3.88);
    EXPECT_EQ(whites[0].pen, 0);
    EXPECT_EQ(whites[0].fill, Fill::White);
    const std::vector<DrawText> texts = only<DrawText>(out);
    if (length == 0) {
        EXPECT_TRUE(texts.empty());
    } else {
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].left + text_width, 70.38, 1e-9) << "the text ends at the right edge";
        EXPECT_EQ(texts[0].top, 17.46);
        EXPECT_EQ(texts[0].font, date.font());
    }
    EXPECT_EQ(date.left(), 51.86) << "drawing moves only the drawn box";
    EXPECT_EQ(date.width(), 18.52);
}

INSTANTIATE_TEST_SUITE_P(Dates, RightAlignedDate,
                         ::testing::Values("", "1 мая 2024г.", "13 августа 2003г.", "28 сентября 2024г.",
                                           "двадцать восьмое сентября две тысячи двадцать четвёртого года"));

TEST(PageLayout, TheOrdersDateKeepsItsRightEdgeWithoutAWhiteBox) {
    DocTemplate doc;
    DocItem& date = doc.item(form::kDates[2]);
    date.set_caption(w("5 мая 2024г."));
    const std::vector<DisplayCommand> out = draw(date);
    ASSERT_EQ(out.size(), 1u);
    const std::vector<DrawText> texts = only<DrawText>(out);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].left + 12 * char_width(7), 72.50, 1e-9);
}

TEST(PageLayout, AWhiteAutoSizedLabelPaintsWhiteUnderItsTrailingSpaces) {
    DocTemplate doc;
    DocItem& words = doc.item(form::kWordsFirstLines[0]);
    words.set_caption(w("Одна тысяча   "));
    const std::vector<DrawRect> whites = only<DrawRect>(draw(words));
    ASSERT_EQ(whites.size(), 1u);
    const double end = 19.93 + 14 * char_width(12) + kTextPaddingMm;
    EXPECT_NEAR(whites[0].left, 19.93, 1e-9);
    EXPECT_NEAR(whites[0].left + whites[0].width, end, 1e-9);
    // The strike bars through that line are drawn before it: they show from where the spaces end.
    for (const char* bar : {"hor_line_1", "hor_line_2"}) {
        EXPECT_LT(doc.item(bar).order(), words.order());
        EXPECT_TRUE(overlaps(whites[0], box_of(doc.item(bar)))) << bar;
    }
}

TEST(PageLayout, AutoSizedLabelsKeepTheEdgeOfTheirAlignment) {
    struct Case {
        Alignment alignment;
        double left;  // of the drawn box
        std::vector<double> text_lefts;
    };
    // Box 10..20 mm; caption "ab" CR "abcd" at 10 pt: lines 1 and 2 mm wide, box 2 mm + 1/96 inch.
    const double width = 2.0 + kTextPaddingMm;
    for (const Case& c : {Case{Alignment::Left, 10.0, {10.0, 10.0}}, Case{Alignment::Right, 20.0 - width, {19.0, 18.0}},
                          Case{Alignment::Center, 15.0 - width / 2, {14.5, 14.0}}}) {
        DocItem::Init init;
        init.name = "fixture";
        init.kind = ItemKind::Label;
        init.left = 10.0;
        init.top = 30.0;
        init.width = 10.0;
        init.height = 9.0;
        init.font.size_pt = 10;
        init.alignment = c.alignment;
        init.auto_size = true;
        init.transparent = false;
        init.caption = "ab\r\nabcd";
        const DocItem item(init);
        const TextLayout layout = layout_text(item, kMetrics);
        EXPECT_NEAR(layout.left, c.left, 1e-9);
        EXPECT_NEAR(layout.width, width, 1e-9);
        EXPECT_EQ(layout.lines, (std::vector<std::string>{"ab", "abcd"}));
        const std::vector<DisplayCommand> out = draw(item);
        const std::vector<DrawRect> whites = only<DrawRect>(out);
        ASSERT_EQ(whites.size(), 1u);
        EXPECT_NEAR(whites[0].left, c.left, 1e-9);
        const std::vector<DrawText> texts = only<DrawText>(out);
        ASSERT_EQ(texts.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(texts[i].left, c.text_lefts[i], 1e-9) << i;
            EXPECT_NEAR(texts[i].top, 30.0 + 4.0 * static_cast<double>(i), 1e-9) << i;
        }
    }
}

// ---- words lines too wide for their room

struct WordsRoomCase {
    std::string_view label;
    double left;        // where the filling puts the line (hatched or plain words area)
    double fit_right;   // the area's right edge, or the left edge of the " руб." label
    const char* after;  // the white label drawn over the line's end, if any
};

void PrintTo(const WordsRoomCase& c, std::ostream* os) { *os << c.label << " at " << c.left; }

class WordsRoom : public ::testing::TestWithParam<WordsRoomCase> {
protected:
    // Characters of 12 pt (0.6 mm) that end the line's box exactly at its limit, or less.
    int fitting_characters() const {
        const WordsRoomCase& c = GetParam();
        return static_cast<int>((c.fit_right - c.left - kTextPaddingMm) / char_width(12) + 1e-9);
    }
    std::vector<DisplayCommand> draw_line(const std::string& caption) {
        DocItem& line = doc.item(GetParam().label);
        line.set_left(GetParam().left);
        line.set_caption(caption);
        return draw(line);
    }
    DocTemplate doc;
};

TEST_P(WordsRoom, TheTemplateKnowsTheLimit) {
    const WordsRoomCase& c = GetParam();
    EXPECT_NEAR(doc.item(c.label).fit_right(), c.fit_right, 1e-9);
    if (c.after != nullptr) {
        EXPECT_NEAR(doc.item(c.after).left(), c.fit_right, 1e-9);
        EXPECT_GT(doc.item(c.after).order(), doc.item(c.label).order()) << "painted over the line";
        EXPECT_FALSE(doc.item(c.after).transparent());
    }
}

TEST_P(WordsRoom, ALineThatFitsIsDrawnAsItsText) {
    const WordsRoomCase& c = GetParam();
    const int n = fitting_characters();
    // Trailing blanks are no text: they may run on under the next label, as they always have.
    for (const std::string& caption : {std::string(n, 'a'), std::string(n, 'a') + "   ", std::string("a")}) {
        const std::vector<DisplayCommand> out = draw_line(caption);
        const std::vector<DrawRect> whites = only<DrawRect>(out);
        const std::vector<DrawText> texts = only<DrawText>(out);
        ASSERT_EQ(whites.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].stretch, 1.0) << caption.size();
        EXPECT_EQ(texts[0].left, c.left);
        EXPECT_NEAR(whites[0].width, static_cast<double>(caption.size()) * char_width(12) + kTextPaddingMm, 1e-9);
    }
}

TEST_P(WordsRoom, ALineTooWideIsNarrowedJustEnoughToEndAtTheLimit) {
    const WordsRoomCase& c = GetParam();
    const int n = fitting_characters() + 3;
    const std::vector<DisplayCommand> out = draw_line(std::string(n, 'a') + "  ");
    const std::vector<DrawRect> whites = only<DrawRect>(out);
    const std::vector<DrawText> texts = only<DrawText>(out);
    ASSERT_EQ(whites.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    const double natural = n * char_width(12);
    const double stretch = (c.fit_right - c.left - kTextPaddingMm) / natural;
    EXPECT_LT(stretch, 1.0);
    EXPECT_NEAR(texts[0].stretch, stretch, 1e-12);
    EXPECT_EQ(texts[0].left, c.left);
    EXPECT_EQ(texts[0].font, doc.item(c.label).font()) << "the size stays; only the width changes";
    const double text_right = texts[0].left + natural * texts[0].stretch;
    EXPECT_LT(text_right, c.fit_right);
    EXPECT_NEAR(text_right + kTextPaddingMm, c.fit_right, 1e-9);
    // The white box is the narrowed line's own, trailing blanks included: the bars show after it as usual.
    EXPECT_NEAR(whites[0].left, c.left, 1e-9);
    EXPECT_NEAR(whites[0].width, (n + 2) * char_width(12) * texts[0].stretch + kTextPaddingMm, 1e-9);
}

// Narrowed by at most 10 %; what would pass the limit even so is not drawn, and the item is named.
TEST_P(WordsRoom, ALineIsNeverNarrowedBelowNinetyPercentNorDrawnPastItsLimit) {
    const WordsRoomCase& c = GetParam();
    const int n = 2 * fitting_characters();
    std::vector<DisplayCommand> out;
    std::vector<std::string> unfitted;
    DocItem& line = doc.item(c.label);
    line.set_left(c.left);
    line.set_caption(std::string(n, 'a'));
    layout_item(line, kMetrics, out, &unfitted);
    const std::vector<DrawText> texts = only<DrawText>(out);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].stretch, kMinTextStretch);
    EXPECT_EQ(kMinTextStretch, 0.9);
    const double right = texts[0].left + static_cast<double>(texts[0].text.size()) * char_width(12) * texts[0].stretch;
    EXPECT_LE(right + kTextPaddingMm, c.fit_right + 1e-9);
    EXPECT_GT(right + kTextPaddingMm + char_width(12) * kMinTextStretch, c.fit_right) << "as much as fits";
    EXPECT_EQ(unfitted, std::vector<std::string>{std::string(c.label)});
}

INSTANTIATE_TEST_SUITE_P(
    Template, WordsRoom,
    ::testing::Values(
        // hatched words area: the first line from the field's left edge, the second after the caption
        WordsRoomCase{form::kWordsFirstLines[0], 19.93, 19.93 + 124.53, nullptr},
        WordsRoomCase{form::kWordsFirstLines[1], 19.93, 19.93 + 124.53, nullptr},
        WordsRoomCase{form::kWordsSecondLines[0], 42.16, 112.01, "QRLabel11"},
        WordsRoomCase{form::kWordsSecondLines[1], 42.16, 112.01, "QRLabel32"},
        // plain words area: the other way round
        WordsRoomCase{form::kWordsFirstLines[0], 42.16, 19.93 + 124.53, nullptr},
        WordsRoomCase{form::kWordsFirstLines[1], 42.16, 19.93 + 124.53, nullptr},
        WordsRoomCase{form::kWordsSecondLines[0], 19.93, 112.01, "QRLabel11"},
        WordsRoomCase{form::kWordsSecondLines[1], 19.93, 112.01, "QRLabel32"}));

// The same items without any limit: what every page was before lines were narrowed.
std::vector<DisplayCommand> layout_without_limits(const DocTemplate& doc) {
    std::vector<DisplayCommand> out;
    std::vector<DocItem::Init> rows = built_in_items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DocItem& current = doc.items()[i];
        DocItem::Init& row = rows[i];
        EXPECT_EQ(row.name, current.name()) << "the template is built from the table in its order";
        row.fit_right = 0;
        row.left = current.left();
        row.top = current.top();
        row.width = current.width();
        row.caption = current.caption();
        row.lines = current.lines();
        row.font = current.font();
        DocItem plain(row);
        plain.set_enabled(current.enabled());
        layout_item(plain, kMetrics, out);
    }
    return out;
}

TEST(PageLayout, APageWhoseWordsFitIsUnchanged) {
    DocTemplate doc;
    ASSERT_TRUE(layout_page(doc, kMetrics).commands == layout_without_limits(doc));
    // The longest words a total can have, in the words area's own breaking: they fit in this font.
    doc.item(form::kWordsFirstLines[0]).set_caption(w("Триста девяносто девять миллионов девятьсот девяносто   "));
    doc.item(form::kWordsSecondLines[0]).set_caption(w(" девять тысяч девятьсот девяносто шесть  "));
    const DisplayList page = layout_page(doc, kMetrics);
    EXPECT_TRUE(page.commands == layout_without_limits(doc));
    for (const DrawText& t : only<DrawText>(page.commands)) {
        EXPECT_EQ(t.stretch, 1.0) << u(t.text);
    }
}

TEST(PageLayout, OnlyTheLineTooWideChanges) {
    DocTemplate doc;
    doc.item(form::kWordsSecondLines[1]).set_caption(std::string(200, 'a'));
    const std::vector<DisplayCommand> page = layout_page(doc, kMetrics).commands;
    const std::vector<DisplayCommand> before = layout_without_limits(doc);
    ASSERT_EQ(page.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (!(page[i] == before[i])) {
            ++changed;
            const auto* rect = std::get_if<DrawRect>(&page[i]);
            const auto* text = std::get_if<DrawText>(&page[i]);
            // The line's own box and text; and the kopecks' white box, which without the limit the line
            // ran into (that box then leaves the line's letters uncut).
            EXPECT_TRUE((rect != nullptr && (rect->top == 115.09 || rect->left == 123.65)) ||
                        (text != nullptr && text->stretch < 1.0))
                << i;
        }
    }
    EXPECT_EQ(changed, 3) << "the line's white box and its text, the kopecks' box";
}

// ---- aligned memo lines

TEST(PageLayout, ARightAlignedMemoLineEndsAtTheBoxsRightEdge) {
    const DocTemplate doc;
    const std::vector<DisplayCommand> out = draw(doc.item("QRMemo12"));
    EXPECT_TRUE(only<DrawRect>(out).empty()) << "not white";
    const std::vector<DrawText> texts = only<DrawText>(out);
    ASSERT_EQ(texts.size(), 1u) << "the empty second line draws nothing";
    EXPECT_EQ(u(texts[0].text), "ОРДЕР №");
    EXPECT_NEAR(texts[0].left + 7 * char_width(8), 72.50, 1e-9);
    EXPECT_EQ(texts[0].top, 135.82);
}

TEST(PageLayout, ACentredMemoCentresEachLine) {
    const DocTemplate doc;
    const std::vector<DrawText> texts = only<DrawText>(draw(doc.item("QRMemo2")));
    ASSERT_EQ(texts.size(), 2u);
    const double centre = 116.42 + 26.63 / 2;
    EXPECT_NEAR(texts[0].left + 9 * char_width(8) / 2, centre, 1e-9);
    EXPECT_NEAR(texts[1].left + 17 * char_width(8) / 2, centre, 1e-9);
    EXPECT_NEAR(texts[1].top, 11.11 + 0.4 * 8, 1e-9);
}

// ---- long texts in the template's boxes

std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += w("слово ");
    }
    return text;
}

struct LongTextCase {
    std::string_view item;
    double size_pt;
    int words_per_line;  // of six characters, the space included
    int lines_drawn;
};

class LongText : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongText, WrapsAndDropsTheLinesBelowTheBox) {
    const LongTextCase& c = GetParam();
    DocTemplate doc;
    DocItem& item = doc.item(c.item);
    if (item.kind() == ItemKind::Memo) {
        item.clear_lines();
        item.add_line(words(1000));  // more than even 4 pt narrowed holds
    } else {
        item.set_caption(words(1000));
    }
    item.set_font_size(c.size_pt);
    const std::vector<DrawText> texts = only<DrawText>(draw(item));
    ASSERT_EQ(static_cast<int>(texts.size()), c.lines_drawn);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, words(c.words_per_line)) << i;
        EXPECT_NEAR(texts[i].top, item.top() + static_cast<double>(i) * 0.4 * c.size_pt, 1e-9);
        EXPECT_EQ(texts[i].left, item.left());
        EXPECT_EQ(texts[i].font.size_pt, c.size_pt);
    }
    const double last_bottom = item.top() + static_cast<double>(texts.size()) * 0.4 * c.size_pt;
    EXPECT_LE(last_bottom, item.top() + item.height() + kLineOverhangMm);
    EXPECT_GT(last_bottom + 0.4 * c.size_pt, item.top() + item.height() + kLineOverhangMm);
}

// Widths less the padding: the announcement's payer 58.83 mm, the order's 39.78 mm, the announcement's
// recipient 61.74 mm, its sources line 124.45 mm.
INSTANTIATE_TEST_SUITE_P(Template, LongText,
                         ::testing::Values(LongTextCase{form::kPayers[0], 7, 28, 3},   // 2.1 mm a word, 2.8 mm lines
                                           LongTextCase{form::kPayers[0], 10, 19, 2},  // 3.0 mm a word, 4.0 mm lines
                                           LongTextCase{form::kPayers[2], 7, 18, 5},   // 15.70 mm high
                                           LongTextCase{form::kPayers[2], 9, 14, 4},
                                           LongTextCase{form::kRecipients[0], 5, 41, 3},  // a label that wraps
                                           LongTextCase{form::kSourceLines[0], 7, 59, 2}));

TEST(PageLayout, AWhiteWrappedLabelPaintsItsWholeBox) {
    DocTemplate doc;
    DocItem& recipient = doc.item(form::kRecipients[0]);
    recipient.set_caption(w("он же"));
    const std::vector<DrawRect> whites = only<DrawRect>(draw(recipient));
    ASSERT_EQ(whites.size(), 1u);
    EXPECT_TRUE(whites[0] == (DrawRect{31.93, 40.39, 62.00, 6.26, 0, Fill::White}));
}

// ---- the formatting rules on a small box

struct FormatCase {
    const char* what;
    std::vector<const char*> text;  // the memo's lines (UTF-8)
    double width;                   // the box, less the padding
    double height;
    std::vector<const char*> drawn;  // the output line at each line position, "" where nothing is drawn
};

class Formatting : public ::testing::TestWithParam<FormatCase> {};

// A memo at (10, 20) in a 10 pt font: characters 0.5 mm wide, lines 4 mm high.
TEST_P(Formatting, BreaksAndClipsLines) {
    const FormatCase& c = GetParam();
    DocItem::Init init;
    init.name = "fixture";
    init.kind = ItemKind::Memo;
    init.left = 10.0;
    init.top = 20.0;
    init.width = c.width + kTextPaddingMm;
    init.height = c.height;
    init.font.size_pt = 10;
    for (const char* line : c.text) {
        init.lines.push_back(w(line));
    }
    const DocItem item(init);
    std::vector<std::string> drawn(c.drawn.size());
    for (const DrawText& t : only<DrawText>(draw(item))) {
        const double position = (t.top - 20.0) / 4.0;
        const auto index = static_cast<std::size_t>(position + 0.5);
        ASSERT_NEAR(position, static_cast<double>(index), 1e-9) << c.what;
        ASSERT_LT(index, drawn.size()) << c.what << ": drawn at line " << index << ": " << u(t.text);
        EXPECT_EQ(t.left, 10.0);
        drawn[index] = u(t.text);
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i], c.drawn[i]) << c.what << ", line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Formatting,
    ::testing::Values(
        FormatCase{"a line fits with its trailing space", {"aaaa bbbb cccc"}, 5.0, 20, {"aaaa bbbb ", "cccc"}},
        FormatCase{
            "a word that does not fit starts the next line", {"aaaa bbbb cccc"}, 4.99, 20, {"aaaa ", "bbbb cccc"}},
        FormatCase{"a word ends after a hyphen", {"северо-западный край"}, 5.0, 20, {"северо-", "западный ", "край"}},
        FormatCase{"a word wider than the box is cut", {"abcdefghijklmnop qr"}, 5.0, 20, {"abcdefghij", "qr"}},
        FormatCase{"a long word after a short one", {"ab abcdefghijklmnop"}, 5.0, 20, {"ab ", "abcdefghij"}},
        FormatCase{"no character fits: the line stays empty", {"abc", "d"}, 0.3, 20, {"", ""}},
        FormatCase{
            "each memo line starts a line; an empty one keeps its place", {"ab", "", "cd"}, 5, 20, {"ab", "", "cd"}},
        FormatCase{"a carriage return ends a line", {"ab\rcd"}, 5, 20, {"ab", "cd"}},
        FormatCase{"CR LF ends one line", {"ab\r\ncd"}, 5, 20, {"ab", "cd"}},
        FormatCase{"a line feed alone is dropped", {"ab\ncd"}, 5, 20, {"abcd"}},
        FormatCase{"two carriage returns leave an empty line", {"ab\r\rcd"}, 5, 20, {"ab", "", "cd"}},
        FormatCase{"a final carriage return adds no line", {"ab\r", "cd"}, 5, 20, {"ab", "cd"}},
        FormatCase{"wrapping goes on after a carriage return",
                   {"aaaa bbbb\rcc dd ee ff gg"},
                   3.0,
                   20,
                   {"aaaa ", "bbbb", "cc dd ", "ee ff ", "gg"}},
        // the bottom of a line may reach 0.1 mm below the box
        FormatCase{"two lines reach 0.1 mm below", {"a", "b", "c"}, 5, 7.9, {"a", "b", ""}},
        FormatCase{"the second line reaches further", {"a", "b", "c"}, 5, 7.89, {"a", "", ""}},
        FormatCase{"the first line does not fit", {"a", "b"}, 5, 3.89, {"", ""}},
        FormatCase{"an empty line that does not fit ends the item too", {"a", "", "c"}, 5, 7.9, {"a", "", ""}}));

// ---- a word wider than its box

// Characters of four widths, so that a cut shows where it falls: "i" 0.2 mm,
// "W" 1 mm, a space 0.25 mm, any other 0.5 mm. It counts the characters it
// measures.
class UnevenMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec&) const override {
        measured += text.size();
        double width = 0;
        for (const char c : text) {
            width += c == 'i' ? 0.2 : c == 'W' ? 1.0 : c == ' ' ? 0.25 : 0.5;
        }
        return width;
    }
    double line_height_mm(const FontSpec&) const override { return 4.0; }
    mutable std::size_t measured = 0;
};

DocItem memo_of(const std::string& line, double width_mm) {
    DocItem::Init init;
    init.name = "fixture";
    init.kind = ItemKind::Memo;
    init.width = width_mm + kTextPaddingMm;
    init.height = 100;
    init.lines.push_back(line);
    return DocItem(init);
}

struct CutCase {
    const char* what;
    std::string line;
    double width;  // the box, less the padding
    std::vector<std::string> drawn;
};

class LongWordCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(LongWordCut, KeepsTheLongestBeginningThatFits) {
    const CutCase& c = GetParam();
    const UnevenMetrics metrics;
    std::vector<DisplayCommand> out;
    layout_item(memo_of(c.line, c.width), metrics, out);
    std::vector<std::string> drawn;
    for (const DrawText& t : only<DrawText>(out)) {
        drawn.push_back(t.text);
    }
    EXPECT_EQ(drawn, c.drawn) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LongWordCut,
    ::testing::Values(CutCase{"narrow letters after wide ones", "WWiiiiiiiiii", 3.0, {"WWiiiii"}},
                      CutCase{"wide letters after narrow ones", "iiiiiWWWW", 3.0, {"iiiiiWW"}},
                      CutCase{"a cut exactly at the edge", "WWWaaaa", 4.0, {"WWWaa"}},
                      CutCase{"the whole word fits after all on a line of its own", "ii WWWW", 4.0, {"ii ", "WWWW"}},
                      CutCase{"the first letter is too wide", "Wiii", 0.9, {}},
                      CutCase{"each of two long words is cut on its line",
                              "WWWWWW iiiiiiiiiiiiiiiiiiiiii",
                              2.5,
                              {"WW", "iiiiiiiiiiii"}},
                      CutCase{"a long word after a hyphen", "aa-WWWWWWWW", 3.0, {"aa-", "WWW"}}));

// A word of n letters is measured about log2(n) times, not once for each of
// its beginnings: a 10,000-letter depositor laid out letter by letter took a minute.
TEST(PageLayout, ALongWordIsMeasuredFarLessThanOnceForEachBeginning) {
    for (const std::size_t length : {100u, 10'000u, 100'000u}) {
        const std::string word(length, 'W');
        const UnevenMetrics metrics;
        std::vector<DisplayCommand> out;
        layout_item(memo_of(word, 10.0), metrics, out);
        const std::vector<DrawText> texts = only<DrawText>(out);
        ASSERT_EQ(texts.size(), 1u) << length;
        EXPECT_EQ(texts[0].text, std::string(10, 'W')) << length;
        const double bound = static_cast<double>(length) * (std::log2(static_cast<double>(length)) + 2);
        EXPECT_LE(static_cast<double>(metrics.measured), bound) << length << " letters";
    }
}

TEST(PageLayout, AnOpaqueMemoWithoutLinesPaintsOnlyItsWhiteBox) {
    DocItem::Init init;
    init.name = "fixture";
    init.kind = ItemKind::Memo;
    init.left = 1;
    init.top = 2;
    init.width = 3;
    init.height = 4;
    init.transparent = false;
    const std::vector<DisplayCommand> out = draw(DocItem(init));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0] == DisplayCommand(DrawRect{1, 2, 3, 4, 0, Fill::White}));
}

// ---- the whole page

TEST(PageLayout, ThePageDrawsTheItemsInTheTemplatesOrder) {
    DocTemplate doc;
    const DisplayList page = layout_page(doc, kMetrics);
    EXPECT_EQ(page.page_width_mm, 297.0);
    EXPECT_EQ(page.page_height_mm, 210.0);
    std::vector<DisplayCommand> expected;
    for (const DocItem& item : doc.items()) {
        layout_item(item, kMetrics, expected);
    }
    EXPECT_TRUE(page.commands == expected);
    ASSERT_GE(page.commands.size(), 2u);
    EXPECT_TRUE(page.commands.front() == DisplayCommand(DrawRect{20.11, 113.24, 124.35, 0.26, 3, Fill::Black}))
        << "z_line_2 first";
    const std::vector<std::string> texts = texts_of(page.commands);
    EXPECT_EQ(texts.back(), "Сумма прописью") << "the announcement's words caption last";
    EXPECT_EQ(texts.front(), "одна тысяча") << "the announcement's second words line is the first text";
}

}  // namespace
}  // namespace tarilon
