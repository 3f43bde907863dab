// The real font for the page: unhinted Qt metrics for the layout, and the QFont the painter draws with.
#pragma once

#include <QFont>
#include <QFontMetricsF>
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

    double text_width_mm(std::string_view text, const FontSpec& font) const override;
    double line_height_mm(const FontSpec& font) const override;
    // From the top of the character cell down to the baseline.
    double ascent_mm(const FontSpec& font) const;
    // The family the font system actually uses for the given font.
    QString resolved_family(const FontSpec& font) const;

private:
    struct Entry;
    const Entry& entry(const FontSpec& font) const;
    mutable std::vector<std::unique_ptr<Entry>> cache_;
};

// Millimetres per point.
inline constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace tarilon
