// The font of the program's forms: "MS Sans Serif" 8 pt, with a stand-in of similar widths where it is missing.
#pragma once

class QWidget;

namespace tarilon::ui {

// Keeps the family and size the form's .ui file gives and adds "Liberation
// Sans" behind it: the default stand-in for a missing "MS Sans Serif" is wide
// enough to cut the labels that sit against their controls.
void use_form_font(QWidget& form);

}  // namespace tarilon::ui
