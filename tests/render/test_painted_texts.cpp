// The painted page is what Qt draws for each command: texts from the glyphs known from their measuring, thin
// lines as boxes of pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_template.h"
#include "document/page_layout.h"
#include "filled_pages.h"
#include "gui_app_test.h"
#include "qtbridge/qt_text.h"
#include "render/page_painter.h"
#include "render/qt_font_metrics.h"
#include "support.h"

namespace tarilon {
namespace {

QImage white_page(double dpi, QImage::Format format) {
    QImage image(static_cast<int>(std::lround(297 / 25.4 * dpi)), static_cast<int>(std::lround(210 / 25.4 * dpi)),
                 format);
    image.fill(Qt::white);
    return image;
}

// The list painted with Qt's own drawing of each command, every text handed
// to the font system as a string to shape and every line stroked with its
// pen: the painting that the glyphs known from measuring and the thin lines
// set as boxes of pixels must equal.
QImage painted_as_strings(const DisplayList& list, double dpi, QImage::Format format) {
    QImage image = white_page(dpi, format);
    const QtFontMetrics metrics;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double s = dpi / 25.4;
    for (const DisplayCommand& command : list.commands) {
        if (const auto* l = std::get_if<DrawLine>(&command)) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(QBrush(Qt::black), pen_width_px(l->pen, s), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawLine(QPointF(l->x1 * s, l->y1 * s), QPointF(l->x2 * s, l->y2 * s));
            continue;
        }
        const auto* t = std::get_if<DrawText>(&command);
        if (t == nullptr || t->text.empty() || !(t->font.size_pt >= kMinFontSizePt) || !(t->stretch > 0)) {
            DisplayList one;
            one.commands = {command};
            paint_display_list(painter, one, dpi, dpi, metrics);
            continue;
        }
        const double per_ref = t->font.size_pt * kMmPerPoint / kReferencePixelSize;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.translate(t->left * s, (t->top + metrics.ascent_mm(t->font)) * s);
        painter.scale(per_ref * t->stretch * s, per_ref * s);
        painter.setFont(reference_font(t->font));
        painter.setPen(QPen(Qt::black));
        painter.drawText(QPointF(0, 0), to_qstring(t->text));
        painter.restore();
    }
    return image;
}

QImage painted(const DisplayList& list, double dpi, QImage::Format format) {
    QImage image = white_page(dpi, format);
    const QtFontMetrics metrics;
    QPainter painter(&image);
    paint_display_list(painter, list, dpi, dpi, metrics);
    return image;
}

// Pixels that differ, and pixels inked in `b` (so that an empty picture cannot pass).
std::pair<long, long> difference(const QImage& a, const QImage& b) {
    long different = 0;
    long inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            different += pa != pb ? 1 : 0;
            inked += qGray(pb) < 255 ? 1 : 0;
        }
    }
    return {different, inked};
}

class PaintedTexts : public test::GuiAppTest {};

// The empty form and the filled slips (small and large type, texts narrowed to
// their boxes, long names), at the resolutions of the screen, of pictures and of print.
TEST_F(PaintedTexts, AreTheStringsTheFontSystemDrawsPixelForPixel) {
    const std::vector<std::pair<std::string, DocTemplate>> pages = test::template_and_filled_pages();
    const QtFontMetrics metrics;
    for (const auto& [name, page] : pages) {
        const DisplayList list = layout_page(page, metrics);
        for (const double dpi : {96.0, 150.0, 300.0}) {
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
                const auto [different, inked] =
                    difference(painted(list, dpi, format), painted_as_strings(list, dpi, format));
                EXPECT_EQ(different, 0) << name << " at " << dpi << " dpi, format " << format;
                EXPECT_GT(inked, 10000) << name << " at " << dpi << " dpi";
            }
        }
    }
}

// Texts the page's own do not show: other styles, an underline, characters
// that only shaping places (a tab, a soft hyphen), a character of no face, and
// fonts of other families.
TEST_F(PaintedTexts, OfEveryStyleAndOfCharactersOnlyShapingPlacesAreTheStrings) {
    const std::string sample = test::w("Съешь же ещё этих мягких булок, fi ffl AV Ta 0123456789 №");
    std::vector<FontSpec> fonts;
    for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
            for (const bool underline : {false, true}) {
                FontSpec f;
                f.size_pt = 11;
                f.bold = bold;
                f.italic = italic;
                f.underline = underline;
                fonts.push_back(f);
            }
        }
    }
    FontSpec sans;
    sans.family = "DejaVu Sans";
    sans.size_pt = 9;
    fonts.push_back(sans);
    FontSpec missing;
    missing.family = "No Such Family Anywhere";
    missing.size_pt = 9;
    fonts.push_back(missing);
    const std::vector<std::string> texts = {sample, "a\tb", std::string("soft\xADhyphen"), std::string("\x98 x"),
                                            "  leading and trailing blanks  "};
    DisplayList list;
    double top = 5;
    for (const FontSpec& f : fonts) {
        for (const std::string& text : texts) {
            list.commands.push_back(DrawText{5, top, text, f, 1.0});
            list.commands.push_back(DrawText{150, top, text, f, 0.7});
            top += 5.5;
            if (top > 200) {
                top = 5;
            }
        }
    }
    for (const double dpi : {150.0, 300.0}) {
        const auto [different, inked] =
            difference(painted(list, dpi, QImage::Format_RGB32), painted_as_strings(list, dpi, QImage::Format_RGB32));
        EXPECT_EQ(different, 0) << dpi << " dpi";
        EXPECT_GT(inked, 10000) << dpi << " dpi";
    }
}

}  // namespace
}  // namespace tarilon
