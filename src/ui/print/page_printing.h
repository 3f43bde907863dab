// Printing the page: the code the preview's print command runs, drawing anew at the printer's resolution.
#pragma once

#include <functional>

#include "document/display_list.h"

class QPrinter;

namespace tarilon {
class QtFontMetrics;
}

namespace tarilon::ui {

// The document has one page.
inline constexpr int kPageCount = 1;

// Called before each sheet is drawn: the sheet's number from 1, and how many there are.
using PrintProgress = std::function<void(int sheet, int sheets)>;

// Draws the laid-out page on the printer as it is set (apply_print_settings),
// its texts placed by `metrics`: the
// page range decides whether the page is printed at all; the copies the
// printer cannot make itself are drawn as further sheets. Returns the number
// of sheets drawn (0: the range holds no page, or the printer cannot be
// opened).
int print_page(const DisplayList& page, QPrinter& printer, const QtFontMetrics& metrics,
               const PrintProgress& progress = {});

}  // namespace tarilon::ui
