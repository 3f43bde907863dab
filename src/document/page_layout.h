// Lays the template out into the page's display list by the form's drawing rules (auto-size, word wrap, clipping, white
// boxes).
#pragma once

#include <string>
#include <vector>

#include "document/display_list.h"
#include "document/doc_template.h"
#include "document/font_metrics.h"

namespace tarilon {

// 1/96 inch: added to every measured text line, so also the width of an empty auto-sized label.
inline constexpr double kTextPaddingMm = 25.4 / 96.0;
// How far the bottom of a text item's last drawn line may reach below its box.
inline constexpr double kLineOverhangMm = 0.1;
// The narrowest a line is drawn to fit before a label's fit_right: 70 % of its width.
inline constexpr double kMinTextStretch = 0.7;

// A text item's drawn box across the page and all its output lines (before the
// lines that do not fit the box's height are dropped).
struct TextLayout {
    double left = 0;                 // auto-sized labels: moved by the alignment to keep the kept edge
    double width = 0;                // auto-sized labels: widest line plus kTextPaddingMm
    std::vector<std::string> lines;  // Windows-1251; empty lines keep their place
    std::vector<double> stretches;   // per line: 1, or below 1 where the line is narrowed to end by fit_right
};

// The output lines and drawn box of a label or memo. The item itself is not changed.
TextLayout layout_text(const DocItem& item, const FontMetrics& metrics);

// Appends what one item draws (nothing for a disabled item).
void layout_item(const DocItem& item, const FontMetrics& metrics, std::vector<DisplayCommand>& out);

// The whole page: every item in drawing order.
DisplayList layout_page(const DocTemplate& doc, const FontMetrics& metrics);

}  // namespace tarilon
