// The font of the program's forms: "MS Sans Serif" 8 pt, with a stand-in of similar widths where it is missing.
#pragma once

class QComboBox;
class QWidget;

namespace tarilon::ui {

// Keeps the family and size the form's .ui file gives and adds "Liberation
// Sans" behind it: the default stand-in for a missing "MS Sans Serif" is wide
// enough to cut the labels that sit against their controls.
void use_form_font(QWidget& form);

// A fixed list whose entries are wider than its closed box keeps its size:
// the closed box narrows its font (first condensed, then a little smaller)
// until the widest entry fits, and the open list is as wide as the entries
// need, in the form's own font.
void fit_list_entries(QComboBox& list);

// The width the style leaves for the text of the list's closed box.
int closed_text_width(const QComboBox& list);

}  // namespace tarilon::ui
