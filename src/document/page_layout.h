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
// The narrowest a text is drawn to fit its room: 90 % of its width.
inline constexpr double kMinTextStretch = 0.9;
// The smallest type a data text is set in to fit its box.
inline constexpr double kMinFitFontSizePt = 4.0;

// A text item's drawn box across the page and all its output lines (before the
// lines that do not fit the box's height are dropped).
struct TextLayout {
    double left = 0;                 // auto-sized labels: moved by the alignment to keep the kept edge
    double width = 0;                // auto-sized labels: widest line plus kTextPaddingMm
    std::vector<std::string> lines;  // Windows-1251; empty lines keep their place
    std::vector<double> stretches;   // per line: 1, or below 1 where the line is narrowed to fit
    FontSpec font;                   // the item's font, or the smaller one a data text fits in
    std::size_t drawn_lines = 0;     // the lines that fit the box's height
    bool whole = true;               // false: a word or a line of the text is not drawn
};

// The output lines and drawn box of a label or memo. The item itself is not changed.
// A data text (fit_box) that its box does not hold in its font is set a point
// smaller at a time down to kMinFitFontSizePt, then narrowed to kMinTextStretch;
// where even that is not whole, it is laid out in its own font and cut as always.
// An auto-sized label of data (fit_box) with a right limit (fit_right) is
// narrowed to its limit, then set a point smaller at a time, each narrowed as
// needed, down to kMinFitFontSizePt; where even that is cut, it is cut at the
// limit in its own font and is not whole.
TextLayout layout_text(const DocItem& item, const FontMetrics& metrics);

// Appends what one item draws (nothing for a disabled item), and the item's
// name to `unfitted` where its text is not drawn whole.
void layout_item(const DocItem& item, const FontMetrics& metrics, std::vector<DisplayCommand>& out,
                 std::vector<std::string>* unfitted = nullptr);

// The whole page: every item in drawing order.
DisplayList layout_page(const DocTemplate& doc, const FontMetrics& metrics);

}  // namespace tarilon
