// The font of the program's forms: 8 pt of "MS Sans Serif" (Windows: "MS Shell Dlg 2"), the application's font.
#pragma once

#include <QFont>
#include <QWidget>

class QComboBox;
class QString;

namespace tarilon::ui {

// Sets form_font() once as the application's font before the first form is
// made, so that menus, boxes and grids speak in the forms' letters and no
// widget lays its text out twice.
// Where "MS Sans Serif" is missing, "Liberation Sans" stands in (the default
// stand-in is wide enough to cut the labels). Only the first call does
// anything.
void use_form_font();

// use_form_font, and the form's own font form_font(), set before its widgets
// are made: a window made before the application's font was set keeps the
// font it was made with. Each form calls it first.
void use_form_font(QWidget& form);

// "MS Sans Serif" 8 pt; on Windows "MS Shell Dlg 2" 8 pt, the TrueType dialog
// face of the same widths (Windows' MS Sans Serif is a bitmap font, drawn cut).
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
