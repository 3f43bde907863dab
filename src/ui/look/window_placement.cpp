#include "ui/look/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include "ui/look/message_box.h"

namespace tarilon::ui {

void centre_on_screen(QWidget& window) {
    const QScreen* s = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window.move(frame.topLeft());
}

void dialog_shown(QWidget& dialog, const QShowEvent& event, QWidget& first, const std::function<void()>& opened) {
    if (event.spontaneous()) {
        return;
    }
    centre_on_screen(dialog);
    first.setFocus();
    if (opened) {
        guarded(&dialog, opened);
    }
}

void fill_available_area(QWidget& window, const QWidget* near) {
    const QScreen* s = near != nullptr && near->screen() != nullptr ? near->screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) {
        return;
    }
    window.setGeometry(s->availableGeometry());
}

}  // namespace tarilon::ui
