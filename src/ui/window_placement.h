// Placing the program's windows: centred on the desktop when they open.
#pragma once

class QWidget;

namespace tarilon::ui {

// Moves the window so that its frame is centred on the available area of its screen.
void centre_on_screen(QWidget& window);

// Gives the window the whole available area (the screen less panels and
// docks) of the screen of `near` (the primary screen when null).
void fill_available_area(QWidget& window, const QWidget* near);

}  // namespace tarilon::ui
