// The real font for the page: unhinted Qt metrics for the layout, and the QFont the painter draws with.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

#include "document/font_metrics.h"

namespace tarilon {

// Metrics are taken at this pixel size (the em of the usual TrueType outline) and
// scaled linearly, so a width does not depend on any device's pixel grid: the
// preview, the paper and the layout wrap the same lines.
inline constexpr int kReferencePixelSize = 2048;

// The item font at kReferencePixelSize pixels: no hinting, no kerning (the
// width of a text is the sum of its characters' advances), and for "Times New
// Roman" the metric-compatible "Liberation Serif" where the former is missing,
// so the choice does not depend on the font configuration's substitution rules.
QFont reference_font(const FontSpec& wanted);

// Needs a QGuiApplication. Not thread-safe: one object per thread.
class QtFontMetrics final : public FontMetrics {
public:
    QtFontMetrics();
    ~QtFontMetrics() override;
    QtFontMetrics(const QtFontMetrics&) = delete;
    QtFontMetrics& operator=(const QtFontMetrics&) = delete;

    // The sum of the characters' advances, each measured once per font; a
    // text with a character whose advance may depend on its neighbours is
    // shaped whole. Equal to shaped_width_mm for every text.
    double text_width_mm(std::string_view text, const FontSpec& font) const override;
    // The width of the text shaped whole by the font system.
    double shaped_width_mm(std::string_view text, const FontSpec& font) const;
    double line_height_mm(const FontSpec& font) const override;
    // From the top of the character cell down to the baseline.
    double ascent_mm(const FontSpec& font) const;
    // The family the font system actually uses for the given font.
    QString resolved_family(const FontSpec& font) const;

    // The font's reference_font, one object per family and style for as long
    // as these metrics live, so the font system resolves it once.
    const QFont& font(const FontSpec& font) const;
    // The glyphs of the text at the reference size, each at the sum of the
    // advances before it from the baseline's start at (0, 0), without shaping.
    // False, and `run` untouched, for a text that text_width_mm shapes whole.
    bool glyphs(std::string_view text, const FontSpec& font, QGlyphRun& run) const;

private:
    struct Entry;
    Entry& entry(const FontSpec& font) const;
    mutable std::vector<std::unique_ptr<Entry>> cache_;
};

// Millimetres per point.
inline constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace tarilon
