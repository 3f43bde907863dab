// The template's page with the real font: texts in the PDF where the template puts them, the picture's bars, hatch and
// boxes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/error.h"
#include "document/doc_template.h"
#include "document/document_filling.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "filled_pages.h"
#include "gui_app_test.h"
#include "image_probe.h"
#include "pdf_words.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"
#include "support.h"
#include "text/amount_words.h"

namespace tarilon {
namespace {

using test::ImageProbe;
using test::PdfWord;

constexpr double kTolerance = 0.3;  // mm

class PageRender : public test::GuiAppTest {
protected:
    static std::vector<test::PdfPage> pdf(const DocTemplate& doc, QPageLayout::Orientation o = QPageLayout::Landscape) {
        std::string error;
        auto pages = test::pdf_pages(page_pdf(doc, o), error);
        EXPECT_FALSE(pages.empty()) << error;
        return pages;
    }
    // The word of that text nearest to (left, top), or nullptr.
    static const PdfWord* word_near(const std::vector<PdfWord>& words, const std::string& utf8, double left,
                                    double top) {
        const PdfWord* best = nullptr;
        for (const PdfWord& word : words) {
            if (word.text == utf8 && (best == nullptr || std::hypot(word.left - left, word.top - top) <
                                                             std::hypot(best->left - left, best->top - top))) {
                best = &word;
            }
        }
        return best;
    }
    DocTemplate doc;
};

struct ExpectedWord {
    std::string text;  // UTF-8
    double left, top, right;
};

// Every word of every drawn line, placed by the real font's advances from the line's start.
std::vector<ExpectedWord> expected_words(const DisplayList& list, const QtFontMetrics& metrics) {
    std::vector<ExpectedWord> words;
    for (const DisplayCommand& command : list.commands) {
        const auto* text = std::get_if<DrawText>(&command);
        if (text == nullptr) {
            continue;
        }
        std::size_t start = 0;
        while (start < text->text.size()) {
            if (text->text[start] == ' ') {
                ++start;
                continue;
            }
            const std::size_t end = std::min(text->text.find(' ', start), text->text.size());
            const double left =
                text->left + metrics.text_width_mm(text->text.substr(0, start), text->font) * text->stretch;
            const double right =
                text->left + metrics.text_width_mm(text->text.substr(0, end), text->font) * text->stretch;
            words.push_back({test::u(text->text.substr(start, end - start)), left, text->top, right});
            start = end;
        }
    }
    return words;
}

// Every word of the page's PDF is where the layout puts it, and there are no others.
void expect_words_where_the_layout_puts_them(const DocTemplate& doc) {
    std::string error;
    const auto pages = test::pdf_pages(page_pdf(doc), error);
    ASSERT_EQ(pages.size(), 1u) << error;
    EXPECT_NEAR(pages[0].width, 297, 0.5);
    EXPECT_NEAR(pages[0].height, 210, 0.5);

    const QtFontMetrics metrics;
    const std::vector<ExpectedWord> expected = expected_words(layout_page(doc, metrics), metrics);
    ASSERT_GT(expected.size(), 150u);
    std::vector<bool> used(pages[0].words.size(), false);
    for (const ExpectedWord& e : expected) {
        bool found = false;
        for (std::size_t i = 0; i < pages[0].words.size() && !found; ++i) {
            const PdfWord& word = pages[0].words[i];
            if (!used[i] && word.text == e.text && std::abs(word.left - e.left) <= kTolerance &&
                std::abs(word.top - e.top) <= kTolerance && std::abs(word.right - e.right) <= kTolerance) {
                used[i] = true;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "\"" << e.text << "\" at " << e.left << ", " << e.top;
    }
    EXPECT_EQ(pages[0].words.size(), expected.size());
}

TEST_F(PageRender, PdfIsOneLandscapeA4SheetWithEveryWordWhereTheLayoutPutsIt) {
    expect_words_where_the_layout_puts_them(doc);
}

// The words of a total as the filling sets them, in both words areas.
void set_words(DocTemplate& doc, const char* total, bool plain, const FontMetrics& metrics) {
    lay_out_words_area(doc, plain);
    const SplitWords words =
        split_words(amount_to_words(total), doc.item(form::kWordsFirstLines[0]).font(), metrics, words_rooms(doc));
    for (const std::string_view name : form::kWordsLines) {
        doc.item(name).set_font_size(words.size_pt);
    }
    for (const std::string_view first : form::kWordsFirstLines) {
        doc.item(first).set_caption(words.first);
    }
    for (const std::string_view second : form::kWordsSecondLines) {
        doc.item(second).set_enabled(words.two_lines);
        doc.item(second).set_caption(words.second);
    }
}

struct WordsLine {
    std::string_view label;
    double right_limit;
    const char* covered_by;  // the white label painted after the line at its limit, if any
};

// Among the longest words of all: 368964484 ran "…четыреста восемьдес | руб. | тыре коп.", 188484484 ran
// furthest under " руб.", 999999999 lost its last letters. Every word is drawn, in both parts and both
// areas, ending inside the form and before " руб.", in one size for both lines.
TEST_F(PageRender, TheLongestWordsEndBeforeTheRublesLabelInBothParts) {
    const QtFontMetrics metrics;
    for (const bool plain : {false, true}) {
        for (const char* total : {"368964484", "188484484", "999999999", "377777777", "777777777"}) {
            SCOPED_TRACE(std::string(total) + (plain ? " plain" : " hatched"));
            DocTemplate page;
            set_words(page, total, plain, metrics);
            std::string drawn;
            for (const WordsLine& line : {WordsLine{form::kWordsFirstLines[0], 19.93 + 124.53, nullptr},
                                          WordsLine{form::kWordsSecondLines[0], 112.01, "QRLabel11"},
                                          WordsLine{form::kWordsFirstLines[1], 19.93 + 124.53, nullptr},
                                          WordsLine{form::kWordsSecondLines[1], 112.01, "QRLabel32"}}) {
                const DocItem& item = page.item(line.label);
                if (line.covered_by != nullptr) {
                    EXPECT_EQ(page.item(line.covered_by).left(), line.right_limit);
                    EXPECT_EQ(test::u(page.item(line.covered_by).caption()), " руб.");
                }
                std::vector<DisplayCommand> out;
                std::vector<std::string> unfitted;
                layout_item(item, metrics, out, &unfitted);
                EXPECT_TRUE(unfitted.empty()) << line.label;
                for (const DisplayCommand& command : out) {
                    if (const auto* text = std::get_if<DrawText>(&command)) {
                        std::string visible = text->text;
                        while (!visible.empty() && visible.back() == ' ') {
                            visible.pop_back();
                        }
                        const double right = text->left + metrics.text_width_mm(visible, text->font) * text->stretch;
                        EXPECT_LE(right + kTextPaddingMm, line.right_limit + 1e-9) << line.label;
                        EXPECT_GE(text->stretch, kMinTextStretch) << line.label;
                        EXPECT_EQ(text->font.size_pt, page.item(form::kWordsFirstLines[0]).font().size_pt)
                            << line.label;
                        if (line.label == form::kWordsFirstLines[0] || line.label == form::kWordsSecondLines[0]) {
                            drawn += visible;
                        }
                    }
                }
            }
            // The announcement's two lines are the words, whole.
            std::string words = amount_to_words(total);
            words.pop_back();
            EXPECT_EQ(test::u(drawn), test::u(words));
            expect_words_where_the_layout_puts_them(page);
        }
    }
}

// Positions straight from the template's tables, whatever the layout code does.
TEST_F(PageRender, PdfKeepsTheTemplatesFixedPositionsAndEdges) {
    const auto pages = pdf(doc);
    ASSERT_EQ(pages.size(), 1u);
    const auto& words = pages[0].words;
    struct Case {
        const char* text;
        double left, top;  // of the item's box
    };
    for (const Case& c :
         {Case{"0402001", 123.65, 18.34}, Case{"0402001", 125.06, 71.97}, Case{"0402001", 123.65, 134.41},
          Case{"ОБЪЯВЛЕНИЕ", 43.74, 10.58}, Case{"Источник", 19.93, 184.50}, Case{"Кассир", 66.50, 193.15},
          Case{"40501810400000000207", 71.79, 179.39}}) {
        const PdfWord* word = word_near(words, c.text, c.left, c.top);
        ASSERT_NE(word, nullptr) << c.text;
        EXPECT_NEAR(word->left, c.left, kTolerance) << c.text;
        EXPECT_NEAR(word->top, c.top, kTolerance) << c.text;
    }
    // Right-aligned texts end at their box's right edge: the announcement's date
    // at 70.38 mm, the order's title and date at 72.50 mm.
    const PdfWord* date = word_near(words, "2003г.", 70.38, 17.46);
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->right, 70.38, kTolerance);
    const PdfWord* title = word_near(words, "№", 72.50, 135.82);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->right, 72.50, kTolerance);
    EXPECT_NEAR(title->top, 135.82, kTolerance);
    const PdfWord* order_date = word_near(words, "2003г.", 72.50, 139.17);
    ASSERT_NE(order_date, nullptr);
    EXPECT_NEAR(order_date->right, 72.50, kTolerance);
}

TEST_F(PageRender, APortraitSheetKeepsTheItemsAtTheirPlacesOnThePaper) {
    const auto pages = pdf(doc, QPageLayout::Portrait);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 210, 0.5);
    EXPECT_NEAR(pages[0].height, 297, 0.5);
    const PdfWord* word = word_near(pages[0].words, "0402001", 123.65, 134.41);
    ASSERT_NE(word, nullptr);
    EXPECT_NEAR(word->left, 123.65, kTolerance);
    EXPECT_NEAR(word->top, 134.41, kTolerance);
}

class PagePicture : public PageRender {
protected:
    static void SetUpTestSuite() {
        PageRender::SetUpTestSuite();
        const DocTemplate doc;
        image_ = new QImage(page_image(doc, 300));
    }
    static void TearDownTestSuite() {
        delete image_;
        image_ = nullptr;
        PageRender::TearDownTestSuite();
    }
    static inline QImage* image_ = nullptr;
    const ImageProbe probe{*image_, 300};
};

TEST_F(PagePicture, IsTheLandscapeSheetAt300Dpi) {
    EXPECT_EQ(image_->width(), 3508);
    EXPECT_EQ(image_->height(), 2480);
    EXPECT_EQ(image_->dotsPerMeterX(), 11811);
    EXPECT_EQ(probe.grey(200, 100), 255);  // the right part of the sheet stays blank
}

TEST_F(PagePicture, TheSeparatorBarsAreSolidBlackAcrossTheBlock) {
    for (const double top : {71.44, 133.88}) {
        const double middle = top + 0.35 / 2;
        EXPECT_LT(probe.lightest_in_row(middle, 20.1, 144.6), 128) << top;
        EXPECT_LT(probe.lightest_in_row(middle - 0.15, 20.1, 144.6), 128) << top;
        EXPECT_LT(probe.lightest_in_row(middle + 0.15, 20.1, 144.6), 128) << top;
        // White just above and below the bar, left of the number boxes.
        EXPECT_EQ(probe.grey(30, top - 0.4), 255) << top;
        EXPECT_EQ(probe.grey(30, top + 0.8), 255) << top;
        EXPECT_EQ(probe.grey(146, middle), 255) << top;  // the bar ends at 144.81 mm
    }
}

// Column 143 mm crosses both hatches right of the kopecks captions; the strike
// bars of the first words line cross it too, and in the receipt the bottom
// edge of the account box.
TEST_F(PagePicture, TheHatchIsThinLinesEvery0441Millimetres) {
    struct Family {
        double first_top;
        int count;
        std::vector<std::pair<double, double>> other;  // spans of other strokes on the column
    };
    const Family families[] = {{46.57, 21, {{49.1, 50.5}}}, {109.71, 22, {{109.6, 110.2}, {112.2, 113.7}}}};
    for (const Family& f : families) {
        for (int k = 0; k < f.count; ++k) {
            const double y = f.first_top + k * 0.441 + 0.09;
            EXPECT_LT(probe.darkest_in_column(143, y - 0.1, y + 0.1), 128) << f.first_top << " line " << k;
            const double gap = y + 0.441 / 2;
            const bool covered = std::any_of(f.other.begin(), f.other.end(),
                                             [gap](const auto& span) { return span.first < gap && gap < span.second; });
            if (k + 1 < f.count && !covered) {
                EXPECT_GT(probe.grey(143, gap), 200) << f.first_top << " gap after line " << k;
            }
        }
        // The lines run across the block: at its left end too.
        EXPECT_LT(probe.darkest_in_column(19.98, f.first_top, f.first_top + 0.2), 128) << f.first_top;
    }
}

TEST_F(PagePicture, TheBoxesHaveTheirThickOutlinesAndWhiteInsides) {
    struct Box {
        const char* name;
        double left, top, width, height;
    };
    for (const Box& b :
         {Box{"QRShape1", 74.44, 10.58, 19.93, 10.05}, Box{"QRShape14", 74.44, 71.61, 19.93, 10.05},
          Box{"QRShape26", 74.44, 134.06, 19.93, 10.05}, Box{"QRShape28", 110.42, 150.11, 35.10, 11.99}}) {
        const double right = b.left + b.width;
        const double bottom = b.top + b.height;
        const double cx = b.left + b.width * 0.3;
        const double cy = b.top + b.height * 0.8;
        EXPECT_LT(probe.grey(b.left, cy), 128) << b.name;
        EXPECT_LT(probe.grey(right, cy), 128) << b.name;
        EXPECT_LT(probe.grey(cx, b.top), 128) << b.name;
        EXPECT_LT(probe.grey(cx, bottom), 128) << b.name;
        // Pen 5: half a millimetre wide, centred on the edge.
        const auto runs = probe.dark_runs_in_column(cx, bottom - 1, bottom + 1);
        ASSERT_EQ(runs.size(), 1u) << b.name;
        EXPECT_NEAR(runs[0].length() / 300.0 * 25.4, 0.5, 0.1) << b.name;
        EXPECT_EQ(probe.grey(b.left + 0.6, cy), 255) << b.name;
    }
    // The number boxes stay empty.
    EXPECT_TRUE(probe.ink(75, 11.2, 93.8, 20).empty);
}

TEST_F(PagePicture, TheTitlesAreDrawnInTheirBoxes) {
    const auto ink = probe.ink(43, 10, 73, 13.7);  // "ОБЪЯВЛЕНИЕ    №"
    ASSERT_FALSE(ink.empty);
    EXPECT_NEAR(ink.left, 43.74, 0.3);
    EXPECT_GT(ink.top, 10.58);
}

TEST_F(PageRender, RenderPagePaintsAnImageAtItsOwnResolution) {
    QImage image(1754, 1240, QImage::Format_RGB32);  // 150 dpi
    image.fill(Qt::white);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    ASSERT_TRUE(render_page(doc, image));
    EXPECT_EQ(image, page_image(doc, 150));
}

// A file's picture is painted grey from the start; it must be the grey of the
// coloured picture, on the empty form and on filled slips, so a PNG shows
// exactly what the screen picture shows.
TEST_F(PageRender, AGreyPictureIsTheColouredPicturesGreyPixelForPixel) {
    const std::vector<std::pair<std::string, DocTemplate>> pages = test::template_and_filled_pages();
    for (const auto& [name, page] : pages) {
        for (const int dpi : {150, 300}) {
            const QImage grey = page_image(page, dpi, QImage::Format_Grayscale8);
            ASSERT_EQ(grey.format(), QImage::Format_Grayscale8);
            const QImage converted = page_image(page, dpi).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_EQ(grey.size(), converted.size()) << name << " at " << dpi;
            EXPECT_EQ(grey.dotsPerMeterX(), converted.dotsPerMeterX());
            // A glyph narrowed to fit its box is drawn through a scaling, whose edge pixels
            // can come out a little coloured in the RGB picture; its conversion to grey then
            // rounds one level apart. No pixel may differ by more.
            long different = 0;
            long ink = 0;
            for (int y = 0; y < grey.height(); ++y) {
                const uchar* a = grey.constScanLine(y);
                const uchar* b = converted.constScanLine(y);
                for (int x = 0; x < grey.width(); ++x) {
                    different += std::abs(int{a[x]} - int{b[x]}) > 1 ? 1 : 0;
                    ink += b[x] < 255 ? 1 : 0;
                }
            }
            EXPECT_EQ(different, 0) << name << " at " << dpi << " dpi";
            EXPECT_GT(ink, 10000) << name << " at " << dpi << " dpi";  // the page is drawn at all
        }
    }
}

TEST_F(PageRender, FilesAreWrittenWholeAndAnUnwritablePathIsTheSystemsError) {
    QTemporaryDir dir;
    const std::filesystem::path png = dir.filePath("page.png").toStdString();
    const std::filesystem::path pdf_path = dir.filePath("page.pdf").toStdString();
    { std::ofstream(png) << "old"; }
    write_page_png(doc, png, 100);
    write_page_pdf(doc, pdf_path);
    QImage read(QString::fromStdString(png.string()));
    EXPECT_EQ(read.size(), QSize(1169, 827));
    EXPECT_EQ(read.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(read.dotsPerMeterX(), 3937);
    QFile file(QString::fromStdString(pdf_path.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));

    const std::filesystem::path missing = std::filesystem::path(dir.path().toStdString()) / "no" / "page.pdf";
    EXPECT_EQ(test::message_of([&] { write_page_pdf(doc, missing); }),
              test::save_failed(missing.string(), Msg::ReasonNotFoundIn, missing.parent_path().string()));
    EXPECT_THROW(write_page_png(doc, dir.path().toStdString(), 100), Error);  // a directory
    EXPECT_THROW(page_image(doc, kMaxPictureDpi + 1), std::invalid_argument);
}

}  // namespace
}  // namespace tarilon

namespace tarilon {
namespace {

// How many pixels of the mm box differ between two pictures of one page, and how many are inked in `b`.
struct BoxDiff {
    long different = 0;
    long inked = 0;
};

BoxDiff compare_box(const QImage& a, const QImage& b, int dpi, double left, double top, double right, double bottom) {
    const test::ImageProbe probe(b, dpi);
    BoxDiff d;
    for (int y = probe.px(top); y <= probe.px(bottom); ++y) {
        for (int x = probe.px(left); x <= probe.px(right); ++x) {
            d.different += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            d.inked += qGray(b.pixel(x, y)) < 200 ? 1 : 0;
        }
    }
    return d;
}

// At 600 dpi: the white box of the kopecks leaves the descenders of the first words line that reach into it,
// and the receipt's white INN boxes leave the tops of the depositor's first line ("бюджетное", not
// "6юджетное"): the page is, in those parts of the boxes, the page without the boxes' labels.
TEST_F(PageRender, WhiteBoxesDoNotCutTheLettersOfTextsBeforeThem) {
    test::Fill fill{"long words",
                    test::with_requisites({"cb_font_size=5",
                                           "bd_from=Муниципальное бюджетное общеобразовательное "
                                           "учреждение Средняя общеобразовательная школа № 5"}),
                    AccountKind::Budget,
                    "188485505,95",
                    {{"Плата", "130", "188485505,95"}}};
    DocTemplate page;
    test::fill_page(page, fill);
    ASSERT_TRUE(page.item(form::kKopecks[0]).enabled());
    DocTemplate without = page;
    for (const std::string_view name :
         {form::kKopecks[0], form::kKopecks[1], form::kInnCaptions[1], form::kInnValues[1]}) {
        without.item(name).set_enabled(false);
    }
    constexpr int kDpi = 600;
    const QImage with_boxes = page_image(page, kDpi);
    const QImage without_boxes = page_image(without, kDpi);
    const QtFontMetrics metrics;
    // The first words lines' cells, down to where they end, over the kopecks' boxes.
    for (const auto& [line, kopecks] : {std::pair{form::kWordsFirstLines[0], form::kKopecks[0]},
                                        std::pair{form::kWordsFirstLines[1], form::kKopecks[1]}}) {
        const DocItem& words = page.item(line);
        const DocItem& box = page.item(kopecks);
        const double cell_bottom = words.top() + metrics.line_height_mm(words.font());
        ASSERT_GT(cell_bottom, box.top()) << "the line's cell reaches into the box";
        const BoxDiff d =
            compare_box(with_boxes, without_boxes, kDpi, box.left(), box.top(), box.left() + 4.0, cell_bottom - 0.05);
        EXPECT_GT(d.inked, 20) << line << ": the letters reach into the box";
        EXPECT_EQ(d.different, 0) << line;
    }
    // The receipt's depositor under its INN caption and value.
    const DocItem& memo = page.item(form::kPayers[1]);
    const DocItem& inn = page.item(form::kInnCaptions[1]);
    const BoxDiff d =
        compare_box(with_boxes, without_boxes, kDpi, inn.left(), memo.top(), inn.left() + 10.0,
                    page.item(form::kInnValues[1]).top() + page.item(form::kInnValues[1]).height() - 0.05);
    EXPECT_GT(d.inked, 20) << "the depositor's letters reach into the INN boxes";
    EXPECT_EQ(d.different, 0);
}

}  // namespace
}  // namespace tarilon
