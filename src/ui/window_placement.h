// Placing the program's windows: centred on the desktop when they open.
#pragma once

class QWidget;

namespace tarilon::ui {

// Moves the window so that its frame is centred on the available area of its screen.
void centre_on_screen(QWidget& window);

}  // namespace tarilon::ui
