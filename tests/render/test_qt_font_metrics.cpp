// The real font's metrics: the family chosen, widths and line heights in millimetres.
#include <gtest/gtest.h>

#include "gui_app_test.h"
#include "render/qt_font_metrics.h"
#include "support.h"

namespace tarilon {
namespace {

using test::w;

class QtFontMetricsTest : public test::GuiAppTest {
protected:
    static FontSpec font(double size, bool bold = false, bool italic = false, bool underline = false) {
        FontSpec f;
        f.size_pt = size;
        f.bold = bold;
        f.italic = italic;
        f.underline = underline;
        return f;
    }
    QtFontMetrics metrics;
};

// Liberation Serif has the advances and the vertical metrics of Times New
// Roman; a different font here means a different wrap on paper.
TEST_F(QtFontMetricsTest, TimesNewRomanIsTheMetricCompatibleLiberationSerifInEveryStyle) {
    for (const FontSpec& f : {font(8), font(8, true), font(8, false, true), font(12, true, true)}) {
        EXPECT_EQ(metrics.resolved_family(f), QString("Liberation Serif"));
    }
}

// Every digit of the face is half an em wide; an em is the size in points.
TEST_F(QtFontMetricsTest, WidthsScaleLinearlyWithThePointSize) {
    const double em_mm = 25.4 / 72.0;
    for (const double size : {5.0, 7.0, 8.0, 9.5, 12.0}) {
        EXPECT_NEAR(metrics.text_width_mm("0402001", font(size)), 3.5 * size * em_mm, 1e-9) << size;
        EXPECT_NEAR(metrics.text_width_mm("56", font(size, true)), 1.0 * size * em_mm, 1e-9) << size;
    }
}

TEST_F(QtFontMetricsTest, WidthIsTheSumOfTheCharactersAdvancesTrailingBlanksIncluded) {
    const FontSpec f = font(7);
    const double a = metrics.text_width_mm("A", f);
    const double v = metrics.text_width_mm("V", f);
    const double blank = metrics.text_width_mm(" ", f);
    EXPECT_GT(blank, 0.0);
    EXPECT_NEAR(metrics.text_width_mm("AV", f), a + v, 1e-9);  // no kerning
    EXPECT_NEAR(metrics.text_width_mm("A  ", f), a + 2 * blank, 1e-9);
    EXPECT_NEAR(metrics.text_width_mm(w("ОРДЕР №"), f),
                metrics.text_width_mm(w("ОРДЕР"), f) + blank + metrics.text_width_mm(w("№"), f), 1e-9);
    EXPECT_EQ(metrics.text_width_mm("", f), 0.0);
}

TEST_F(QtFontMetricsTest, BoldIsWiderAndUnderlineChangesNoWidth) {
    const std::string text = w("Деньги принял кассир");
    EXPECT_GT(metrics.text_width_mm(text, font(8, true)), metrics.text_width_mm(text, font(8)));
    EXPECT_DOUBLE_EQ(metrics.text_width_mm(text, font(7, false, false, true)), metrics.text_width_mm(text, font(7)));
}

// The face's ascent 1825 and descent 443 in 2048 units to the em, without the line gap.
TEST_F(QtFontMetricsTest, LineHeightIsAscentPlusDescentWithoutLeading) {
    const double em_mm = 25.4 / 72.0;
    for (const FontSpec& f : {font(5), font(7), font(8, true), font(12, true, true)}) {
        EXPECT_NEAR(metrics.line_height_mm(f), (1825.0 + 443.0) / 2048.0 * f.size_pt * em_mm, 1e-9);
        EXPECT_NEAR(metrics.ascent_mm(f), 1825.0 / 2048.0 * f.size_pt * em_mm, 1e-9);
    }
}

}  // namespace
}  // namespace tarilon
