// The program's message boxes (the error box and the plain one), replaceable by tests.
#pragma once

#include <QString>
#include <functional>
#include <string_view>
#include <utility>

#include "text/error.h"

class QWidget;

namespace tarilon::ui {

struct MessageRecord {
    QString text;        // as shown: an error's message with its full stop rule applied
    QString title;       // "Тарилон v2.2"
    bool error = false;  // true: error icon; false: the plain box
};

// The error box: error_box_text of the message, the application title, an
// error icon and OK.
void show_error(QWidget* parent, std::string_view cp1251_message);

// The plain message box: the text as it is, the application title, OK.
void show_message(QWidget* parent, std::string_view cp1251_text);

// Tests see the boxes instead of a modal window. An empty handler restores the real boxes.
using MessageHandler = std::function<void(const MessageRecord&)>;
void set_message_handler(MessageHandler handler);

// Runs one handler of a window: an Error it throws ends it and shows the error box.
template <typename F>
void guarded(QWidget* parent, F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const Error& e) {
        show_error(parent, e.what());
    }
}

}  // namespace tarilon::ui
