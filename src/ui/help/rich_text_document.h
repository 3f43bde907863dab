// Styled paragraphs of the rich-text reader put into a Qt text document.
#pragma once

#include "richtext/rtf_reader.h"

class QTextDocument;

namespace tarilon::ui {

// A word longer than this many characters gets a zero-width break opportunity
// every kLongWordBreakStride characters of its paragraph (see set_rich_text).
inline constexpr int kLongWordLength = 1000;
inline constexpr int kLongWordBreakStride = 8;

// Replaces the document's whole content, a block per paragraph and a
// stretch per run in their styles (a run without a size in the document's
// font); the undo history starts afresh. A word longer than kLongWordLength
// gets a zero-width space every kLongWordBreakStride positions (never inside a
// surrogate pair or before a mark), so that the view's line breaking, which is
// quadratic in the length of an unbroken word, stays linear.
void set_rich_text(QTextDocument& document, const RichText& text);

}  // namespace tarilon::ui
