// Styled paragraphs of the rich-text reader put into a Qt text document.
#pragma once

#include "richtext/rtf_reader.h"

class QTextDocument;

namespace tarilon::ui {

// Replaces the document's whole content: one block per paragraph with its
// alignment, indents and spacing, one stretch of text per run with its weight, slant, underline and
// size (a run without a size takes the document's default font). The undo
// history starts afresh, so undoing cannot bring back what was there before.
void set_rich_text(QTextDocument& document, const RichText& text);

}  // namespace tarilon::ui
