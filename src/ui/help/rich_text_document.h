// Styled paragraphs of the rich-text reader put into a Qt text document.
#pragma once

#include "richtext/rtf_reader.h"

class QTextDocument;

namespace tarilon::ui {

// A word longer than this many characters gets a zero-width break opportunity
// every kLongWordBreakStride characters of its paragraph (see set_rich_text).
inline constexpr int kLongWordLength = 1000;
inline constexpr int kLongWordBreakStride = 8;

// Replaces the document's whole content: one block per paragraph with its
// alignment, indents and spacing, one stretch of text per run with its weight, slant, underline and
// size (a run without a size takes the document's default font). The undo
// history starts afresh, so undoing cannot bring back what was there before.
//
// Time is linear in the size of the text, and so is the view's layout of the
// result: a word of more than kLongWordLength characters, which can never fit
// on one line, gets a zero-width space (U+200B) before every paragraph position
// that is a multiple of kLongWordBreakStride (never inside a surrogate pair or
// before a combining mark). It breaks within a few characters of where it
// would have broken anyway, but the view's line breaking no longer searches
// the rest of the word for a word boundary on every line, which made one long
// word quadratic in its length; a break every few characters rather than after
// every one also keeps the laid-out text short.
void set_rich_text(QTextDocument& document, const RichText& text);

}  // namespace tarilon::ui
