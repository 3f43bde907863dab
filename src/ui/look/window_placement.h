// Placing the program's windows: centred on the desktop when they open.
#pragma once

#include <functional>

class QShowEvent;
class QWidget;

namespace tarilon::ui {

// Moves the window so that its frame is centred on the available area of its screen.
void centre_on_screen(QWidget& window);

// What a dialog does as it is shown: a showing the window system repeats (a
// restore, say) is left alone; an opening centres the dialog, puts the
// focus on `first` and runs `opened` guarded (an error goes to the box).
void dialog_shown(QWidget& dialog, const QShowEvent& event, QWidget& first, const std::function<void()>& opened = {});

// Gives the window the whole available area (the screen less panels and
// docks) of the screen of `near` (the primary screen when null).
void fill_available_area(QWidget& window, const QWidget* near);

}  // namespace tarilon::ui
