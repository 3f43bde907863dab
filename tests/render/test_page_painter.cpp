// The painter: display-list geometry on devices of every resolution, stroke widths, text, the paper's corner.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

#include "gui_app_test.h"
#include "image_probe.h"
#include "pdf_words.h"
#include "render/page_painter.h"
#include "render/qt_font_metrics.h"
#include "support.h"

namespace tarilon {
namespace {

using test::ImageProbe;

// A white A4 landscape picture with the list painted at `dpi`.
QImage paint_at(const DisplayList& list, double dpi) {
    QImage image(static_cast<int>(std::lround(297 / 25.4 * dpi)), static_cast<int>(std::lround(210 / 25.4 * dpi)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const QtFontMetrics metrics;
    QPainter painter(&image);
    paint_display_list(painter, list, dpi, dpi, metrics);
    return image;
}

FontSpec font(double size, bool bold = false) {
    FontSpec f;
    f.size_pt = size;
    f.bold = bold;
    return f;
}

class PainterAtResolution : public test::GuiAppTest, public ::testing::WithParamInterface<double> {};

TEST_P(PainterAtResolution, ShapesLandWhereTheListPutsThem) {
    const double dpi = GetParam();
    const double pixel = 25.4 / dpi;
    DisplayList list;
    list.commands = {DrawRect{10, 20, 30, 5, 0, Fill::Black}, DrawLine{60, 40, 100, 40, 5},
                     DrawLine{150, 30, 150, 80, 5}};
    const QImage image = paint_at(list, dpi);
    const ImageProbe probe(image, dpi);

    const auto bar = probe.ink(5, 15, 45, 30);
    ASSERT_FALSE(bar.empty);
    EXPECT_NEAR(bar.left, 10, pixel);
    EXPECT_NEAR(bar.right, 40, pixel);
    EXPECT_NEAR(bar.top, 20, pixel);
    EXPECT_NEAR(bar.bottom, 25, pixel);

    // Lines end where they are told to (no caps) and are centred on their path.
    const double half = pen_width_px(5, 1 / pixel) * pixel / 2;
    const auto hline = probe.ink(55, 35, 105, 45);
    ASSERT_FALSE(hline.empty);
    EXPECT_NEAR(hline.left, 60, pixel);
    EXPECT_NEAR(hline.right, 100, pixel);
    EXPECT_NEAR(hline.top, 40 - half, pixel);
    EXPECT_NEAR(hline.bottom, 40 + half, pixel);
    const auto vline = probe.ink(145, 25, 155, 85);
    ASSERT_FALSE(vline.empty);
    EXPECT_NEAR(vline.top, 30, pixel);
    EXPECT_NEAR(vline.bottom, 80, pixel);
    EXPECT_NEAR((vline.left + vline.right) / 2, 150, pixel);
}

// The form's pens count pixels of the device; here they are physical widths
// that keep their order, and the thinnest still shows on a fine device.
TEST_P(PainterAtResolution, PenWidthsKeepTheirOrderAndTheThinnestShows) {
    const double dpi = GetParam();
    const double pixel = 25.4 / dpi;
    DisplayList list;
    const int pens[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        const double y = 20.0 + 10 * i;
        list.commands.push_back(DrawLine{20, y, 100, y, pens[i]});
    }
    const QImage image = paint_at(list, dpi);
    const ImageProbe probe(image, dpi);
    double previous = 0;
    for (int i = 0; i < 4; ++i) {
        const double y = 20.0 + 10 * i;
        const auto runs = probe.dark_runs_in_column(60, y - 2, y + 2);
        ASSERT_EQ(runs.size(), 1u) << "pen " << pens[i] << " at " << dpi << " dpi";
        const double thickness = runs[0].length() * pixel;
        EXPECT_NEAR(thickness, pen_width_px(pens[i], 1 / pixel) * pixel, 1.01 * pixel) << "pen " << pens[i];
        EXPECT_GT(thickness, previous) << "pen " << pens[i];
        previous = thickness;
    }
}

TEST_P(PainterAtResolution, AWhiteBoxHidesWhatWasPaintedBeforeItAndItsOutlineShows) {
    const double dpi = GetParam();
    DisplayList list;
    list.commands = {DrawRect{20, 20, 60, 40, 0, Fill::Black}, DrawRect{30, 30, 20, 10, 3, Fill::White},
                     DrawRect{60, 30, 10, 10, 2, Fill::None}};
    const QImage image = paint_at(list, dpi);
    const ImageProbe probe(image, dpi);
    EXPECT_EQ(probe.lightest_in_row(35, 31, 49), 255);  // inside the white box
    EXPECT_LT(probe.grey(25, 35), 128);                 // the black around it
    // A box without fill leaves the black inside it, and its outline is painted.
    EXPECT_LT(probe.grey(65, 35), 128);
    DisplayList outline;
    outline.commands = {DrawRect{30, 30, 20, 10, 5, Fill::White}};
    const QImage boxed = paint_at(outline, dpi);
    const ImageProbe box(boxed, dpi);
    for (const auto& [x, y] : {std::pair{30.0, 35.0}, {50.0, 35.0}, {40.0, 30.0}, {40.0, 40.0}}) {
        EXPECT_LT(box.grey(x, y), 128) << x << ", " << y;
    }
    EXPECT_EQ(box.grey(40, 35), 255);
}

// A size in points is the same length on every device.
TEST(PenWidth, PixelsFollowThePhysicalWidthButNeverFallBelowThePensPixelCount) {
    struct Case {
        double dpi;
        int px[4];  // pens 1, 2, 3, 5
    };
    for (const Case& c :
         {Case{96, {1, 2, 3, 5}}, Case{300, {1, 2, 4, 6}}, Case{600, {2, 5, 7, 12}}, Case{1200, {5, 9, 14, 24}}}) {
        const int pens[] = {1, 2, 3, 5};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pen_width_px(pens[i], c.dpi / 25.4), c.px[i]) << c.dpi << " dpi, pen " << pens[i];
        }
    }
    EXPECT_EQ(pen_width_px(0, 10.0), 0);
}

TEST_P(PainterAtResolution, TextHasItsPhysicalSizeAndStandsInItsCharacterCell) {
    const double dpi = GetParam();
    const double pixel = 25.4 / dpi;
    const QtFontMetrics metrics;
    const FontSpec f = font(12, true);
    const std::string text = test::w("ШШШШШШШШ");
    DisplayList list;
    list.commands = {DrawText{20, 30, text, f}};
    const QImage image = paint_at(list, dpi);
    const ImageProbe probe(image, dpi);
    const auto ink = probe.ink(15, 25, 80, 40);
    ASSERT_FALSE(ink.empty);
    // Ш has its ink nearly from side to side and from baseline to cap height.
    const double width = metrics.text_width_mm(text, f);
    EXPECT_NEAR(ink.left, 20, 0.1 * width / 8 + pixel);
    EXPECT_NEAR(ink.right, 20 + width, 0.1 * width / 8 + pixel);
    EXPECT_NEAR(ink.bottom, 30 + metrics.ascent_mm(f), pixel);
    EXPECT_GT(ink.top, 30.0);
    EXPECT_LT(ink.bottom, 30 + metrics.line_height_mm(f));
}

// A narrowed line keeps its start, its height and its baseline; only its glyphs are narrower.
TEST_P(PainterAtResolution, TextIsNarrowedAcrossByItsStretch) {
    const double dpi = GetParam();
    const double pixel = 25.4 / dpi;
    const std::string text = test::w("ШШШШШШШШ девять");
    DisplayList list;
    list.commands = {DrawText{20, 30, text, font(12, true)}, DrawText{20, 50, text, font(12, true), 0.7}};
    const QImage image = paint_at(list, dpi);
    const ImageProbe probe(image, dpi);
    const auto natural = probe.ink(15, 25, 120, 40);
    const auto narrowed = probe.ink(15, 45, 120, 60);
    ASSERT_FALSE(natural.empty);
    ASSERT_FALSE(narrowed.empty);
    EXPECT_NEAR(narrowed.left - 20, (natural.left - 20) * 0.7, 2 * pixel);
    EXPECT_NEAR(narrowed.right - 20, (natural.right - 20) * 0.7, 2 * pixel);
    EXPECT_NEAR(narrowed.top - 50, natural.top - 30, pixel);
    EXPECT_NEAR(narrowed.bottom - 50, natural.bottom - 30, pixel);
}

// A size below a point or a stretch of none or less comes from no layout; drawn, it would be turned about the
// text's corner onto whatever lies left of and above it.
TEST_P(PainterAtResolution, TextOfNoSizeOrNoWidthIsNotDrawn) {
    const double dpi = GetParam();
    const std::string text = test::w("ООО Ромашка");
    for (const auto& [size, stretch] : std::initializer_list<std::pair<double, double>>{
             {-5, 1}, {-1, 1}, {0, 1}, {0.5, 1}, {std::nan(""), 1}, {12, 0}, {12, -1}, {12, std::nan("")}}) {
        DisplayList list;
        list.commands = {DrawText{100, 100, text, font(size), stretch}};
        const QImage image = paint_at(list, dpi);
        EXPECT_TRUE(ImageProbe(image, dpi).ink(0, 0, 200, 110).empty) << size << " pt, stretch " << stretch;
    }
    DisplayList list;
    list.commands = {DrawText{100, 100, text, font(12), 1}};
    const QImage image = paint_at(list, dpi);
    EXPECT_FALSE(ImageProbe(image, dpi).ink(99, 99, 130, 106).empty) << "the same text in a size is drawn";
}

TEST_P(PainterAtResolution, TextIsBlackAndHasNoBackground) {
    const double dpi = GetParam();
    DisplayList list;
    list.commands = {DrawRect{20, 20, 60, 10, 0, Fill::Black}, DrawText{22, 21, test::w("Сумма прописью"), font(12)},
                     DrawText{22, 41, test::w("Сумма прописью"), font(12)}};
    const QImage image = paint_at(list, dpi);
    const ImageProbe probe(image, dpi);
    for (double y = 20.5; y < 29.5; y += 0.25) {
        EXPECT_LT(probe.lightest_in_row(y, 20.5, 79.5), 128) << y;
    }
    const auto ink = probe.ink(20, 40, 80, 50);
    ASSERT_FALSE(ink.empty);
    int black = 255;
    for (double x = ink.left; x < ink.right; x += 0.05) {
        black = std::min(black, probe.darkest_in_column(x, ink.top, ink.bottom));
    }
    EXPECT_LT(black, 32);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PainterAtResolution, ::testing::Values(96.0, 150.0, 300.0, 600.0));

// Lines of a one-pixel pen are set as boxes of pixels: they must be the
// pixels the raster engine's own stroke of that line sets, on level and
// upright lines either way round, at positions on and between the engine's
// 64ths of a pixel and its pixels' middles, partly off the picture, and too
// short to show; slanted lines, lines of no length and wider pens are
// stroked as before and stay as they were.
class ThinLines : public test::GuiAppTest {};

TEST_F(ThinLines, AreThePixelsTheEnginesOwnStrokeSets) {
    constexpr double kSideMm = 12;
    std::mt19937 random(2026);
    std::ptrdiff_t inked = 0;  // what count_if gives, long long on 64-bit Windows
    int cases = 0;
    for (const double dpi : {72.0, 96.0, 100.0, 150.0, 254.0, 300.0, 360.0}) {
        const double px_per_mm = dpi / 25.4;
        const int side = static_cast<int>(std::lround(kSideMm * px_per_mm));
        // A position in millimetres: anywhere, on a 64th of a pixel, a
        // pixel's middle, or a hair either side of those.
        std::uniform_real_distribution<double> anywhere(-1.5, kSideMm + 1.5);
        std::uniform_int_distribution<int> kind(0, 4);
        const auto position = [&] {
            const double mm = anywhere(random);
            const double units = std::round(mm * px_per_mm * 64);
            switch (kind(random)) {
                case 0:
                    return mm;
                case 1:
                    return units / 64 / px_per_mm;
                case 2:
                    return (std::floor(mm * px_per_mm) + 0.5) / px_per_mm;
                case 3:
                    return std::nextafter(units / 64 / px_per_mm, 1e9);
                default:
                    return std::nextafter(units / 64 / px_per_mm, -1e9);
            }
        };
        std::uniform_int_distribution<int> shape(0, 9);
        for (int i = 0; i < 300; ++i) {
            DrawLine line{position(), position(), position(), position(), i % 17 == 0 ? 2 : 1};
            switch (shape(random)) {
                case 0:  // slanted
                    break;
                case 1:  // shorter than a pixel
                    line.x2 = line.x1 + 0.7 / px_per_mm * (i % 2 == 0 ? 1 : -1);
                    line.y2 = line.y1;
                    break;
                case 2:  // no length
                    line.x2 = line.x1;
                    line.y2 = line.y1;
                    break;
                default:
                    if (i % 2 == 0) {
                        line.y2 = line.y1;
                    } else {
                        line.x2 = line.x1;
                    }
            }
            QImage stroked(side, side, QImage::Format_RGB32);
            stroked.fill(Qt::white);
            {
                QPainter painter(&stroked);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(QPen(QBrush(Qt::black), pen_width_px(line.pen, px_per_mm), Qt::SolidLine, Qt::FlatCap,
                                    Qt::MiterJoin));
                painter.drawLine(QPointF(line.x1 * px_per_mm, line.y1 * px_per_mm),
                                 QPointF(line.x2 * px_per_mm, line.y2 * px_per_mm));
            }
            QImage painted(side, side, QImage::Format_RGB32);
            painted.fill(Qt::white);
            {
                DisplayList list;
                list.commands = {line};
                const QtFontMetrics metrics;
                QPainter painter(&painted);
                paint_display_list(painter, list, dpi, dpi, metrics);
            }
            ++cases;
            if (painted != stroked) {
                ADD_FAILURE() << "line (" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2
                              << ") mm, pen " << line.pen << ", at " << dpi << " dpi";
                continue;
            }
            for (int y = 0; y < side; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(stroked.constScanLine(y));
                inked += std::count_if(row, row + side, [](QRgb p) { return qGray(p) < 128; });
            }
        }
    }
    EXPECT_GT(inked, 10 * cases);  // most lines show: the pictures compared are not all white
}

class PaperCorner : public test::GuiAppTest {};

TEST_F(PaperCorner, ImagesPaintFromTheirCornerPagedDevicesFromThePaperCornerNotTheirMargins) {
    QImage image(10, 10, QImage::Format_RGB32);
    EXPECT_EQ(paper_origin(image), QPointF(0, 0));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 20, 10, 10),
                                         QPageLayout::Millimeter));
        // The writer rounds its margins to its own grid; the text below lands exactly.
        const QPointF origin = paper_origin(writer);
        EXPECT_NEAR(origin.x(), -15 / 25.4 * 600, 600 / 25.4 * 0.25);
        EXPECT_NEAR(origin.y(), -20 / 25.4 * 600, 600 / 25.4 * 0.25);
        DisplayList list;
        list.commands = {DrawText{40, 50, "0402001", font(8)}};
        const QtFontMetrics metrics;
        ASSERT_TRUE(paint_display_list(writer, list, metrics));
    }
    std::string error;
    const auto pages = test::pdf_pages(bytes, error);
    ASSERT_EQ(pages.size(), 1u) << error;
    ASSERT_EQ(pages[0].words.size(), 1u);
    EXPECT_EQ(pages[0].words[0].text, "0402001");
    EXPECT_NEAR(pages[0].words[0].left, 40, 0.05);
    EXPECT_NEAR(pages[0].words[0].top, 50, 0.05);
    EXPECT_NEAR(pages[0].words[0].right, 40 + 3.5 * 8 * 25.4 / 72, 0.05);
}

}  // namespace
}  // namespace tarilon
