// The laid-out page: what to paint, in painting order, in millimetres from the paper's top-left corner.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "document/font_metrics.h"

namespace tarilon {

enum class Fill { None, White, Black };

// A box: outlined with a pen of `pen` device-pixel widths (0: no outline) and filled.
struct DrawRect {
    double left = 0, top = 0, width = 0, height = 0;
    int pen = 0;
    Fill fill = Fill::None;

    friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// A straight black line with a pen of `pen` widths.
struct DrawLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;

    friend bool operator==(const DrawLine&, const DrawLine&) = default;
};

// One output line of text: `left` is where the text starts, `top` the top of
// its character cell. Black, no background. `stretch` scales the glyphs across
// only (1: as the font has them), for a line narrowed to fit its room.
struct DrawText {
    double left = 0, top = 0;
    std::string text;  // Windows-1251
    FontSpec font;
    double stretch = 1.0;

    friend bool operator==(const DrawText&, const DrawText&) = default;
};

using DisplayCommand = std::variant<DrawRect, DrawLine, DrawText>;

struct DisplayList {
    double page_width_mm = 297.0;  // A4 landscape
    double page_height_mm = 210.0;
    std::vector<DisplayCommand> commands;
    // The enabled text items whose text is not drawn whole, in drawing order.
    std::vector<std::string> unfitted;
};

}  // namespace tarilon
