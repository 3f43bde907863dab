// Fitting the total in words into the two lines of the form's words area by measured width.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "document/font_metrics.h"
#include "document/page_layout.h"

namespace tarilon {

// The font sizes the words lines are tried in, largest first, and how far the
// smallest may then be narrowed: as far as the layout narrows any line.
inline constexpr std::array<double, 4> kWordsSizesPt = {12, 11, 10, 9};
inline constexpr double kMinWordsStretch = kMinTextStretch;

// The room of each words line for its text, in millimetres: from the line's
// left edge to where its text must end, less the padding every measured line
// carries. The first line ends by the form's right rule, the second before " руб.".
struct WordsRooms {
    double first = 0;
    double second = 0;
};

// How the words go onto the two lines.
struct WordsPlan {
    std::size_t first_words = 0;  // the words of line 1; the rest, if any, are line 2
    double size_pt = kWordsSizesPt.front();
    double stretch = 1.0;  // how much the wider line is narrowed (1: not at all)
    bool fits = true;      // false: not even the smallest size, narrowed, holds them
};

// The words' widths at 1 pt and the width of a blank at 1 pt: an unhinted
// font's widths grow with its size, so these are measured once for every size.
// Line 1 holds as many words as its room allows at the size tried; line 2, a
// blank and the rest. The first of kWordsSizesPt at which both lines fit is
// taken; else the smallest, narrowed as little as the best break allows.
WordsPlan plan_words(std::span<const double> widths_1pt, double blank_1pt, WordsRooms rooms);

// The words of a text: its runs of characters other than blanks.
std::vector<std::string_view> words_in(std::string_view text);

// plan_words for a words text in `font` (its size does not matter).
WordsPlan plan_words(std::string_view text, const FontSpec& font, const FontMetrics& metrics, WordsRooms rooms);

}  // namespace tarilon
