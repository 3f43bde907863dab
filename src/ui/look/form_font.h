// The font of the program's forms: "MS Sans Serif" 8 pt, with a stand-in of similar widths where it is missing.
#pragma once

#include <QFont>
#include <QWidget>

class QComboBox;
class QString;

namespace tarilon::ui {

// Where "MS Sans Serif", the forms' family, is missing, "Liberation Sans"
// stands in (the default stand-in is wide enough to cut the labels), set once
// as the application's font before the first form is made, so that menus,
// boxes and grids speak in the forms' letters and no widget lays its text out
// twice. Each form calls it; only the first call does anything.
void use_form_font();

// The font the forms' .ui files give their windows: "MS Sans Serif" 8 pt.
QFont form_font();

// A tab's page of a form, holding the form's font from the start: the .ui
// compiler makes the page without a parent, and its widgets would otherwise
// lay their texts out again when it joins the form.
class FormPage : public QWidget {
    Q_OBJECT

public:
    explicit FormPage(QWidget* parent = nullptr);
};

// Gives a box a look of its own by a style sheet (a red frame), or its usual
// look back with an empty one, keeping the form's font, which a style sheet
// would otherwise replace by the application's. The same look again does
// nothing.
void set_box_look(QWidget& box, const QString& style_sheet);

// The width the style leaves for the text of the list's closed box.
int closed_text_width(const QComboBox& list);

}  // namespace tarilon::ui
