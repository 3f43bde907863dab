/*
 * Pins down the form that DocTemplate builds: the number, order, place, font and text of its
 * items, and how they may be changed. Loops over the whole form check the rules its items share,
 * while parameterised tables compare chosen items, looked up by name, with literal values. The
 * last tests change a template through its setters and check which changes are refused. Each test
 * builds its own DocTemplate, so a change made in one cannot reach another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_template.h"
#include "support.h"

namespace tarilon {
namespace {

using test::w;

TEST(DocTemplate, HoldsTheFormsItemsInDrawingOrder) {
    const DocTemplate doc;
    ASSERT_EQ(doc.size(), 195u);
    int labels = 0, memos = 0, shapes = 0;
    std::set<std::string> names;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const DocItem& item = doc.items()[i];
        // order() counts from 1 and the index from 0, so the item at index 0 has order 1 and the
        // last, at index 194, order 195. An item added in the middle shifts the order of those
        // after it, and with it the order numbers in the tables below.
        EXPECT_EQ(item.order(), static_cast<int>(i) + 1) << item.name();
        EXPECT_TRUE(item.enabled()) << item.name();
        // insert() gives false as its second value when the name is already in the set. Names must
        // be unique because the tables and the filling tests reach items by name.
        EXPECT_TRUE(names.insert(item.name()).second) << "twice: " << item.name();
        // Addresses are compared, not contents: find() has to return the stored item itself, not a
        // copy or another item with equal values.
        EXPECT_EQ(doc.find(item.name()), &item);
        // A comparison counts as 0 or 1, so an item adds one to the counter of its own kind and
        // nothing to the others.
        labels += item.kind() == ItemKind::Label;
        memos += item.kind() == ItemKind::Memo;
        shapes += item.kind() == ItemKind::Shape;
    }
    // The three counts add up to the size asserted above, 79 + 14 + 102 = 195, so no item can be
    // of a further kind.
    EXPECT_EQ(labels, 79);
    EXPECT_EQ(memos, 14);
    EXPECT_EQ(shapes, 102);
    EXPECT_EQ(DocTemplate::kPageWidthMm, 297.0);
    EXPECT_EQ(DocTemplate::kPageHeightMm, 210.0);
}

// The three parts stand in one block from 19.58 to 145.52 mm across and
// 10.58 to 197.38 mm down; a mistyped box would stick out of it.
TEST(DocTemplate, ItemsFillTheFormsBlock) {
    const DocTemplate doc;
    // The minima start far beyond the page and the maxima at 0, so the first item replaces them
    // all.
    double left = 1e9, right = 0, top = 1e9, bottom = 0;
    for (const DocItem& item : doc.items()) {
        left = std::min(left, item.left());
        // QRShape33 is one of the items that reach the right bound: 110.42 + 35.10 = 145.52. Such
        // sums are rounded, hence the tolerance in the comparisons after the loop.
        right = std::max(right, item.left() + item.width());
        top = std::min(top, item.top());
        // QRLabel59 reaches the lower bound: 193.15 + 4.23 = 197.38.
        bottom = std::max(bottom, item.top() + item.height());
        // An item without width or height could still lie inside the block, so the bounds alone
        // would not reveal it.
        EXPECT_GT(item.width(), 0) << item.name();
        EXPECT_GT(item.height(), 0) << item.name();
    }
    EXPECT_NEAR(left, 19.58, 1e-9);
    EXPECT_NEAR(right, 145.52, 1e-9);
    EXPECT_NEAR(top, 10.58, 1e-9);
    EXPECT_NEAR(bottom, 197.38, 1e-9);
}

TEST(DocTemplate, TextItemsShareOneFontFamilyAndShapesOnlyPensOfTheForm) {
    const DocTemplate doc;
    for (const DocItem& item : doc.items()) {
        if (item.is_text()) {
            EXPECT_EQ(item.font().family, "Times New Roman") << item.name();
            // Memos have to keep the box the form gives them. Labels occur with either setting, so
            // they are not checked here.
            if (item.kind() == ItemKind::Memo) {
                EXPECT_FALSE(item.auto_size()) << item.name();
            }
        } else {
            // Pen 4 is not in the set, so an item given it fails although the number lies between
            // accepted ones.
            EXPECT_TRUE(item.pen() == 1 || item.pen() == 2 || item.pen() == 3 || item.pen() == 5) << item.name();
            // Black is left to rectangles, which also serve as thin bars, such as hor_line_1 with
            // its height of 0.26 mm. An item of a line shape has to keep the white brush.
            if (item.shape() != ShapeKind::Rectangle) {
                EXPECT_EQ(item.brush(), Fill::White) << item.name();
            }
        }
    }
}

// One expected text item. The tables fill the fields by position, so their order here must match
// the rows; two exchanged doubles would still compile.
struct TextCase {
    const char* name;
    ItemKind kind;
    int order;
    double left, top, width, height;
    double size;
    const char* style;  // "biu" letters
    Alignment alignment;
    bool auto_size;
    // Compared with the opposite of transparent(): true expects an item that is not transparent.
    bool white;
    std::vector<const char*> text;  // the caption, or the memo's lines (UTF-8)
};

// Appends the letters in the fixed order b, i, u. A bold italic font gives "bi" and a plain one an
// empty string, so a table entry written "ib" would not match.
std::string style_of(const FontSpec& font) {
    std::string s;
    s += font.bold ? "b" : "";
    s += font.italic ? "i" : "";
    s += font.underline ? "u" : "";
    return s;
}

class TemplateTextItem : public ::testing::TestWithParam<TextCase> {};

// Runs once for each row of the three text tables below. item() throws for an unknown name, so a
// mistyped name fails instead of being passed over.
TEST_P(TemplateTextItem, HasItsValues) {
    const TextCase& c = GetParam();
    const DocTemplate doc;
    const DocItem& item = doc.item(c.name);
    EXPECT_EQ(item.kind(), c.kind);
    EXPECT_EQ(item.order(), c.order);
    EXPECT_DOUBLE_EQ(item.left(), c.left);
    EXPECT_DOUBLE_EQ(item.top(), c.top);
    EXPECT_DOUBLE_EQ(item.width(), c.width);
    EXPECT_DOUBLE_EQ(item.height(), c.height);
    EXPECT_EQ(item.font().size_pt, c.size);
    // style_of returns a std::string, so the characters are compared and not the address of the
    // literal in the table.
    EXPECT_EQ(style_of(item.font()), c.style);
    EXPECT_EQ(item.alignment(), c.alignment);
    EXPECT_EQ(item.auto_size(), c.auto_size);
    EXPECT_EQ(item.transparent(), !c.white);
    if (c.kind == ItemKind::Label) {
        // Guards the access to text[0] in the next check, and rejects a label row written with
        // several lines.
        ASSERT_EQ(c.text.size(), 1u);
        EXPECT_EQ(item.caption(), w(c.text[0]));
        EXPECT_TRUE(item.lines().empty());
    } else {
        std::vector<std::string> expected;
        for (const char* line : c.text) {
            expected.push_back(w(line));
        }
        // Whole vectors are compared, so the number and order of the lines count as well: QRMemo12
        // must hold "ОРДЕР №" followed by an empty line.
        EXPECT_EQ(item.lines(), expected);
    }
}

constexpr auto L = ItemKind::Label;
constexpr auto M = ItemKind::Memo;
constexpr auto kLeft = Alignment::Left;
constexpr auto kRight = Alignment::Right;
constexpr auto kCenter = Alignment::Center;

// Blanks belong to the expected texts: QRMemo5 starts with a long run of them and QRLabel11 with
// one, and trimming either would fail the comparison.
INSTANTIATE_TEST_SUITE_P(
    Announcement, TemplateTextItem,
    ::testing::Values(
        TextCase{"QRMemo1",
                 M,
                 20,
                 43.74,
                 10.58,
                 28.75,
                 6.53,
                 8,
                 "b",
                 kLeft,
                 false,
                 false,
                 {"ОБЪЯВЛЕНИЕ    №", "на взнос наличными"}},
        TextCase{"QRMemo2",
                 M,
                 24,
                 116.42,
                 11.11,
                 26.63,
                 6.70,
                 8,
                 "",
                 kCenter,
                 false,
                 false,
                 {"КОД формы", "документа по ОКУД"}},
        TextCase{"QRLabel7", L, 36, 51.86, 17.46, 18.52, 3.88, 7, "u", kRight, true, true, {"13 августа 2003г."}},
        TextCase{"QRMemo5",
                 M,
                 19,
                 35.98,
                 33.87,
                 56.53,
                 6.53,
                 7,
                 "",
                 kLeft,
                 false,
                 false,
                 {"                             Для зачисл.на счет № на счет № на счет № на счет № на счет №"}},
        TextCase{"QRLabel5", L, 35, 31.93, 40.39, 62.00, 6.26, 5, "", kLeft, false, true, {"он же"}},
        TextCase{"QRLabel6", L, 46, 19.93, 46.92, 25.40, 5.12, 12, "bi", kLeft, true, true, {"Одна тысяча"}},
        TextCase{"QRLabel11", L, 146, 112.01, 52.21, 6.88, 3.88, 8, "", kLeft, false, true, {" руб."}},
        TextCase{"QRLabel10", L, 192, 19.93, 51.86, 22.23, 3.88, 8, "", kLeft, false, true, {"Сумма прописью"}},
        TextCase{"QRLabel15", L, 42, 19.93, 64.03, 21.17, 4.23, 7, "", kLeft, true, false, {"Подпись вносителя "}}));

// The receipt repeats the announcement's date in an item of its own: QRLabel7 stands 17.46 mm down
// the page and QRLabel24 77.79 mm.
INSTANTIATE_TEST_SUITE_P(
    Receipt, TemplateTextItem,
    ::testing::Values(
        TextCase{"QRMemo3", M, 47, 49.04, 73.20, 25.58, 5.12, 8, "b", kLeft, false, false, {"КВИТАНЦИЯ №"}},
        TextCase{"QRLabel24", L, 59, 45.86, 77.79, 24.87, 3.88, 7, "u", kRight, false, true, {"13 августа 2003г."}},
        TextCase{"QRLabel25", L, 60, 29.46, 82.55, 5.82, 3.70, 7, "", kLeft, true, true, {"ИНН"}},
        TextCase{"QRLabel23", L, 58, 19.93, 97.19, 16.14, 3.09, 6, "", kLeft, false, false, {"Банк получателя"}},
        TextCase{"QRLabel71", L, 8, 42.16, 115.09, 24.34, 5.82, 12, "bi", kLeft, true, true, {"одна тысяча"}},
        TextCase{"QRLabel61", L, 182, 123.65, 114.12, 4.50, 5.12, 12, "b", kLeft, true, true, {"10"}},
        TextCase{"QRMemo11", M, 67, 19.93, 119.94, 124.71, 6.53, 7, "", kLeft, false, false, {"Источник взноса - "}},
        TextCase{"QRLabel34", L, 68, 20.99, 128.59, 6.61, 4.23, 8, "", kLeft, true, false, {"М.П."}}));

// The sample texts matter to other tests too: those of the filling search the finished page for
// QRLabel74's "12345678" to show that no sample BIC was printed.
INSTANTIATE_TEST_SUITE_P(
    Order, TemplateTextItem,
    ::testing::Values(
        TextCase{"QRMemo12", M, 71, 55.39, 135.82, 17.11, 4.06, 8, "b", kRight, false, false, {"ОРДЕР №", ""}},
        TextCase{"QRLabel38", L, 73, 53.98, 139.17, 18.52, 3.88, 7, "u", kRight, true, false, {"13 августа 2003г."}},
        TextCase{"QRMemo13",
                 M,
                 76,
                 19.93,
                 146.40,
                 40.04,
                 15.70,
                 7,
                 "",
                 kLeft,
                 false,
                 false,
                 {"Для зачисл.на счет № на счет № на счет № на счет № на счет №"}},
        TextCase{"QRLabel73", L, 186, 46.04, 162.10, 5.56, 3.88, 7, "", kLeft, false, false, {"Код"}},
        TextCase{"QRLabel74", L, 187, 46.04, 165.10, 14.02, 6.53, 5, "", kLeft, false, false, {"12345678"}},
        TextCase{"QRLabel68", L, 108, 135.29, 175.15, 3.44, 4.06, 9, "", kLeft, true, false, {"56"}},
        TextCase{"QRLabel45", L, 104, 71.79, 179.39, 37.31, 4.23, 10, "b", kLeft, true, true, {"40501810400000000207"}},
        TextCase{"QRLabel59", L, 99, 66.50, 193.15, 9.79, 4.23, 8, "b", kLeft, true, false, {"Кассир"}}));

// One expected shape, filled by position like TextCase, with the box in millimetres.
struct ShapeCase {
    const char* name;
    int order;
    ShapeKind shape;
    int pen;
    Fill brush;
    double left, top, width, height;
};

class TemplateShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TemplateShape, HasItsValues) {
    const ShapeCase& c = GetParam();
    const DocTemplate doc;
    const DocItem& item = doc.item(c.name);
    EXPECT_EQ(item.kind(), ItemKind::Shape);
    EXPECT_EQ(item.order(), c.order);
    EXPECT_EQ(item.shape(), c.shape);
    EXPECT_EQ(item.pen(), c.pen);
    EXPECT_EQ(item.brush(), c.brush);
    EXPECT_DOUBLE_EQ(item.left(), c.left);
    EXPECT_DOUBLE_EQ(item.top(), c.top);
    EXPECT_DOUBLE_EQ(item.width(), c.width);
    EXPECT_DOUBLE_EQ(item.height(), c.height);
}

constexpr auto kRect = ShapeKind::Rectangle;
constexpr auto kHor = ShapeKind::HorLine;
constexpr auto kVert = ShapeKind::VertLine;

// A thin stroke can be either kind of shape: hor_line_5 is a black rectangle 0.26 mm high, whereas
// QRShape5 is a HorLine with a white brush in a box 1.06 mm high.
INSTANTIATE_TEST_SUITE_P(Shapes, TemplateShape,
                         ::testing::Values(
                             // announcement
                             ShapeCase{"QRShape1", 21, kRect, 5, Fill::White, 74.44, 10.58, 19.93, 10.05},
                             ShapeCase{"QRShape5", 25, kHor, 1, Fill::White, 114.65, 17.64, 29.99, 1.06},
                             ShapeCase{"hor_line_5", 123, kRect, 2, Fill::Black, 118.89, 53.62, 15.17, 0.26},
                             ShapeCase{"hor_line_1", 11, kRect, 1, Fill::Black, 20.02, 49.21, 124.35, 0.26},
                             ShapeCase{"QRShape10", 190, kHor, 2, Fill::White, 19.93, 45.86, 74.61, 1.06},
                             // receipt
                             ShapeCase{"QRShape15", 119, kRect, 3, Fill::White, 114.83, 71.61, 29.99, 3.62},
                             ShapeCase{"z_line_2", 1, kRect, 3, Fill::Black, 20.11, 113.24, 124.35, 0.26},
                             ShapeCase{"QRShape62", 173, kRect, 2, Fill::Black, 118.89, 118.09, 15.17, 0.26},
                             ShapeCase{"QRShape24", 184, kHor, 2, Fill::White, 19.93, 119.06, 124.53, 0.18},
                             // order
                             ShapeCase{"QRShape2", 185, kVert, 1, Fill::White, 45.86, 162.01, 0.09, 9.79},
                             ShapeCase{"QRShape34", 80, kVert, 1, Fill::White, 128.41, 166.51, 1.06, 17.64},
                             ShapeCase{"QRShape33", 12, kRect, 5, Fill::White, 110.42, 166.51, 35.10, 17.64},
                             ShapeCase{"QRShape43", 92, kHor, 2, Fill::White, 19.76, 184.15, 41.10, 0.09},
                             // separator bars
                             ShapeCase{"QRShape13", 149, kRect, 2, Fill::Black, 19.93, 71.44, 124.88, 0.35},
                             ShapeCase{"QRShape25", 150, kRect, 2, Fill::Black, 19.93, 133.88, 124.88, 0.35}));

// A family of lines whose names end in consecutive numbers. The length of orders is also the
// expected number of lines: 21 for QRShape, from QRShape100 to QRShape120, and 22 for b2_line_,
// from b2_line_1 to b2_line_22.
struct HatchCase {
    const char* family;  // the name without its number
    int first;           // number of the first line
    double first_top;
    std::vector<int> orders;  // drawing order of each line, first line first
};

class TemplateHatch : public ::testing::TestWithParam<HatchCase> {};

TEST_P(TemplateHatch, LinesAreEvenlySpacedAndDrawnInTheirOrder) {
    const HatchCase& c = GetParam();
    const DocTemplate doc;
    for (std::size_t k = 0; k < c.orders.size(); ++k) {
        // With k = 5 in the first family the name is QRShape105, its order 148 and its top 46.57 +
        // 5 * 0.441 = 48.775 mm.
        const std::string name = c.family + std::to_string(c.first + static_cast<int>(k));
        // find() is used instead of item(), so a gap in the numbering ends the test with the
        // missing name and not with an exception. The assertion also guards the dereferences
        // below.
        const DocItem* item = doc.find(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->order(), c.orders[k]) << name;
        EXPECT_EQ(item->shape(), ShapeKind::HorLine) << name;
        EXPECT_EQ(item->pen(), 1) << name;
        EXPECT_DOUBLE_EQ(item->left(), 19.93) << name;
        EXPECT_DOUBLE_EQ(item->width(), 124.53) << name;
        EXPECT_DOUBLE_EQ(item->height(), 0.18) << name;
        // The expected top comes from a product and a sum, which round; the values above are plain
        // literals and need no such tolerance.
        EXPECT_NEAR(item->top(), c.first_top + static_cast<double>(k) * 0.441, 1e-9) << name;
    }
    // No further line of the family.
    EXPECT_EQ(doc.find(c.family + std::to_string(c.first + static_cast<int>(c.orders.size()))), nullptr);
}

// Drawing order is not the order down the page: QRShape118 is drawn 9th, between neighbours drawn
// 141st and 142nd. The numbers must therefore not be sorted or filled in as a plain sequence.
INSTANTIATE_TEST_SUITE_P(
    Families, TemplateHatch,
    ::testing::Values(HatchCase{"QRShape", 100, 46.57, {125, 126, 127, 128, 129, 148, 130, 131, 132, 133, 134,
                                                        135, 136, 137, 138, 139, 140, 141, 9,   142, 143}},
                      HatchCase{"b2_line_", 1, 109.71, {151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
                                                        162, 163, 171, 164, 165, 166, 167, 168, 179, 169, 170}}));

// An unknown name gives null from find() and an exception from item(). Case matters in names, and
// an empty name is unknown as well.
TEST(DocTemplate, AnUnknownNameIsAProgrammingError) {
    DocTemplate doc;
    EXPECT_EQ(doc.find("QRLabel999"), nullptr);
    EXPECT_THROW((void)doc.item("QRLabel999"), std::out_of_range);
    EXPECT_THROW((void)doc.item("qrlabel7"), std::out_of_range) << "names are exact";
    // as_const selects the const overload of item(), so both overloads are shown to throw.
    EXPECT_THROW((void)std::as_const(doc).item(""), std::out_of_range);
}

TEST(DocTemplate, TheFillingsOperationsChangeOnlyTheirItem) {
    DocTemplate doc;
    // Built before the changes and compared after them, so state shared between two templates
    // would show up.
    const DocTemplate pristine;
    DocItem& label = doc.item("QRLabel7");
    label.set_caption(w("1 мая 2024г."));
    label.set_left(40.0);
    label.set_top(18.0);
    label.set_width(30.0);
    label.set_font_size(9);
    label.set_enabled(false);
    DocItem& memo = doc.item("QRMemo1");
    // add_line appends, so the two lines the memo is built with have to be cleared first.
    memo.clear_lines();
    EXPECT_TRUE(memo.lines().empty());
    memo.add_line(w("первая"));
    // An empty line is still a line and must not be dropped; the check below expects two.
    memo.add_line("");
    memo.set_enabled(false);
    memo.set_enabled(true);
    doc.item("QRShape13").set_enabled(false);

    EXPECT_EQ(label.caption(), w("1 мая 2024г."));
    EXPECT_EQ(label.left(), 40.0);
    EXPECT_EQ(label.top(), 18.0);
    EXPECT_EQ(label.width(), 30.0);
    EXPECT_EQ(label.font().size_pt, 9);
    EXPECT_TRUE(label.font().underline) << "the style stays";
    // The label has auto_size set, yet neither the new width nor the new font size makes its
    // height follow.
    EXPECT_EQ(label.height(), 3.88);
    EXPECT_FALSE(label.enabled());
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{w("первая"), ""}));
    EXPECT_TRUE(memo.enabled());
    EXPECT_FALSE(doc.item("QRShape13").enabled());

    // Everything else is as built, and a template built later holds the constant values again.
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const DocItem& a = doc.items()[i];
        const DocItem& b = pristine.items()[i];
        // Index i has to mean the same item in both templates before their values can be compared.
        ASSERT_EQ(a.name(), b.name());
        if (a.name() == "QRLabel7" || a.name() == "QRMemo1" || a.name() == "QRShape13") {
            continue;
        }
        EXPECT_TRUE(a.enabled() && a.left() == b.left() && a.top() == b.top() && a.width() == b.width() &&
                    a.caption() == b.caption() && a.lines() == b.lines() && a.font() == b.font())
            << a.name();
    }
    EXPECT_EQ(pristine.item("QRLabel7").caption(), w("13 августа 2003г."));
    // A template built after all the changes still starts from the constant place, not from the
    // 40.0 set above.
    EXPECT_EQ(DocTemplate().item("QRLabel7").left(), 51.86);
}

// Captions belong to labels and lines to memos, while a font size is refused by shapes. The
// exception must come before anything is altered.
TEST(DocTemplate, TextOperationsRefuseTheWrongKind) {
    DocTemplate doc;
    EXPECT_THROW(doc.item("QRMemo1").set_caption("x"), std::logic_error);
    EXPECT_THROW(doc.item("QRLabel7").add_line("x"), std::logic_error);
    EXPECT_THROW(doc.item("QRLabel7").clear_lines(), std::logic_error);
    EXPECT_THROW(doc.item("QRShape1").set_font_size(9), std::logic_error);
    EXPECT_THROW(doc.item("QRShape1").set_caption("x"), std::logic_error);
    EXPECT_EQ(doc.item("QRMemo1").lines().size(), 2u) << "a refused operation changes nothing";
}

// The layout and the painter never see a size below a point: a negative one would be a mirrored scale.
TEST(DocTemplate, AFontSizeBelowOnePointIsAProgrammingError) {
    DocTemplate doc;
    DocItem& memo = doc.item("QRMemo6");
    const double built = memo.font().size_pt;
    // 0.99 lies just under the limit. NaN compares false with every number, so a check written as
    // size < 1 would let it through; the limit has to be tested as "not at least 1".
    for (const double size : {0.0, 0.99, -5.0, -1.0, std::nan("")}) {
        EXPECT_THROW(memo.set_font_size(size), std::invalid_argument) << size;
        EXPECT_EQ(memo.font().size_pt, built) << "a refused size changes nothing";
        // The constructor has to keep the same limit as the setter, or an item could start with a
        // size it would later refuse.
        DocItem::Init init;
        init.name = "fixture";
        init.kind = ItemKind::Label;
        init.font.size_pt = size;
        EXPECT_THROW(DocItem{init}, std::invalid_argument) << size;
    }
    // Exactly 1 is the smallest size accepted.
    memo.set_font_size(1);
    EXPECT_EQ(memo.font().size_pt, 1);
    DocItem::Init shape;
    shape.font.size_pt = 0;  // shapes have no font to speak of
    EXPECT_NO_THROW(DocItem{shape});
}

}  // namespace
}  // namespace tarilon
